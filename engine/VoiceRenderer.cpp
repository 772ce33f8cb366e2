#include "engine/VoiceRenderer.h"

#include "engine/OscillatorTuning.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// LFO values are computed for this many samples at a time and shared by every voice of the stretch.
constexpr int kLfoChunk = 64;
// Voices rendered side by side, sample by sample, so the processor overlaps their independent work.
constexpr int kLockstep = 2;

constexpr double kTameCutoffRatio = 800.0 / 18000.0;

double envelopeCoefficient (float seconds, double sampleRate) noexcept
{
    // Each envelope segment falls by 60 dB over its time.
    return std::exp (-6.908 / (static_cast<double> (seconds) * sampleRate));
}

double unitClamp (double value) noexcept { return std::clamp (value, 0.0, 1.0); }

// Everything a stretch's settings and sample rate fix for all voices.
struct StretchConstants
{
    StretchConstants (const VoiceSettings& s, const ModRouting& routing, double rate) noexcept
        : sampleRate (rate),
          attackCoeff (envelopeCoefficient (s.attack, rate)),
          releaseCoeff (envelopeCoefficient (s.release, rate)),
          modAttackCoeff (envelopeCoefficient (s.modAttack, rate)),
          modDecayCoeff (envelopeCoefficient (s.modDecay, rate)),
          modReleaseCoeff (envelopeCoefficient (s.modRelease, rate)),
          glideCoeff (1.0 - std::exp (-kTwoPi * 20.0 / rate)),
          noiseCoeff (1.0 - std::exp (-kTwoPi * 2000.0 / rate)),
          lfoIncrement (static_cast<double> (s.lfoRate) * kTwoPi / rate),
          lfoShape (s.lfoShape),
          modSustain (s.modSustain),
          oscMix (s.oscMix),
          osc1Waveform (s.osc1Waveform),
          osc2Waveform (s.osc2Waveform)
    {
        base[modTargetRatio] = s.ratio;
        base[modTargetFeedback] = s.feedback;
        base[modTargetChaos] = s.chaos;
        base[modTargetTone] = 0.0;
        base[modTargetTame] = s.tame;
        base[modTargetDetune] = s.detune;

        for (int t = 0; t < kNumModTargets; ++t)
        {
            lfoDepth[t] = routing.lfoDepth[t];
            modDepth[t] = routing.modDepth[t];
            lfoMult[t] = std::clamp (routing.lfoMult[t], 0, kNumLfos - 1);
        }
    }

    double sampleRate;
    double attackCoeff, releaseCoeff, modAttackCoeff, modDecayCoeff, modReleaseCoeff;
    double glideCoeff, noiseCoeff, lfoIncrement;
    int lfoShape;
    double modSustain, oscMix;
    int osc1Waveform, osc2Waveform;
    double base[kNumModTargets];
    double lfoDepth[kNumModTargets];
    double modDepth[kNumModTargets];
    int lfoMult[kNumModTargets];
};

// The per-target values of one sample after modulation.
struct ModulatedValues
{
    double ratio, feedback, chaos, tone, tame, detune;
};

ModulatedValues modulate (const StretchConstants& c, const double (&lfoValues)[kNumLfos], double modLevel) noexcept
{
    // Summed left to right from the base: base + LFO term + envelope term.
    const auto target = [&] (int t)
    { return c.base[t] + c.lfoDepth[t] * lfoValues[c.lfoMult[t]] + c.modDepth[t] * modLevel; };
    const auto offset = [&] (int t) { return c.lfoDepth[t] * lfoValues[c.lfoMult[t]] + c.modDepth[t] * modLevel; };

    ModulatedValues v;
    v.ratio = unitClamp (target (modTargetRatio));
    v.feedback = unitClamp (target (modTargetFeedback));
    v.chaos = unitClamp (target (modTargetChaos));
    v.tone = offset (modTargetTone);
    v.tame = unitClamp (target (modTargetTame));
    v.detune = unitClamp (target (modTargetDetune)) * kMaxDetuneSpread;
    return v;
}

// The tame filter coefficient, recomputed only when tame differs from the last one asked for (the same input
// gives the same value). One per sample of a chunk: voices whose modulation envelopes stand at the same level see
// the same tame at the same sample, so all but the first reuse it.
struct TameCoefficient
{
    double lastTame = std::numeric_limits<double>::quiet_NaN();
    double coefficient = 0.0;

    double get (double tame, double sampleRate) noexcept
    {
        if (! (tame == lastTame))
        {
            lastTame = tame;
            coefficient = 1.0 - std::exp (-kTwoPi * 18000.0 * std::pow (kTameCutoffRatio, tame) / sampleRate);
        }

        return coefficient;
    }
};

// One voice's progress through a stretch.
struct VoiceRun
{
    SynthVoice* voice = nullptr;
    int index = 0;
    double f0 = 0.0;
    double tailHz = 0.0;
    double keyTrack = 1.0;
    double velocity = 0.0;
    double toneSum = 0.0;
    bool running = true;
    int endSample = 0; // where the voice ended, when it did

    VoiceRun() = default;

    VoiceRun (SynthVoice& v, int voiceIndex, int octave) noexcept
        : voice (&v),
          index (voiceIndex),
          f0 (noteFrequency (v.note, octave)),
          tailHz (noteFrequency (v.tailNote, octave)),
          keyTrack (std::clamp (1.0 - static_cast<double> (v.note - 60) * 0.008, 0.5, 1.0)),
          velocity (v.velocity)
    {
        if (v.glideCurrentHz <= 0.0)
            v.glideCurrentHz = f0;
    }
};

struct Increments
{
    double carrier1, carrier2, modulator;
};

Increments incrementsFor (double hz, double ratio, double detune, double sampleRate) noexcept
{
    const double r = modulatorRatio (ratio);
    return { (hz - hz * detune / 2.0) * kTwoPi / sampleRate,
             (hz + hz * detune / 2.0) * kTwoPi / sampleRate,
             hz * r * kTwoPi / sampleRate };
}

// One attack step of either envelope: rises toward 1 and moves to the next stage at 0.999.
void attackStep (double& level, int& stage, double coefficient, int nextStage) noexcept
{
    level = 1.0 - (1.0 - level) * coefficient;

    if (level >= 0.999)
    {
        level = 1.0;
        stage = nextStage;
    }
}

// Advances the amplitude envelope by one sample; false when the voice has ended.
bool advanceAmpEnvelope (SynthVoice& v, const StretchConstants& c) noexcept
{
    switch (v.ampStage)
    {
        case ampAttack:
            attackStep (v.ampLevel, v.ampStage, c.attackCoeff, ampSustain);
            return true;

        case ampSustain:
            return true;

        case ampRelease:
            v.ampLevel *= c.releaseCoeff;

            if (v.ampLevel < 0.001)
            {
                v.ampLevel = 0.0;
                v.ampStage = ampIdle;
                v.active = false;
                return false;
            }
            return true;

        default:
            v.active = false;
            return false;
    }
}

void advanceModEnvelope (SynthVoice& v, const StretchConstants& c) noexcept
{
    const double sustain = c.modSustain;

    switch (v.modStage)
    {
        case modAttack:
            attackStep (v.modLevel, v.modStage, c.modAttackCoeff, modDecay);
            break;

        case modDecay:
            v.modLevel = (v.modLevel - sustain) * c.modDecayCoeff + sustain;

            if (v.modLevel <= sustain + 0.001)
            {
                v.modLevel = sustain;
                v.modStage = modSustain;
            }
            break;

        case modRelease:
            v.modLevel *= c.modReleaseCoeff;

            // The modulation envelope floors at 0 and stays in release until the voice starts again.
            if (v.modLevel < 0.0001)
                v.modLevel = 0.0;
            break;

        default:
            break;
    }
}

// The three oscillators of a note (the voice's own or its stolen tail's): phases and recent outputs.
struct OscillatorSet
{
    double& carrier1Phase;
    double& carrier2Phase;
    double& modulatorPhase;
    double& carrier1Out;
    double& carrier1OutPrev;
    double& modulatorOut;
    double& modulatorOutPrev;
};

struct OscillatorSample
{
    double carrier1, carrier2, modulator;
};

// Evaluates the carriers, then the modulator, each at its phase plus offset, records the outputs and advances the
// phases by their increments alone.
inline OscillatorSample runOscillators (OscillatorSet o, const Increments& inc, double carrierOffset,
                                        double modulatorOffset, const StretchConstants& c) noexcept
{
    const double c1 = bandLimitedWave (o.carrier1Phase + carrierOffset, inc.carrier1, c.osc1Waveform);
    const double c2 = bandLimitedWave (o.carrier2Phase + carrierOffset, inc.carrier2, c.osc1Waveform);
    o.carrier1OutPrev = o.carrier1Out;
    o.carrier1Out = c1;
    const double mo = bandLimitedWave (o.modulatorPhase + modulatorOffset, inc.modulator, c.osc2Waveform);
    o.modulatorOutPrev = o.modulatorOut;
    o.modulatorOut = mo;

    o.carrier1Phase = wrapPhase (o.carrier1Phase + inc.carrier1);
    o.carrier2Phase = wrapPhase (o.carrier2Phase + inc.carrier2);
    o.modulatorPhase = wrapPhase (o.modulatorPhase + inc.modulator);
    return { c1, c2, mo };
}

void addToBuffers (float* left, float* right, double l, double r, double stateL, double stateR, double tame) noexcept
{
    *left += static_cast<float> (l * (1.0 - tame) + stateL * tame);
    *right += static_cast<float> (r * (1.0 - tame) + stateR * tame);
}

// The stolen note continuing without envelope, noise or glide, fading out under the new note.
void renderTailSample (SynthVoice& v, const VoiceRun& run, const StretchConstants& c, const ModulatedValues& mod,
                       double fb, double a, float* left, float* right) noexcept
{
    const Increments inc = incrementsFor (run.tailHz, mod.ratio, mod.detune, c.sampleRate);
    const double carrierOffset = (v.tailModulatorOut + v.tailModulatorOutPrev) * 0.5 * fb;
    const double modulatorOffset = (v.tailCarrier1Out + v.tailCarrier1OutPrev) * 0.5 * fb;

    const OscillatorSample out = runOscillators ({ v.tailCarrier1Phase, v.tailCarrier2Phase, v.tailModulatorPhase,
                                                   v.tailCarrier1Out, v.tailCarrier1OutPrev, v.tailModulatorOut,
                                                   v.tailModulatorOutPrev },
                                                 inc, carrierOffset, modulatorOffset, c);

    v.tailGain *= 0.9995;

    const double tailVelocity = v.tailVelocity;
    const double l = (out.carrier1 * (1.0 - c.oscMix) + out.modulator * c.oscMix) * v.tailGain * tailVelocity
                     * (1.0 - v.stealFade) * 0.5;
    const double r = (out.carrier2 * (1.0 - c.oscMix) + out.modulator * c.oscMix) * v.tailGain * tailVelocity
                     * (1.0 - v.stealFade) * 0.5;

    v.tailTameStateL += (l - v.tailTameStateL) * a;
    v.tailTameStateR += (r - v.tailTameStateR) * a;
    addToBuffers (left, right, l, r, v.tailTameStateL, v.tailTameStateR, mod.tame);
}

// Renders one sample of one voice from the LFO values of that sample; false when the voice has ended there
// (and added nothing).
inline bool renderSample (VoiceRun& run, const StretchConstants& c, const double (&lfoValues)[kNumLfos],
                          TameCoefficient& tameCoefficient, float* left, float* right) noexcept
{
    SynthVoice& v = *run.voice;

    if (! advanceAmpEnvelope (v, c))
        return false;

    advanceModEnvelope (v, c);

    const ModulatedValues mod = modulate (c, lfoValues, v.modLevel);
    run.toneSum += mod.tone;

    if (v.gliding)
        v.glideCurrentHz += (v.glideTargetHz - v.glideCurrentHz) * c.glideCoeff;
    else
        v.glideCurrentHz = run.f0;

    const double a = tameCoefficient.get (mod.tame, c.sampleRate);
    const Increments inc = incrementsFor (v.glideCurrentHz, mod.ratio, mod.detune, c.sampleRate);
    const double fb = mod.feedback * 3.0 * run.keyTrack;

    const std::uint32_t firstNoise = xorshiftStep (v.noiseSeed);
    const std::uint32_t secondNoise = xorshiftStep (firstNoise);
    v.noiseSeed = secondNoise;
    v.carrierNoise += (static_cast<double> (xorshiftToFloat (firstNoise)) - v.carrierNoise) * c.noiseCoeff;
    v.modulatorNoise += (static_cast<double> (xorshiftToFloat (secondNoise)) - v.modulatorNoise) * c.noiseCoeff;

    const double carrierOffset = (v.modulatorOut + v.modulatorOutPrev) * 0.5 * fb + mod.chaos * v.carrierNoise * fb;
    const double modulatorOffset = (v.carrier1Out + v.carrier1OutPrev) * 0.5 * fb + mod.chaos * v.modulatorNoise * fb;

    const OscillatorSample out = runOscillators ({ v.carrier1Phase, v.carrier2Phase, v.modulatorPhase, v.carrier1Out,
                                                   v.carrier1OutPrev, v.modulatorOut, v.modulatorOutPrev },
                                                 inc, carrierOffset, modulatorOffset, c);

    double l = out.carrier1 * (1.0 - c.oscMix) + out.modulator * c.oscMix;
    double r = out.carrier2 * (1.0 - c.oscMix) + out.modulator * c.oscMix;

    if (v.stealFadeRemaining > 0)
    {
        v.stealFade += 1.0 / kStealFadeSamples;

        if (v.stealFade >= 1.0)
        {
            v.stealFade = 1.0;
            v.stealFadeRemaining = 0;
            v.tailActive = false;
        }
        else
        {
            --v.stealFadeRemaining;
        }

        if (v.tailActive)
            renderTailSample (v, run, c, mod, fb, a, left, right);
    }

    const double gain = v.ampLevel * run.velocity * v.stealFade * 0.5;
    l *= gain;
    r *= gain;
    v.tameStateL += (l - v.tameStateL) * a;
    v.tameStateR += (r - v.tameStateR) * a;
    addToBuffers (left, right, l, r, v.tameStateL, v.tameStateR, mod.tame);
    return true;
}

// Renders the active voices among voices[0..numVoices) over one stretch. toneOut[k] is written for each voice that
// rendered every sample, and completed[k] says which did; wasActive[k] says which voices were rendered.
void renderStretch (SynthVoice* voices, int numVoices, LfoState& lfo, int octave, float* left, float* right,
                    int numSamples, double sampleRate, const VoiceSettings& settings, const ModRouting& routing,
                    float* toneOut, bool* wasActive, bool* completed) noexcept
{
    numVoices = std::min (numVoices, kNumVoices);

    VoiceRun runs[kNumVoices];
    int numRuns = 0;

    for (int k = 0; k < numVoices; ++k)
    {
        wasActive[k] = voices[k].active;
        completed[k] = false;

        if (voices[k].active)
            runs[numRuns++] = VoiceRun (voices[k], k, octave);
    }

    if (numRuns == 0 || numSamples <= 0)
        return;

    const StretchConstants constants (settings, routing, sampleRate);
    const LfoState lfoAtStart = lfo;
    double lfoValues[kLfoChunk][kNumLfos];
    TameCoefficient tameCoefficients[kLfoChunk];
    int running = numRuns;

    for (int start = 0; start < numSamples && running > 0; start += kLfoChunk)
    {
        const int length = std::min (kLfoChunk, numSamples - start);

        for (int i = 0; i < length; ++i)
            lfo.advance (constants.lfoShape, constants.lfoIncrement, lfoValues[i]);

        // Each sample still receives the voices in index order.
        for (int r = 0; r < numRuns; r += kLockstep)
        {
            VoiceRun* group[kLockstep] {};

            for (int j = 0; j < kLockstep && r + j < numRuns; ++j)
                group[j] = &runs[r + j];

            for (int i = 0; i < length; ++i)
            {
                for (VoiceRun* run : group)
                {
                    if (run == nullptr || ! run->running)
                        continue;

                    if (! renderSample (*run, constants, lfoValues[i], tameCoefficients[i], left + start + i,
                                        right + start + i))
                    {
                        run->running = false;
                        run->endSample = start + i;
                        --running;
                    }
                }
            }
        }
    }

    // The LFOs stay where the last voice leaves them: at its end sample when its release ends early.
    if (const VoiceRun& last = runs[numRuns - 1]; ! last.running)
    {
        lfo = lfoAtStart;
        double unused[kNumLfos];

        for (int i = 0; i < last.endSample; ++i)
            lfo.advance (constants.lfoShape, constants.lfoIncrement, unused);
    }

    for (int r = 0; r < numRuns; ++r)
    {
        if (runs[r].running)
        {
            toneOut[runs[r].index] = static_cast<float> (runs[r].toneSum / numSamples);
            completed[runs[r].index] = true;
        }
    }
}
} // namespace

double noteFrequency (int note, int octave) noexcept
{
    return 440.0 * std::pow (2.0, (12 * octave + note - 69) / 12.0);
}

void renderSynthVoice (SynthVoice& voice, LfoState& lfo, int octave, float* left, float* right, int numSamples,
                       double sampleRate, const VoiceSettings& settings, const ModRouting& routing,
                       float& toneModOut) noexcept
{
    float toneOut = 0.0f;
    bool wasActive = false;
    bool completed = false;
    renderStretch (&voice, 1, lfo, octave, left, right, numSamples, sampleRate, settings, routing, &toneOut,
                   &wasActive, &completed);

    if (completed)
        toneModOut = toneOut;
}

void renderVoicePool (SynthVoice* voices, int numVoices, LfoState& lfo, int octave, float* left, float* right,
                      int numSamples, double sampleRate, const VoiceSettings& settings, const ModRouting& routing,
                      float& toneModSum, int& renderCount) noexcept
{
    float toneOut[kNumVoices] {};
    bool wasActive[kNumVoices] {};
    bool completed[kNumVoices] {};
    renderStretch (voices, numVoices, lfo, octave, left, right, numSamples, sampleRate, settings, routing, toneOut,
                   wasActive, completed);

    for (int k = 0; k < std::min (numVoices, kNumVoices); ++k)
    {
        if (wasActive[k])
        {
            toneModSum += completed[k] ? toneOut[k] : 0.0f;
            ++renderCount;
        }
    }
}
