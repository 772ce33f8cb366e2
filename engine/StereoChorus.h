#pragma once

// Stereo chorus with two fixed 4096-sample lines and a sine-swept cubic read.

constexpr int kChorusLineSize = 4096;

struct StereoChorus
{
    float lineL[kChorusLineSize] {};
    float lineR[kChorusLineSize] {};
    int writeIndex = 0;
    double lfoPhase = 0.0;
    float smoothedDepth = 0.0f;
    float lastTapL = 0.0f;
    float lastTapR = 0.0f;
    float highPassStateL = 0.0f;
    float highPassStateR = 0.0f;

    void clear() noexcept { *this = StereoChorus {}; }
};
