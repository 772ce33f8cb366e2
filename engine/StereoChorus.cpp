/*
 * Runs a stereo chorus one sample at a time. Each call writes the input, plus 0.15 of the last wet
 * taps, into two delay lines, reads each line at a delay swept by one sine LFO with the right
 * channel a quarter cycle ahead, high-passes the taps and blends them with the dry signal. Depth
 * is smoothed on every sample, and the smoothing and high-pass coefficients are recomputed only
 * when the sample rate changes.
 */
#include "engine/StereoChorus.h"

#include "engine/CatmullRom.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/EngineMath.h"

namespace
{
    constexpr double kHalfPi = 1.5707963267948966;
    constexpr int kLineMask = kChorusLineSize - 1;
}

void StereoChorus::processSample (float& left, float& right, float rate, float depth, float mix, double sampleRate) noexcept
{
    if (sampleRate != coefficientSampleRate)
        updateCoefficients (sampleRate);

    smoothedDepth += (depth - smoothedDepth) * depthSmoothingCoeff;

    // The lines keep recording (with the held taps fed back) even while the chorus is dry.
    lineL[writeIndex] = lastTapL * 0.15f + left;
    lineR[writeIndex] = lastTapR * 0.15f + right;

    const double phaseIncrement = rate * kTwoPi / sampleRate;

    if (smoothedDepth >= 0.0001f)
    {
        // Delay is a base plus a sine swing, both scaled by depth; at 48 kHz and full depth that
        // is 48 ± 336 samples, and the part of the sweep below 1 sample is held at 1.
        const double base = sampleRate * 0.001 * smoothedDepth;
        const double swing = sampleRate * 0.007 * smoothedDepth;
        const double minimumDelay = smoothedDepth > 0.001f ? 1.0 : 0.0;
        const double delayL = std::max (swing * std::sin (lfoPhase) + base, minimumDelay);
        const double delayR = std::max (swing * std::sin (lfoPhase + kHalfPi) + base, minimumDelay);

        const float tapL = readInterpolated (lineL, delayL);
        const float tapR = readInterpolated (lineR, delayR);
        lastTapL = tapL;
        lastTapR = tapR;

        highPassStateL += (tapL - highPassStateL) * highPassCoeff;
        highPassStateR += (tapR - highPassStateR) * highPassCoeff;

        left = (tapL - highPassStateL) * mix + (1.0f - mix) * left;
        right = (tapR - highPassStateR) * mix + (1.0f - mix) * right;
    }

    // The LFO and the write index advance whether or not the chorus is wet.
    advance (phaseIncrement);
}

float StereoChorus::readInterpolated (const float (&line)[kChorusLineSize], double delaySamples) const noexcept
{
    // Example: writeIndex 10 and a delay of 12.5 give position -2.5, wrapped to 4093.5, so i is
    // 4093, t is 0.5 and the four taps are 4092 to 4095.
    double position = writeIndex - delaySamples;

    if (position < 0.0)
        position += kChorusLineSize;

    const int i = (int) position;
    const auto t = (float) (position - i);

    return catmullRom (line[(i - 1) & kLineMask], line[i & kLineMask], line[(i + 1) & kLineMask], line[(i + 2) & kLineMask], t);
}

void StereoChorus::clear() noexcept
{
    std::fill (std::begin (lineL), std::end (lineL), 0.0f);
    std::fill (std::begin (lineR), std::end (lineR), 0.0f);
    writeIndex = 0;
    lfoPhase = 0.0;
    smoothedDepth = 0.0f;
    lastTapL = lastTapR = 0.0f;
    highPassStateL = highPassStateR = 0.0f;
}

void StereoChorus::updateCoefficients (double sampleRate) noexcept
{
    const auto sr = (float) sampleRate;
    // The exponents are 2pi times 200 Hz and 80 Hz over the sample rate, the depth smoother and
    // the low-pass under the taps.
    depthSmoothingCoeff = 1.0f - std::exp (-1256.636f / sr);
    highPassCoeff = 1.0f - std::exp (-502.65442f / sr);
    coefficientSampleRate = sampleRate;
}

void StereoChorus::advance (double phaseIncrement) noexcept
{
    lfoPhase += phaseIncrement;

    if (lfoPhase >= kTwoPi)
    {
        lfoPhase -= kTwoPi;

        // Only an increment of a cycle or more per sample (or a zero sample rate) gets here: a loop of
        // subtractions could then run for ever.
        if (lfoPhase >= kTwoPi)
            lfoPhase = std::fmod (lfoPhase, kTwoPi);
    }

    // The mask wraps the index because the line size is a power of two.
    writeIndex = (writeIndex + 1) & kLineMask;
}
