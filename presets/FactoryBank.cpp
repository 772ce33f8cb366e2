/*
 * Holds the built-in bank as two tables, each built once on first call and returned by const
 * reference, so every caller shares one copy and none can change it. buildFactoryPresets copies
 * the defaults map for each row and applies that row's overrides on top.
 */
#include "presets/FactoryBank.h"

const std::map<juce::String, float>& factoryDefaultValues()
{
    // A function-local static is built once, even when called from several threads at the same
    // time. The map keeps its entries sorted by ID, not in the order written here, and a repeated
    // key would keep only its first value.
    static const std::map<juce::String, float> defaults {
        { "ratio", 0.5f }, { "feedback", 0.0f }, { "chaos", 0.0f }, { "tame", 0.5f }, { "tone", 1.0f },
        { "detune", 0.0f }, { "attack", 0.01f }, { "release", 0.3f }, { "lfoRate", 1.0f }, { "lfoShape", 0.0f },
        { "lfoToRatio", 0.0f }, { "lfoToFeedback", 0.0f }, { "lfoToChaos", 0.0f }, { "lfoToTone", 0.0f },
        { "modAttack", 0.5f }, { "modDecay", 0.5f }, { "modSustain", 0.0f }, { "modRelease", 0.5f },
        { "modToRatio", 0.0f }, { "modToFeedback", 0.0f }, { "distAmount", 0.0f }, { "distMix", 0.5f },
        { "chorusRate", 0.8f }, { "chorusDepth", 0.0f }, { "chorusMix", 0.5f }, { "delayTime", 0.3f },
        { "delayFeedback", 0.3f }, { "delayMix", 0.0f }, { "reverbSize", 0.5f }, { "reverbDamping", 0.5f },
        { "reverbMix", 0.0f }, { "master", 0.0f }, { "distBypass", 0.0f }, { "chorusBypass", 0.0f },
        { "delayBypass", 1.0f }, { "reverbBypass", 0.0f }, { "octaveTranspose", 0.0f }, { "monoMode", 0.0f },
        { "distType", 0.0f }, { "lfoSync", 0.0f }, { "delaySync", 0.0f },
        { "ratio_lfoMult", 2.0f }, { "feedback_lfoMult", 2.0f }, { "chaos_lfoMult", 2.0f }, { "tone_lfoMult", 2.0f },
        { "tame_lfoMult", 2.0f }, { "detune_lfoMult", 2.0f }, { "distAmount_lfoMult", 2.0f },
        { "chorusDepth_lfoMult", 2.0f }, { "chorusMix_lfoMult", 2.0f }, { "delayTime_lfoMult", 2.0f },
        { "delayFb_lfoMult", 2.0f }, { "delayMix_lfoMult", 2.0f }, { "reverbMix_lfoMult", 2.0f },
        { "reverbSize_lfoMult", 2.0f }, { "reverbDamp_lfoMult", 2.0f }, { "distMix_lfoMult", 2.0f },
        { "master_lfoMult", 2.0f },
        { "tame_lfoDepth", 0.0f }, { "detune_lfoDepth", 0.0f }, { "distAmount_lfoDepth", 0.0f },
        { "chorusDepth_lfoDepth", 0.0f }, { "chorusMix_lfoDepth", 0.0f }, { "delayTime_lfoDepth", 0.0f },
        { "delayFb_lfoDepth", 0.0f }, { "delayMix_lfoDepth", 0.0f }, { "reverbMix_lfoDepth", 0.0f },
        { "reverbSize_lfoDepth", 0.0f }, { "reverbDamp_lfoDepth", 0.0f }, { "distMix_lfoDepth", 0.0f },
        { "master_lfoDepth", 0.0f },
        { "chaos_modDepth", 0.0f }, { "tone_modDepth", 0.0f }, { "tame_modDepth", 0.0f }, { "detune_modDepth", 0.0f },
        { "osc1Waveform", 0.0f }, { "osc2Waveform", 0.0f }, { "oscMix", 0.5f }, { "legato", 0.0f },
    };
    // The reference stays valid for the whole life of the program, so callers may keep it.
    return defaults;
}

const std::vector<FactoryPresetRow>& factoryPresetRows()
{
    // "Init" has no overrides, so its values equal the defaults exactly. Each new row gives a
    // name, a category and ID and value pairs applied in order.
    static const std::vector<FactoryPresetRow> rows {
        { "Init", "Init", {} },
    };
    // Returned by reference, so walking the rows copies nothing until a preset is built from one.
    return rows;
}
