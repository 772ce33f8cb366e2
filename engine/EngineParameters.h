#pragma once

// The parameters the engine reads, looked up once at construction so the audio thread never
// searches by ID. Every read is bounded to the parameter's range; a non-finite value (a hostile
// state or a misbehaving host) reads as the default, so it never reaches an index or a filter.

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

class CachedParameter
{
public:
    CachedParameter (juce::AudioProcessorValueTreeState& apvts, const char* parameterId);

    // The raw value in the parameter's own units.
    float load() const noexcept
    {
        const float value = raw->load (std::memory_order_relaxed);
        if (! (value >= start && value <= end))
            return value != value ? defaultValue : (value < start ? start : end);
        return value;
    }

    // The host's normalised 0..1 position of the control.
    float normalised() const noexcept
    {
        const float value = parameter->getValue();
        return value >= 0.0f ? (value <= 1.0f ? value : 1.0f) : 0.0f; // NaN reads as 0
    }

    bool isOn() const noexcept { return load() > 0.5f; }

private:
    std::atomic<float>* raw;
    juce::RangedAudioParameter* parameter;
    float start, end, defaultValue;
};

struct EngineParameters
{
    explicit EngineParameters (juce::AudioProcessorValueTreeState& apvts);

    CachedParameter ratio, feedback, chaos, tame, tone, detune, attack, release, lfoRate, lfoShape;
    CachedParameter lfoToRatio, lfoToFeedback, lfoToChaos, lfoToTone;
    CachedParameter modAttack, modDecay, modSustain, modRelease, modToRatio, modToFeedback;
    CachedParameter distAmount, distMix, chorusRate, chorusDepth, chorusMix;
    CachedParameter delayTime, delayFeedback, delayMix, reverbSize, reverbDamping, reverbMix, master;
    CachedParameter distBypass, chorusBypass, delayBypass, reverbBypass;
    CachedParameter octaveTranspose, monoMode, distType, lfoSync, delaySync;
    CachedParameter ratioLfoMult, feedbackLfoMult, chaosLfoMult, toneLfoMult, tameLfoMult, detuneLfoMult;
    CachedParameter distAmountLfoMult, chorusDepthLfoMult, chorusMixLfoMult, delayTimeLfoMult, delayFbLfoMult;
    CachedParameter delayMixLfoMult, reverbMixLfoMult, reverbSizeLfoMult, reverbDampLfoMult, distMixLfoMult, masterLfoMult;
    CachedParameter tameLfoDepth, detuneLfoDepth, distAmountLfoDepth, chorusDepthLfoDepth, chorusMixLfoDepth;
    CachedParameter delayTimeLfoDepth, delayFbLfoDepth, delayMixLfoDepth, reverbMixLfoDepth, reverbSizeLfoDepth;
    CachedParameter reverbDampLfoDepth, distMixLfoDepth, masterLfoDepth;
    CachedParameter chaosModDepth, toneModDepth, tameModDepth, detuneModDepth;
    CachedParameter osc1Waveform, osc2Waveform, oscMix, legato;
};
