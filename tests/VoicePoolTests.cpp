// The pool renderer computes the LFO values once per stretch for all voices and shares the tame coefficient
// between voices at the same tame value. These tests hold it to the plain form: each active voice rendered on its
// own, in index order, from the LFO state restored to where the stretch began.

#include "engine/VoiceRenderer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
constexpr double kRate = 192000.0;

// Every field of a voice, so two voices can be compared whole.
std::vector<double> stateOf (const SynthVoice& v)
{
    return { double (v.active), double (v.note), double (v.velocity), v.carrier1Phase, v.carrier2Phase,
             v.modulatorPhase, v.carrier1Out, v.modulatorOut, v.carrier1OutPrev, v.modulatorOutPrev,
             double (v.ampStage), v.ampLevel, double (v.modStage), v.modLevel, v.tameStateL, v.tameStateR,
             v.carrierNoise, v.modulatorNoise, double (v.noiseSeed), v.stealFade, double (v.stealFadeRemaining),
             double (v.tailActive), v.tailCarrier1Phase, v.tailCarrier2Phase, v.tailModulatorPhase, v.tailCarrier1Out,
             v.tailModulatorOut, v.tailCarrier1OutPrev, v.tailModulatorOutPrev, v.tailTameStateL, v.tailTameStateR,
             v.tailGain, double (v.tailNote), double (v.tailVelocity), v.glideTargetHz, v.glideCurrentHz,
             double (v.gliding) };
}

std::vector<double> stateOf (const LfoState& lfo)
{
    std::vector<double> s;
    for (int k = 0; k < kNumLfos; ++k)
        s.insert (s.end(), { lfo.phase[k], lfo.heldValue[k], lfo.prevSine[k], double (lfo.randomState[k]) });
    return s;
}

struct Pool
{
    SynthVoice voices[kNumVoices];
    LfoState lfo;
};

// A pool in every situation a voice can be in: attacking, sustaining, releasing to its end inside a stretch
// (the last voice among them), stolen with a tail, gliding, idle, and free.
Pool busyPool()
{
    Pool pool;

    for (int k = 0; k < kNumVoices; ++k)
        pool.voices[k].startVoice (36 + 5 * k, 0.3f + 0.04f * float (k));

    for (int k : { 1, 4, 6, 8, 10, 11, 13 })
    {
        pool.voices[k].ampStage = ampSustain;
        pool.voices[k].ampLevel = 1.0;
        pool.voices[k].modStage = modSustain;
        pool.voices[k].modLevel = 0.6;
    }

    pool.voices[2].ampStage = pool.voices[15].ampStage = ampRelease;
    pool.voices[2].ampLevel = 0.00102;
    pool.voices[15].ampLevel = 0.0011;
    pool.voices[15].modStage = modRelease;
    pool.voices[15].modLevel = 0.3;
    pool.voices[3].ampLevel = 0.7;
    pool.voices[3].startVoice (99, 0.9f);
    pool.voices[5].gliding = true;
    pool.voices[5].glideCurrentHz = 300.0;
    pool.voices[5].glideTargetHz = 500.0;
    pool.voices[9].ampStage = ampIdle;
    pool.voices[12].resetVoice();
    pool.lfo.phase[3] = 6.2;
    return pool;
}

// Only two voices, both ending inside the first stretch.
Pool endingPool()
{
    Pool pool;

    for (int k : { 4, 7 })
    {
        pool.voices[k].startVoice (50 + k, 1.0f);
        pool.voices[k].ampStage = ampRelease;
        pool.voices[k].ampLevel = 0.0010 + 0.00001 * k;
    }

    return pool;
}

struct Scenario
{
    const char* name;
    Pool (*makePool)();
    int lfoShape;
    int osc1Waveform, osc2Waveform;
};

void PrintTo (const Scenario& scenario, std::ostream* os) { *os << scenario.name; }

class VoicePool : public ::testing::TestWithParam<Scenario>
{
};

TEST_P (VoicePool, EqualsRenderingEachVoiceFromTheRestoredLfoState)
{
    const Scenario& scenario = GetParam();

    VoiceSettings settings;
    settings.ratio = 0.35f;
    settings.feedback = 0.45f;
    settings.chaos = 0.4f;
    settings.tame = 0.3f;
    settings.detune = 0.5f;
    settings.attack = 0.003f;
    settings.release = 0.3f;
    settings.lfoRate = 40.0f;
    settings.lfoShape = scenario.lfoShape;
    settings.modAttack = 0.002f;
    settings.modDecay = 0.004f;
    settings.modSustain = 0.6f;
    settings.modRelease = 0.002f;
    settings.osc1Waveform = scenario.osc1Waveform;
    settings.osc2Waveform = scenario.osc2Waveform;
    settings.oscMix = 0.45f;

    ModRouting routing;
    for (int t = 0; t < kNumModTargets; ++t)
    {
        routing.lfoDepth[t] = 0.3f - 0.1f * float (t);
        routing.lfoMult[t] = (t * 2) % kNumLfos;
        routing.modDepth[t] = 0.25f;
    }

    Pool plain = scenario.makePool();
    Pool pooled = scenario.makePool();
    const int octave = -1;

    for (int stretch : { 1, 64, 65, 200, 700, 3000 })
    {
        std::vector<float> plainL ((size_t) stretch), plainR ((size_t) stretch);
        std::vector<float> pooledL ((size_t) stretch), pooledR ((size_t) stretch);
        float plainToneSum = 0.0f, pooledToneSum = 0.0f;
        int plainCount = 0, pooledCount = 0;

        const LfoState lfoAtStart = plain.lfo;
        for (auto& voice : plain.voices)
        {
            if (! voice.active)
                continue;

            plain.lfo = lfoAtStart;
            float tone = 0.0f;
            renderSynthVoice (voice, plain.lfo, octave, plainL.data(), plainR.data(), stretch, kRate, settings,
                              routing, tone);
            plainToneSum += tone;
            ++plainCount;
        }

        renderVoicePool (pooled.voices, kNumVoices, pooled.lfo, octave, pooledL.data(), pooledR.data(), stretch, kRate,
                         settings, routing, pooledToneSum, pooledCount);

        ASSERT_EQ (std::memcmp (plainL.data(), pooledL.data(), plainL.size() * sizeof (float)), 0) << stretch;
        ASSERT_EQ (std::memcmp (plainR.data(), pooledR.data(), plainR.size() * sizeof (float)), 0) << stretch;
        ASSERT_EQ (plainToneSum, pooledToneSum) << stretch;
        ASSERT_EQ (plainCount, pooledCount) << stretch;
        ASSERT_EQ (stateOf (plain.lfo), stateOf (pooled.lfo)) << stretch;

        for (int k = 0; k < kNumVoices; ++k)
            ASSERT_EQ (stateOf (plain.voices[k]), stateOf (pooled.voices[k])) << "voice " << k << ", stretch " << stretch;
    }

    // The scenario is meant to end voices inside stretches, the last one among them.
    EXPECT_FALSE (pooled.voices[scenario.makePool == busyPool ? 15 : 7].active);
}

INSTANTIATE_TEST_SUITE_P (
    Scenarios, VoicePool,
    ::testing::Values (Scenario { "busySine", busyPool, lfoShapeSine, waveformSine, waveformSine },
                       Scenario { "busySampleHoldSquare", busyPool, lfoShapeSampleHold, waveformSquare, waveformSaw },
                       Scenario { "busyTriangle", busyPool, lfoShapeTriangle, waveformTriangle, waveformSquare },
                       Scenario { "endingSampleHold", endingPool, lfoShapeSampleHold, waveformSine, waveformTriangle },
                       Scenario { "endingSquareLfo", endingPool, lfoShapeSquare, waveformSaw, waveformSine }),
    [] (const auto& scenarioInfo) { return std::string (scenarioInfo.param.name); });
} // namespace
