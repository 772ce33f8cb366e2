#pragma once

// One voice of the phase-modulation engine: oscillators, envelopes, filters, steal tail and glide.

#include <cstdint>

// Length of the crossfade from a stolen note's tail to the new note, in oversampled samples.
constexpr int kStealFadeSamples = 512;

enum AmpStage : int { ampIdle = 0, ampAttack = 1, ampSustain = 2, ampRelease = 3 };
enum ModStage : int { modIdle = 0, modAttack = 1, modDecay = 2, modSustain = 3, modRelease = 4 };

struct SynthVoice
{
    bool active = false;
    int note = -1;
    float velocity = 0.0f;

    double carrier1Phase = 0.0;
    double carrier2Phase = 0.0;
    double modulatorPhase = 0.0;
    double carrier1Out = 0.0;
    double modulatorOut = 0.0;
    double carrier1OutPrev = 0.0;
    double modulatorOutPrev = 0.0;

    int ampStage = ampIdle;
    double ampLevel = 0.0;
    int modStage = modIdle;
    double modLevel = 0.0;

    double tameStateL = 0.0;
    double tameStateR = 0.0;
    double carrierNoise = 0.0;
    double modulatorNoise = 0.0;
    std::uint32_t noiseSeed = 1;

    double stealFade = 1.0;
    int stealFadeRemaining = 0;
    bool tailActive = false;
    double tailCarrier1Phase = 0.0;
    double tailCarrier2Phase = 0.0;
    double tailModulatorPhase = 0.0;
    double tailCarrier1Out = 0.0;
    double tailModulatorOut = 0.0;
    double tailCarrier1OutPrev = 0.0;
    double tailModulatorOutPrev = 0.0;
    double tailTameStateL = 0.0;
    double tailTameStateR = 0.0;
    double tailGain = 0.0;
    int tailNote = -1;
    float tailVelocity = 0.0f;

    double glideTargetHz = 0.0;
    double glideCurrentHz = 0.0;
    bool gliding = false;

    // Starts a note with both envelopes in attack; an active voice is stolen: its note continues as the tail
    // and the new note fades in over kStealFadeSamples. The start phases depend on the note alone.
    void startVoice (int newNote, float newVelocity) noexcept;

    // Moves both envelopes into release, except one that is idle.
    void releaseVoice() noexcept;

    // Silences the voice at once, without release or crossfade; the noise seed and tail copies stay.
    void resetVoice() noexcept;
};
