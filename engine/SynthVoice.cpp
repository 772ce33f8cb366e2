/*
 * Starts, releases and resets one voice record. On a start, an already active voice first copies
 * its oscillator, filter, gain and note state into the tail fields and sets up a fade-in of
 * kStealFadeSamples. A start on an idle voice drops any tail instead. Noise seed and start phases
 * are derived from the note number alone, so a given note always starts the same way. releaseVoice
 * only moves envelope stages; resetVoice clears the sounding state at once.
 */
#include "engine/SynthVoice.h"

#include "engine/Oscillators.h"
#include "engine/Xorshift.h"

namespace
{
double startPhase (std::uint32_t randomValue) noexcept
{
    // Maps the generator's [-1, 1) reading to [0, 1), then to a phase in [0, 2π).
    return (static_cast<double> (xorshiftToFloat (randomValue)) * 0.5 + 0.5) * kTwoPi;
}
} // namespace

void SynthVoice::startVoice (int newNote, float newVelocity) noexcept
{
    // Read before active is set below, since it decides whether the old note becomes the tail.
    const bool stealing = active;

    if (stealing)
    {
        tailCarrier1Phase = carrier1Phase;
        tailCarrier2Phase = carrier2Phase;
        tailModulatorPhase = modulatorPhase;
        tailCarrier1Out = carrier1Out;
        tailModulatorOut = modulatorOut;
        tailCarrier1OutPrev = carrier1OutPrev;
        tailModulatorOutPrev = modulatorOutPrev;
        tailTameStateL = tameStateL;
        tailTameStateR = tameStateR;
        tailGain = ampLevel;
        tailNote = note;
        tailVelocity = velocity;
        tailActive = true;
    }

    velocity = newVelocity;
    note = newNote;
    active = true;
    ampStage = ampAttack;
    modStage = modAttack;

    std::uint32_t seed = static_cast<std::uint32_t> (newNote) * 2654435761u + 1u;

    // Zero is a fixed point of xorshift, so a zero seed would give silent noise forever.
    if (seed == 0)
        seed = 1;

    const std::uint32_t first = xorshiftStep (seed);
    const std::uint32_t second = xorshiftStep (first);
    // The first step sets the carriers' phase; the second sets the modulator's phase and seeds the
    // noise.
    noiseSeed = second;

    carrier1Out = modulatorOut = carrier1OutPrev = modulatorOutPrev = 0.0;
    tameStateL = tameStateR = 0.0;
    carrierNoise = modulatorNoise = 0.0;
    ampLevel = modLevel = 0.0;
    glideTargetHz = glideCurrentHz = 0.0;
    gliding = false;

    // Both carriers share a start phase, so with no detune they give identical samples.
    carrier1Phase = carrier2Phase = startPhase (first);
    modulatorPhase = startPhase (second);

    if (stealing)
    {
        // The renderer raises stealFade from 0 to 1 over the fade while the tail gets 1 -
        // stealFade.
        stealFade = 0.0;
        stealFadeRemaining = kStealFadeSamples;
    }
    else
    {
        tailActive = false;
        stealFade = 1.0;
        stealFadeRemaining = 0;
    }
}

void SynthVoice::releaseVoice() noexcept
{
    // An idle envelope stays idle, so releasing a voice that never started changes nothing.
    if (ampStage != ampIdle)
        ampStage = ampRelease;

    if (modStage != modIdle)
        modStage = modRelease;
}

void SynthVoice::resetVoice() noexcept
{
    active = false;
    note = -1;
    velocity = 0.0f;
    carrier1Phase = carrier2Phase = modulatorPhase = 0.0;
    carrier1Out = modulatorOut = carrier1OutPrev = modulatorOutPrev = 0.0;
    tameStateL = tameStateR = 0.0;
    carrierNoise = modulatorNoise = 0.0;
    ampStage = ampIdle;
    ampLevel = 0.0;
    modStage = modIdle;
    modLevel = 0.0;
    stealFade = 1.0;
    stealFadeRemaining = 0;
    tailActive = false;
    glideTargetHz = glideCurrentHz = 0.0;
    gliding = false;
}
