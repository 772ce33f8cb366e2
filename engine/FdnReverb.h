#pragma once

// Eight-line feedback-delay-network reverb with a pre-delay and a four-allpass diffuser; fixed-size.

constexpr int kReverbNumLines = 8;
constexpr int kReverbLineSize = 8192;
constexpr int kReverbNumAllpasses = 4;
constexpr int kReverbAllpassSize = 512;
constexpr int kReverbPreDelaySize = 4800;

constexpr int kReverbLineLengths[kReverbNumLines] { 1087, 1283, 1481, 1699, 1907, 2111, 2293, 2503 };
constexpr int kReverbAllpassLengths[kReverbNumAllpasses] { 131, 173, 211, 263 };

struct FdnReverb
{
    float lines[kReverbNumLines][kReverbLineSize] {};
    int lineLength[kReverbNumLines] {};
    int lineWriteIndex[kReverbNumLines] {};
    float dampState[kReverbNumLines] {};
    float allpass[kReverbNumAllpasses][kReverbAllpassSize] {};
    int allpassLength[kReverbNumAllpasses] {};
    int allpassIndex[kReverbNumAllpasses] {};
    double modPhase = 0.0;
    float preDelayL[kReverbPreDelaySize] {};
    float preDelayR[kReverbPreDelaySize] {};
    int preDelayLength = 0;
    int preDelayIndex = 0;
    float damping = 0.5f;
    float decaySeconds = 2.0f;
    double sampleRate = 44100.0;

    void prepare (double newSampleRate) noexcept;
    void reset() noexcept;
};
