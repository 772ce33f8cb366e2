#pragma once

// Eight-line feedback-delay-network reverb with a pre-delay and a four-allpass diffuser; fixed-size, so
// a change of sample rate never allocates. It returns the wet signal only.

constexpr int kReverbNumLines = 8;
constexpr int kReverbLineSize = 8192;
constexpr int kReverbNumAllpasses = 4;
constexpr int kReverbAllpassSize = 512;
constexpr int kReverbPreDelaySize = 4800;
constexpr int kReverbNumModulatedLines = 2;
constexpr int kReverbModulationDepth = 8; // samples either way

constexpr int kReverbLineLengths[kReverbNumLines] { 1087, 1283, 1481, 1699, 1907, 2111, 2293, 2503 };
constexpr int kReverbAllpassLengths[kReverbNumAllpasses] { 131, 173, 211, 263 };

struct FdnReverb
{
    float lines[kReverbNumLines][kReverbLineSize] {};
    int lineLength[kReverbNumLines] {};     // nominal delays in samples
    int lineWriteIndex[kReverbNumLines] {};
    float dampState[kReverbNumLines] {};
    float allpass[kReverbNumAllpasses][kReverbAllpassSize] {};
    int allpassLength[kReverbNumAllpasses] {};
    int allpassIndex[kReverbNumAllpasses] {};
    double modPhase = 0.0;                  // 0.7 Hz modulation of lines 0 and 1, radians in [0, 2pi)
    float preDelayL[kReverbPreDelaySize] {};
    float preDelayR[kReverbPreDelaySize] {};
    int preDelayLength = 0;
    int preDelayIndex = 0;
    float damping = 0.5f;                   // 0..0.7
    float decaySeconds = 2.0f;              // 60 dB decay time, 0.3..5 s
    double sampleRate = 44100.0;

    // Per-line gains for the decay time and sample rate they were computed for, so powf runs only on a
    // change; the two modulated lines keep one gain per modulation offset.
    float lineGain[kReverbNumLines] {};
    float modulatedLineGain[kReverbNumModulatedLines][2 * kReverbModulationDepth + 1] {};
    float gainDecaySeconds = 0.0f;
    double gainSampleRate = 0.0;

    // Stores the sample rate, resets and computes every length; must run before processSample.
    void prepare (double newSampleRate) noexcept;

    // Clears the signal state, keeping the lengths and parameters.
    void reset() noexcept;

    // Size and damping 0..1, once per block.
    void setParameters (float size, float newDamping) noexcept;

    // Replaces one stereo sample by the wet output.
    void processSample (float& left, float& right) noexcept;

private:
    void updateLineGains() noexcept;
};
