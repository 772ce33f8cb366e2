#pragma once

// Auditions built-in presets through the real processor as a sound designer would: the preset loaded through the
// preset manager, a chord held and then released, and measurements of what comes out (loudness, peak, level
// envelope and spectrum).

#include "engine/ZevraAudioProcessor.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace zevratest
{
struct ChordTake
{
    juce::AudioBuffer<float> audio;
    double sampleRate = 48000.0;
    int releaseSample = 0; // where the notes were let go

    int sampleAt (double seconds) const
    {
        return juce::jlimit (0, audio.getNumSamples(), (int) std::lround (seconds * sampleRate));
    }
};

// One processor reused for every preset: preparing it again before each take restarts it silent.
class PresetAuditioner
{
public:
    static constexpr double kSampleRate = 48000.0;
    static constexpr int kBlockSize = 512;

    PresetAuditioner() { processor->setRateAndBufferSizeDetails (kSampleRate, kBlockSize); }

    // Loads the built-in preset of that name through the preset manager; false when there is none.
    bool load (const juce::String& presetName)
    {
        auto& manager = *processor->presetManager;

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

    bool isMono() const { return processor->apvts.getRawParameterValue ("monoMode")->load() > 0.5f; }

    // Prepares the processor, starts the notes together at the first sample in the given order (a mono preset keeps
    // the last), holds them, releases them together and renders the tail; the times are rounded up to whole blocks.
    ChordTake play (const std::vector<int>& notes, int velocity, double holdSeconds, double tailSeconds)
    {
        processor->prepareToPlay (kSampleRate, kBlockSize);

        const int heldBlocks = (int) std::ceil (holdSeconds * kSampleRate / kBlockSize);
        const int tailBlocks = (int) std::ceil (tailSeconds * kSampleRate / kBlockSize);

        ChordTake take;
        take.sampleRate = kSampleRate;
        take.releaseSample = heldBlocks * kBlockSize;
        take.audio.setSize (2, (heldBlocks + tailBlocks) * kBlockSize);

        juce::AudioBuffer<float> block (2, kBlockSize);

        for (int b = 0; b < heldBlocks + tailBlocks; ++b)
        {
            juce::MidiBuffer midi;

            for (const int note : notes)
            {
                if (b == 0)
                    midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) velocity), 0);
                if (b == heldBlocks)
                    midi.addEvent (juce::MidiMessage::noteOff (1, note), 0);
            }

            processor->processBlock (block, midi);

            for (int c = 0; c < 2; ++c)
                take.audio.copyFrom (c, b * kBlockSize, block, c, 0, kBlockSize);
        }

        return take;
    }

private:
    std::unique_ptr<ZevraAudioProcessor> processor = std::make_unique<ZevraAudioProcessor>();
};

inline double decibels (double power) { return power > 0.0 ? 10.0 * std::log10 (power) : -200.0; }

inline bool isFinite (const ChordTake& take)
{
    for (int c = 0; c < take.audio.getNumChannels(); ++c)
        for (int i = 0; i < take.audio.getNumSamples(); ++i)
            if (! std::isfinite (take.audio.getSample (c, i)))
                return false;
    return true;
}

inline double peakDbfs (const ChordTake& take)
{
    double peak = 0.0;
    for (int c = 0; c < take.audio.getNumChannels(); ++c)
        peak = std::max (peak, (double) take.audio.getMagnitude (c, 0, take.audio.getNumSamples()));
    return decibels (peak * peak);
}

// Mean square of [start, end) summed over the channels, in dB.
inline double levelDb (const ChordTake& take, int start, int end)
{
    double sum = 0.0;
    for (int c = 0; c < take.audio.getNumChannels(); ++c)
        for (int i = start; i < end; ++i)
            sum += (double) take.audio.getSample (c, i) * take.audio.getSample (c, i);
    return decibels (end > start ? sum / (end - start) : 0.0);
}

// The loudest 10 ms level of [start, end), in dB.
inline double loudestLevelDb (const ChordTake& take, int start, int end)
{
    const int step = take.sampleAt (0.01);
    double loudest = -200.0;
    for (int from = start; from + step <= end; from += step)
        loudest = std::max (loudest, levelDb (take, from, from + step));
    return loudest;
}

// Loudness as broadcast meters measure it: K-weighted with the 48 kHz pre-filter and high-pass of ITU-R BS.1770,
// the loudest 400 ms window stepped by 100 ms, in LUFS. A short sound measures quieter, as it is heard.
inline double maxMomentaryLoudness (const ChordTake& take)
{
    jassert (take.sampleRate == 48000.0);
    const int numSamples = take.audio.getNumSamples();
    std::vector<double> weightedSquares ((size_t) numSamples, 0.0);

    for (int c = 0; c < take.audio.getNumChannels(); ++c)
    {
        double shelf[2] {}, highPass[2] {};

        for (int i = 0; i < numSamples; ++i)
        {
            const double x = take.audio.getSample (c, i);
            const double y = 1.53512485958697 * x + shelf[0];
            shelf[0] = -2.69169618940638 * x + 1.69065929318241 * y + shelf[1];
            shelf[1] = 1.19839281085285 * x - 0.73248077421585 * y;
            const double z = y + highPass[0];
            highPass[0] = -2.0 * y + 1.99004745483398 * z + highPass[1];
            highPass[1] = y - 0.99007225036621 * z;
            weightedSquares[(size_t) i] += z * z;
        }
    }

    const int window = take.sampleAt (0.4);
    const int hop = take.sampleAt (0.1);
    double loudest = 0.0;

    for (int start = 0; start + window <= numSamples; start += hop)
    {
        double sum = 0.0;
        for (int i = start; i < start + window; ++i)
            sum += weightedSquares[(size_t) i];
        loudest = std::max (loudest, sum / window);
    }

    return -0.691 + decibels (loudest);
}

// The power spectrum of [start, end) of the channel sum, averaged over Hann-windowed frames of 2^order samples
// overlapping by half; bin k lies at k * sampleRate / 2^order.
inline std::vector<double> powerSpectrum (const ChordTake& take, int start, int end, int order)
{
    const int size = 1 << order;
    juce::dsp::FFT fft (order);
    std::vector<float> frame ((size_t) size * 2);
    std::vector<double> power ((size_t) size / 2, 0.0);

    for (int frameStart = start; frameStart + size <= end; frameStart += size / 2)
    {
        for (int i = 0; i < size; ++i)
        {
            const float window = 0.5f - 0.5f * std::cos (juce::MathConstants<float>::twoPi * (float) i / (float) size);
            frame[(size_t) i] = window * (take.audio.getSample (0, frameStart + i) + take.audio.getSample (1, frameStart + i));
        }

        std::fill (frame.begin() + size, frame.end(), 0.0f);
        fft.performFrequencyOnlyForwardTransform (frame.data(), true);

        for (int k = 0; k < size / 2; ++k)
            power[(size_t) k] += (double) frame[(size_t) k] * frame[(size_t) k];
    }

    return power;
}

// The power-weighted mean frequency of [start, end): how bright it sounds.
inline double spectralCentroidHz (const ChordTake& take, int start, int end, int order)
{
    const auto power = powerSpectrum (take, start, end, order);
    const double binWidth = take.sampleRate / (double) (1 << order);
    double weighted = 0.0, total = 0.0;

    for (size_t k = 1; k < power.size(); ++k)
    {
        weighted += (double) k * binWidth * power[k];
        total += power[k];
    }

    return total > 0.0 ? weighted / total : 0.0;
}

// The share of the power of [start, end) below the given frequency.
inline double powerShareBelow (const ChordTake& take, int start, int end, double hz)
{
    constexpr int order = 12;
    const auto power = powerSpectrum (take, start, end, order);
    const double binWidth = take.sampleRate / (double) (1 << order);
    double below = 0.0, total = 0.0;

    for (size_t k = 1; k < power.size(); ++k)
    {
        below += (double) k * binWidth < hz ? power[k] : 0.0;
        total += power[k];
    }

    return total > 0.0 ? below / total : 0.0;
}
} // namespace zevratest
