#pragma once

// Stereo chorus with two fixed 4096-sample lines and a sine-swept cubic read, a quarter period apart
// between the channels.

constexpr int kChorusLineSize = 4096;

struct StereoChorus
{
    float lineL[kChorusLineSize] {};
    float lineR[kChorusLineSize] {};
    int writeIndex = 0;          // shared by both lines
    double lfoPhase = 0.0;       // radians in [0, 2pi)
    float smoothedDepth = 0.0f;  // depth after a 200 Hz one-pole smoother
    float lastTapL = 0.0f;       // last wet taps, fed back into the lines
    float lastTapR = 0.0f;
    float highPassStateL = 0.0f; // 80 Hz low-pass states subtracted from the taps
    float highPassStateR = 0.0f;

    // One-pole coefficients of the sample rate they were computed for, so expf runs only on a change.
    double coefficientSampleRate = 0.0;
    float depthSmoothingCoeff = 0.0f;
    float highPassCoeff = 0.0f;

    // Processes one stereo sample in place; rate in Hz, depth and mix 0..1.
    void processSample (float& left, float& right, float rate, float depth, float mix, double sampleRate) noexcept;

    // Cubic read of a line at a delay in samples; a delay of 0 reads the sample written in this call.
    float readInterpolated (const float (&line)[kChorusLineSize], double delaySamples) const noexcept;

    void clear() noexcept;

private:
    void updateCoefficients (double sampleRate) noexcept;
    void advance (double phaseIncrement) noexcept;
};
