/*
 * Prepares one processor at a chosen rate, block size and channel count, then feeds it freshly
 * cleared buffers block by block; run joins consecutive blocks and sends MIDI only with the first.
 * Parameters are set in their own units through the host-notifying path. Free helpers build
 * single-note MIDI and check an output's peak and finiteness, and a play head reports a tempo only
 * when one is set.
 */
#pragma once

// Drives a real ZevraAudioProcessor block by block, the way a host does, for engine tests.

#include "engine/ZevraAudioProcessor.h"

#include <memory>
#include <optional>

namespace zevratest
{
class ManualPlayHead : public juce::AudioPlayHead
{
public:
    std::optional<double> bpm;

    // Every field but the tempo stays unset, and the tempo is also unset until bpm holds a value.
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        if (bpm.has_value())
            info.setBpm (*bpm);
        return info;
    }
};

struct ProcessorHarness
{
    std::unique_ptr<ZevraAudioProcessor> processor = std::make_unique<ZevraAudioProcessor>();
    double sampleRate = 48000.0;
    int blockSize = 512;
    int numChannels = 2;

    ProcessorHarness (double rate = 48000.0, int block = 512, int channels = 2)
        : sampleRate (rate), blockSize (block), numChannels (channels)
    {
        // Only a count of one changes the layout, to a mono output with the input disabled; any
        // other count keeps the processor's default buses.
        if (channels == 1)
        {
            juce::AudioProcessor::BusesLayout layout;
            layout.inputBuses.add (juce::AudioChannelSet::disabled());
            layout.outputBuses.add (juce::AudioChannelSet::mono());
            processor->setBusesLayout (layout);
        }

        // Both calls get the same rate and size, so the values the processor reports match what it
        // was prepared with.
        processor->setRateAndBufferSizeDetails (rate, block);
        processor->prepareToPlay (rate, block);
    }

    // The id must name an existing parameter; the value is snapped and clamped to its range before
    // it is normalised.
    void set (const char* id, float valueInOwnUnits)
    {
        auto* parameter = processor->apvts.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (valueInOwnUnits));
    }

    // Processes one block of the given length with the given events and returns its output.
    juce::AudioBuffer<float> block (int numSamples, const juce::MidiBuffer& midi = {})
    {
        juce::AudioBuffer<float> buffer (numChannels, numSamples);
        // Cleared so the processor always starts each block from silence, never from stale data.
        buffer.clear();
        // processBlock takes a non-const buffer, so a copy is passed and the caller's events stay
        // untouched.
        juce::MidiBuffer events (midi);
        processor->processBlock (buffer, events);
        return buffer;
    }

    // Processes numBlocks full blocks and returns them joined.
    juce::AudioBuffer<float> run (int numBlocks, juce::MidiBuffer firstBlockMidi = {})
    {
        // Four blocks of 512 give 2048 samples per channel, with any first-block event positions
        // counted from sample 0.
        juce::AudioBuffer<float> all (numChannels, numBlocks * blockSize);

        for (int b = 0; b < numBlocks; ++b)
        {
            const auto out = block (blockSize, b == 0 ? firstBlockMidi : juce::MidiBuffer {});
            for (int c = 0; c < numChannels; ++c)
                all.copyFrom (c, b * blockSize, out, c, 0, blockSize);
        }

        return all;
    }
};

// Position is the sample offset inside the block that receives this buffer, and the event is sent
// on channel 1.
inline juce::MidiBuffer noteOn (int note, int position, int velocity = 100)
{
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) velocity), position);
    return midi;
}

// Returns the largest absolute sample over all channels.
inline float peak (const juce::AudioBuffer<float>& buffer, int start = 0, int length = -1)
{
    // A negative length measures to the end: start 100 in 512 samples covers 412.
    if (length < 0)
        length = buffer.getNumSamples() - start;
    float result = 0.0f;
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        result = juce::jmax (result, buffer.getMagnitude (c, start, length));
    return result;
}

// Stops at the first NaN or infinity on any channel.
inline bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (c, i)))
                return false;
    return true;
}
} // namespace zevratest
