#pragma once

// Stereo delay with low-passed feedback; its two buffers are the only engine memory sized at run time.

#include <vector>

struct StereoDelay
{
    std::vector<float> bufferL;
    std::vector<float> bufferR;
    int writeIndex = 0;                // shared by both buffers
    float feedbackStateL = 0.0f;       // 8 kHz low-pass states of the feedback path
    float feedbackStateR = 0.0f;
    float smoothedDelaySamples = 0.0f; // below 1 means not yet set

    // One-pole coefficients of the sample rate they were computed for, so expf runs only on a change.
    double coefficientSampleRate = 0.0;
    float timeSmoothingCoeff = 0.0f;
    float feedbackLowPassCoeff = 0.0f;

    // Processes one stereo sample in place; time in seconds, feedback 0..0.95, mix 0..1. Does nothing
    // while the buffers are empty.
    void processSample (float& left, float& right, float timeSeconds, float feedback, float mix, double sampleRate) noexcept;

    // Cubic read of a buffer at a delay in samples.
    float readInterpolated (const std::vector<float>& buffer, float delaySamples) const noexcept;

    // Allocates: call only while the host is not processing, and clear afterwards.
    void resize (int length);
    void clear() noexcept;

private:
    void updateCoefficients (double sampleRate) noexcept;
};
