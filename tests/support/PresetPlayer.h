#pragma once

// Keeps a built-in preset sounding through the real processor, block by block, as a host would while a
// chord is held: for window tests, the screenshot tool and the benchmarks that need a busy display.

#include "engine/ZevraAudioProcessor.h"

#include <cmath>
#include <initializer_list>

namespace zevratest
{
class PresetPlayer
{
public:
    static constexpr double kSampleRate = 48000.0;
    static constexpr int kBlockSize = 512;

    explicit PresetPlayer (ZevraAudioProcessor& processorToPlay) : processor (processorToPlay)
    {
        processor.setRateAndBufferSizeDetails (kSampleRate, kBlockSize);
        processor.prepareToPlay (kSampleRate, kBlockSize);
    }

    // Loads the built-in preset of that name through the preset manager; false when there is none.
    bool load (const juce::String& presetName)
    {
        auto& manager = *processor.presetManager;

        for (int i = 0; i < manager.getNumPresets(); ++i)
        {
            if (manager.getPresetName (i) == presetName && manager.getPresetBank (i) == "Factory")
            {
                manager.loadPreset (i);
                return true;
            }
        }

        return false;
    }

    // Starts the notes at the next block's first sample.
    void hold (std::initializer_list<int> notes, int velocity = 110)
    {
        for (const int note : notes)
            pending.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) velocity), 0);
    }

    // Renders whole blocks covering at least this many seconds.
    void advance (double seconds)
    {
        const int blocks = (int) std::ceil (seconds * kSampleRate / kBlockSize);

        for (int b = 0; b < blocks; ++b)
        {
            buffer.clear();
            processor.processBlock (buffer, pending);
            pending.clear();
        }
    }

private:
    ZevraAudioProcessor& processor;
    juce::AudioBuffer<float> buffer { 2, kBlockSize };
    juce::MidiBuffer pending;
};
} // namespace zevratest
