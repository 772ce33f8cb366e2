/*
 * Stereo feedback delay processed one sample at a time over two equal-length ring buffers that
 * share one write index. processSample writes the dry input at the write index. It then reads a
 * Catmull-Rom tap at a smoothed delay behind that index, overwrites the same slot with input plus
 * low-passed feedback, and advances the index. resize sets the length and must be followed by
 * clear, which zeroes buffers and filter states so the next call re-seeds the smoothed delay.
 */
#include "engine/StereoDelay.h"

#include "engine/CatmullRom.h"

#include <algorithm>
#include <cmath>

void StereoDelay::processSample (float& left, float& right, float timeSeconds, float feedback, float mix, double sampleRate) noexcept
{
    if (bufferL.empty())
        return;

    const auto n = (int) bufferL.size();

    // Written before the read: for a delay of 1.5 the neighbours run up to the write index itself,
    // so the newest one is this input rather than a sample n steps old.
    bufferL[(size_t) writeIndex] = left;
    bufferR[(size_t) writeIndex] = right;

    // Below the mix threshold the buffers record the dry input and the echo tail stops.
    if (mix >= 0.001f)
    {
        if (sampleRate != coefficientSampleRate)
            updateCoefficients (sampleRate);

        const auto x = (float) (timeSeconds * sampleRate);
        // Clamped to [1, n-4]; a NaN time fails the comparison and gives 1. At 48 kHz with a
        // 72000-sample buffer, 2 s asks for 96000 and gets 71996.
        const float target = x >= 1.0f ? std::min (x, (float) (n - 4)) : 1.0f;

        // After clear the smoothed delay is 0, so it jumps straight to the target instead of
        // gliding up from zero.
        if (smoothedDelaySamples < 1.0f)
            smoothedDelaySamples = target;

        smoothedDelaySamples += (target - smoothedDelaySamples) * timeSmoothingCoeff;

        const float tapL = readInterpolated (bufferL, smoothedDelaySamples);
        const float tapR = readInterpolated (bufferR, smoothedDelaySamples);

        // Feedback passes an 8 kHz one-pole low-pass before it re-enters, so each echo is darker
        // than the last.
        feedbackStateL += (tapL * feedback - feedbackStateL) * feedbackLowPassCoeff;
        feedbackStateR += (tapR * feedback - feedbackStateR) * feedbackLowPassCoeff;
        bufferL[(size_t) writeIndex] = left + feedbackStateL;
        bufferR[(size_t) writeIndex] = right + feedbackStateR;

        // Linear crossfade: mix 0.25 gives 0.75 dry plus 0.25 wet.
        left = (1.0f - mix) * left + tapL * mix;
        right = (1.0f - mix) * right + tapR * mix;
    }

    // Advances on every call, so the buffer keeps recording even while mix is below the threshold.
    if (++writeIndex >= n)
        writeIndex = 0;
}

float StereoDelay::readInterpolated (const std::vector<float>& buffer, float delaySamples) const noexcept
{
    const auto n = (int) buffer.size();

    if (n == 0)
        return 0.0f;

    // Example: write index 0, delay 1.5, n 100 gives -1.5, then 98.5, so i1 is 98, t is 0.5, and
    // the neighbours are 97, 98, 99 and 0.
    float position = (float) writeIndex - delaySamples;

    if (position < 0.0f)
        position += (float) n;

    // A delay longer than the buffer (kept from before a shorter resize) or a non-finite one must
    // still read inside it.
    if (! (position >= 0.0f && position <= (float) n))
        position = 0.0f;

    const int i = (int) position;
    const float t = position - (float) i;

    // With the position in [0, n], single wraps give every neighbour.
    const int i1 = i < n ? i : 0;
    const int i0 = i1 == 0 ? n - 1 : i1 - 1;
    const int i2 = i1 + 1 == n ? 0 : i1 + 1;
    const int i3 = i2 + 1 == n ? 0 : i2 + 1;

    return catmullRom (buffer[(size_t) i0], buffer[(size_t) i1], buffer[(size_t) i2], buffer[(size_t) i3], t);
}

void StereoDelay::resize (int length)
{
    // A negative length gives empty buffers, which makes processSample return at once.
    const auto n = (size_t) std::max (0, length);
    bufferL.resize (n, 0.0f);
    bufferR.resize (n, 0.0f);
    // Reset so the index stays inside a shrunk buffer.
    writeIndex = 0;
}

void StereoDelay::clear() noexcept
{
    std::fill (bufferL.begin(), bufferL.end(), 0.0f);
    std::fill (bufferR.begin(), bufferR.end(), 0.0f);
    writeIndex = 0;
    feedbackStateL = feedbackStateR = 0.0f;
    smoothedDelaySamples = 0.0f;
}

void StereoDelay::updateCoefficients (double sampleRate) noexcept
{
    const auto sr = (float) sampleRate;
    timeSmoothingCoeff = 1.0f - std::exp (-31.415901f / sr);
    feedbackLowPassCoeff = 1.0f - std::exp (-50265.44f / sr);
    // Stored so the rate comparison in processSample skips both exp calls until the rate changes;
    // the initial 0 forces the first computation.
    coefficientSampleRate = sampleRate;
}
