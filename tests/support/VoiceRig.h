#pragma once

// One voice with its own LFO state and settings, rendered without a host, plus a frequency meter for the output.

#include "engine/VoiceRenderer.h"

#include <algorithm>
#include <vector>

namespace zevratest
{
constexpr double kRate = 192000.0; // 48 kHz at the engine's oversampling

// A voice held in sustain at full level, plain sine waves, no feedback, no modulation, no tame.
struct VoiceRig
{
    explicit VoiceRig (int note, float velocity = 1.0f)
    {
        settings.feedback = 0.0f;
        settings.chaos = 0.0f;
        settings.tame = 0.0f;
        settings.detune = 0.0f;
        settings.oscMix = 0.0f;
        voice.startVoice (note, velocity);
        sustainAtFullLevel();
    }

    void sustainAtFullLevel()
    {
        voice.ampStage = ampSustain;
        voice.ampLevel = 1.0;
        voice.modStage = modSustain;
        voice.modLevel = settings.modSustain;
    }

    // Renders n samples into fresh buffers holding fill.
    void render (int n, float fill = 0.0f)
    {
        left.assign ((size_t) std::max (n, 0), fill);
        right.assign ((size_t) std::max (n, 0), fill);
        renderSynthVoice (voice, lfo, octave, left.data(), right.data(), n, kRate, settings, routing, tone);
    }

    SynthVoice voice;
    LfoState lfo;
    VoiceSettings settings;
    ModRouting routing;
    int octave = 0;
    std::vector<float> left, right;
    float tone = -7.0f; // a value the renderer never writes, to see whether it wrote
};

// The frequency of a signal from its upward zero crossings, located between samples by linear interpolation.
inline double measuredFrequency (const std::vector<float>& x, double sampleRate)
{
    double first = -1.0, last = -1.0;
    int crossings = 0;

    for (size_t i = 1; i < x.size(); ++i)
    {
        if (x[i - 1] < 0.0f && x[i] >= 0.0f)
        {
            const double t = double (i - 1) + double (x[i - 1]) / (double (x[i - 1]) - double (x[i]));

            if (first < 0.0)
                first = t;

            last = t;
            ++crossings;
        }
    }

    return crossings < 2 ? 0.0 : (crossings - 1) / ((last - first) / sampleRate);
}
} // namespace zevratest
