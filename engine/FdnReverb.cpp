/*
 * Stereo reverb that returns wet signal only. prepare scales the delay, diffuser and pre-delay
 * lengths to the sample rate and clears state, and setParameters maps size and damping once per
 * block. processSample runs each sample through a 25 ms pre-delay, a mono sum, four allpasses and
 * eight damped, cross-mixed feedback lines. Line gains are cached and recomputed only when the
 * decay time or sample rate changes. prepare must run before processSample.
 */
#include "engine/FdnReverb.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "engine/EngineMath.h"

namespace
{
    // This is divided by the rate each sample; at 44.1 kHz the phase moves about 0.0000997 rad per
    // sample.
    constexpr double kModulationIncrement = 4.39822971502571; // 2pi x 0.7 Hz, divided by the sample rate
    // 1/√2 per butterfly stage; three stages give the overall 1/√8 that keeps the mix orthonormal.
    constexpr float kHadamardScale = 0.70710677f;
    constexpr float kLineClamp = 4.0f;
    // Wrapping by mask needs kReverbLineSize to be a power of two.
    constexpr int kLineMask = kReverbLineSize - 1;

    // At least 1, because the tap is read before the write. Delay 0 would read the slot about to
    // be written, which holds a sample from a full line ago.
    int clampLineDelay (int delay) noexcept { return std::clamp (delay, 1, kReverbLineSize - 1); }

    // Loses 60 dB per decay time of travel through a line of the given delay.
    float decayGain (int delay, float sampleRate, float decaySeconds) noexcept
    {
        // Delay 1087 at 44.1 kHz with a 2 s decay gives 0.001^0.01232, about 0.918 per pass.
        return std::pow (0.001f, (float) delay / (sampleRate * decaySeconds));
    }
}

void FdnReverb::prepare (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    reset();

    const double scale = newSampleRate / 44100.0;

    for (int i = 0; i < kReverbNumLines; ++i)
        lineLength[i] = clampLineDelay ((int) (scale * kReverbLineLengths[i]));

    for (int k = 0; k < kReverbNumAllpasses; ++k)
        allpassLength[k] = std::clamp ((int) (scale * kReverbAllpassLengths[k]), 1, kReverbAllpassSize - 1);

    // 25 ms is 1200 samples at 48 kHz; at 192 kHz the result of 4800 clamps to 4799.
    preDelayLength = std::clamp ((int) (newSampleRate * 0.025), 1, kReverbPreDelaySize - 1);

    updateLineGains();
}

void FdnReverb::reset() noexcept
{
    std::memset (lines, 0, sizeof (lines));
    std::fill (std::begin (lineWriteIndex), std::end (lineWriteIndex), 0);
    std::fill (std::begin (dampState), std::end (dampState), 0.0f);
    std::memset (allpass, 0, sizeof (allpass));
    std::fill (std::begin (allpassIndex), std::end (allpassIndex), 0);
    std::memset (preDelayL, 0, sizeof (preDelayL));
    std::memset (preDelayR, 0, sizeof (preDelayR));
    preDelayIndex = 0;
    modPhase = 0.0;
}

void FdnReverb::setParameters (float size, float newDamping) noexcept
{
    damping = newDamping * 0.7f;
    // Size 0 gives a 0.3 s decay and size 1 gives 5 s.
    decaySeconds = size * 4.7f + 0.3f;
}

void FdnReverb::processSample (float& left, float& right) noexcept
{
    // Not prepared yet: every length is 0 and there is nothing to play.
    if (preDelayLength <= 0)
    {
        left = right = 0.0f;
        return;
    }

    // The lazy recompute keeps pow off the per-sample path unless a parameter moved.
    if (decaySeconds != gainDecaySeconds || sampleRate != gainSampleRate)
        updateLineGains();

    const int p = preDelayIndex;
    const float delayedL = preDelayL[p];
    const float delayedR = preDelayR[p];
    preDelayL[p] = left;
    preDelayR[p] = right;
    // The slot just read was written preDelayLength samples ago, which sets the pre-delay.
    preDelayIndex = p + 1 < preDelayLength ? p + 1 : 0;

    // The diffuser and the network are mono at the input.
    float x = (delayedR + delayedL) * 0.5f;

    for (int k = 0; k < kReverbNumAllpasses; ++k)
    {
        const int j = allpassIndex[k];
        const int next = j + 1 < allpassLength[k] ? j + 1 : 0;
        const float oldest = allpass[k][next];
        // Allpass with coefficient 0.5; the oldest slot holds the value written allpassLength
        // samples ago.
        const float w = x - 0.5f * oldest;
        allpass[k][j] = w;
        allpassIndex[k] = next;
        x = 0.5f * w + oldest;
    }

    // The diffused input is scaled by 1/8 and added to every line after the mix.
    const float lineInput = x * 0.125f;
    // Damping 0 gives coefficient 1, so there is no filtering; the maximum of 0.7 leaves 0.3, a
    // strong lowpass in the loop.
    const float dampCoeff = 1.0f - damping;
    float v[kReverbNumLines];

    for (int i = 0; i < kReverbNumLines; ++i)
    {
        int delay = lineLength[i];
        float gain = lineGain[i];

        if (i < kReverbNumModulatedLines)
        {
            // Line 0 lengthens while line 1 shortens.
            const auto s = (float) std::sin (i * 3.14159265 + modPhase);
            // The clamp keeps the gain lookup inside its table even for a phase gone non-finite.
            const auto offset = std::clamp ((int) (s * (float) -kReverbModulationDepth), -kReverbModulationDepth, kReverbModulationDepth);
            // s spans −1..1, so the delay moves up to 8 samples either way.
            delay = clampLineDelay (delay - offset);
            // The table is indexed 0..16 by offset + 8, matching the clamped delay used for the
            // tap.
            gain = modulatedLineGain[i][offset + kReverbModulationDepth];
        }

        // Adding the line size before masking keeps the index non-negative.
        const float tap = lines[i][(lineWriteIndex[i] - delay + kReverbLineSize) & kLineMask];
        dampState[i] += (tap - dampState[i]) * dampCoeff;
        v[i] = dampState[i] * gain;
    }

    // Orthonormal 8-point Hadamard mix (fast Walsh-Hadamard transform, Sylvester order).
    for (int h = kReverbNumLines / 2; h >= 1; h /= 2)
        for (int b = 0; b < kReverbNumLines; b += 2 * h)
            for (int j = b; j < b + h; ++j)
            {
                const float a = v[j];
                const float c = v[j + h];
                v[j] = (a + c) * kHadamardScale;
                v[j + h] = (a - c) * kHadamardScale;
            }

    for (int i = 0; i < kReverbNumLines; ++i)
    {
        // Each line takes the shared input plus its own mixed feedback, bounded to ±4.
        lines[i][lineWriteIndex[i]] = std::clamp (lineInput + v[i], -kLineClamp, kLineClamp);
        lineWriteIndex[i] = (lineWriteIndex[i] + 1) & kLineMask;
    }

    // Even-indexed lines feed the left output and odd-indexed lines the right.
    left = (v[0] + v[2] + v[4] + v[6]) * 0.5f;
    right = (v[1] + v[3] + v[5] + v[7]) * 0.5f;

    modPhase += kModulationIncrement / sampleRate;

    if (modPhase >= kTwoPi)
        modPhase -= kTwoPi;
}

void FdnReverb::updateLineGains() noexcept
{
    const auto sr = (float) sampleRate;

    // Eight line gains plus 17 per modulated line, so each update makes 42 pow calls.
    for (int i = 0; i < kReverbNumLines; ++i)
        lineGain[i] = decayGain (lineLength[i], sr, decaySeconds);

    for (int i = 0; i < kReverbNumModulatedLines; ++i)
        for (int offset = -kReverbModulationDepth; offset <= kReverbModulationDepth; ++offset)
            modulatedLineGain[i][offset + kReverbModulationDepth] = decayGain (clampLineDelay (lineLength[i] - offset), sr, decaySeconds);

    // Recording the inputs stops processSample from recomputing until one of them changes.
    gainDecaySeconds = decaySeconds;
    gainSampleRate = sampleRate;
}
