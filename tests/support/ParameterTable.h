/*
 * Lists every parameter as a constant row of id, display name, kind, range, step, skew, default
 * and a version number, so tests can compare the layout against it one row at a time.
 */
#pragma once

// The published parameter list, written out independently of the layout code it checks.

#include <array>

namespace zevratest
{
// Int rows carry whole numbers in float fields, and Bool rows use 0 and 1 as their range.
enum class Kind { Float, Int, Bool };

struct ParameterRow
{
    // Ids are unique across the rows.
    const char* id;
    const char* name;
    // The kind decides how start and end are read; for Bool rows they are always 0 and 1.
    Kind kind;
    float start, end, interval, skew; // for Int: minimum and maximum in start and end
    // The default is given in the parameter's own units, not normalised: attack's 0.01 lies inside
    // its 0.001 to 2 range.
    float defaultValue;
    // Every row holds 1 here except master, which holds 2.
    int versionHint;
};

// A 0 to 1 float with a step of 0.001 and skew 1; unitRow ("ratio", "Ratio", 0.5f) gives a default
// of 0.5.
constexpr ParameterRow unitRow (const char* id, const char* name, float def) { return { id, name, Kind::Float, 0, 1, 0.001f, 1, def, 1 }; }
// A bipolar float from -1 to 1 with default 0, used for the LFO and modulation depth rows.
constexpr ParameterRow depthRow (const char* id, const char* name) { return { id, name, Kind::Float, -1, 1, 0.001f, 1, 0, 1 }; }
// An integer from 0 to 4 with default 2, shared by all seventeen _lfoMult rows.
constexpr ParameterRow multRow (const char* id, const char* name) { return { id, name, Kind::Int, 0, 4, 1, 1, 2, 1 }; }
// A true default becomes 1.0f, as for delayBypass; false becomes 0.
constexpr ParameterRow boolRow (const char* id, const char* name, bool def) { return { id, name, Kind::Bool, 0, 1, 1, 1, def ? 1.0f : 0.0f, 1 }; }
// The ints are cast to float, so octaveTranspose stores -2 and 2 as its start and end.
constexpr ParameterRow intRow (const char* id, const char* name, int lo, int hi, int def) { return { id, name, Kind::Int, (float) lo, (float) hi, 1, 1, (float) def, 1 }; }

// The array size must equal the row count, 79 here: an extra row fails to compile, while a missing
// one would leave the last rows value-initialised with null id and name. Rows written out in full,
// such as the attack, release and delay times, carry skew 0.4, and chorusRate carries 1, where
// every helper gives 1.
inline constexpr std::array<ParameterRow, 79> kParameterTable {{
    unitRow ("ratio", "Ratio", 0.5f),
    unitRow ("feedback", "Feedback", 0),
    unitRow ("chaos", "Chaos", 0),
    unitRow ("tame", "Tame", 0.5f),
    unitRow ("tone", "Tone", 1),
    unitRow ("detune", "Detune", 0),
    { "attack", "Attack", Kind::Float, 0.001f, 2, 0.001f, 0.4f, 0.01f, 1 },
    { "release", "Release", Kind::Float, 0.01f, 5, 0.001f, 0.4f, 0.3f, 1 },
    { "lfoRate", "LFO Rate", Kind::Float, 0.01f, 20, 0.01f, 0.4f, 1, 1 },
    intRow ("lfoShape", "LFO Shape", 0, 4, 0),
    depthRow ("lfoToRatio", "LFO>Ratio"),
    depthRow ("lfoToFeedback", "LFO>FB"),
    depthRow ("lfoToChaos", "LFO>Chaos"),
    depthRow ("lfoToTone", "LFO>Tone"),
    { "modAttack", "Mod Attack", Kind::Float, 0.001f, 5, 0.001f, 0.4f, 0.5f, 1 },
    { "modDecay", "Mod Decay", Kind::Float, 0.01f, 5, 0.001f, 0.4f, 0.5f, 1 },
    unitRow ("modSustain", "Mod Sustain", 0),
    { "modRelease", "Mod Release", Kind::Float, 0.01f, 5, 0.001f, 0.4f, 0.5f, 1 },
    depthRow ("modToRatio", "Mod>Ratio"),
    depthRow ("modToFeedback", "Mod>FB"),
    unitRow ("distAmount", "Dist Amount", 0),
    unitRow ("distMix", "Dist Mix", 0.5f),
    { "chorusRate", "Chorus Rate", Kind::Float, 0.1f, 5, 0.01f, 1, 0.8f, 1 },
    unitRow ("chorusDepth", "Chorus Depth", 0),
    unitRow ("chorusMix", "Chorus Mix", 0.5f),
    { "delayTime", "Delay Time", Kind::Float, 0.01f, 1, 0.001f, 0.4f, 0.3f, 1 },
    { "delayFeedback", "Delay FB", Kind::Float, 0, 0.95f, 0.001f, 1, 0.3f, 1 },
    unitRow ("delayMix", "Delay Mix", 0),
    unitRow ("reverbSize", "Reverb Size", 0.5f),
    unitRow ("reverbDamping", "Reverb Damp", 0.5f),
    unitRow ("reverbMix", "Reverb Mix", 0),
    { "master", "Master", Kind::Float, -24, 6, 0.1f, 0.7757f, 0, 2 },
    boolRow ("distBypass", "Dist Bypass", false),
    boolRow ("chorusBypass", "Chorus Bypass", false),
    boolRow ("delayBypass", "Delay Bypass", true),
    boolRow ("reverbBypass", "Reverb Bypass", false),
    intRow ("octaveTranspose", "Octave", -2, 2, 0),
    boolRow ("monoMode", "Mono Mode", false),
    intRow ("distType", "Dist Type", 0, 4, 0),
    boolRow ("lfoSync", "LFO Sync", false),
    boolRow ("delaySync", "Delay Sync", false),
    multRow ("ratio_lfoMult", "Ratio LFO Mult"),
    multRow ("feedback_lfoMult", "FB LFO Mult"),
    multRow ("chaos_lfoMult", "Chaos LFO Mult"),
    multRow ("tone_lfoMult", "Tone LFO Mult"),
    multRow ("tame_lfoMult", "Tame LFO Mult"),
    multRow ("detune_lfoMult", "Detune LFO Mult"),
    multRow ("distAmount_lfoMult", "Dist Amt LFO Mult"),
    multRow ("chorusDepth_lfoMult", "Chorus Dpt LFO Mult"),
    multRow ("chorusMix_lfoMult", "Chorus Mix LFO Mult"),
    multRow ("delayTime_lfoMult", "Delay Time LFO Mult"),
    multRow ("delayFb_lfoMult", "Delay FB LFO Mult"),
    multRow ("delayMix_lfoMult", "Delay Mix LFO Mult"),
    multRow ("reverbMix_lfoMult", "Reverb Mix LFO Mult"),
    multRow ("reverbSize_lfoMult", "Reverb Size LFO Mult"),
    multRow ("reverbDamp_lfoMult", "Reverb Damp LFO Mult"),
    multRow ("distMix_lfoMult", "Dist Mix LFO Mult"),
    multRow ("master_lfoMult", "Master LFO Mult"),
    depthRow ("tame_lfoDepth", "Tame LFO Depth"),
    depthRow ("detune_lfoDepth", "Detune LFO Depth"),
    depthRow ("distAmount_lfoDepth", "Dist Amt LFO Depth"),
    depthRow ("chorusDepth_lfoDepth", "Chorus Dpt LFO Depth"),
    depthRow ("chorusMix_lfoDepth", "Chorus Mix LFO Depth"),
    depthRow ("delayTime_lfoDepth", "Delay Time LFO Depth"),
    depthRow ("delayFb_lfoDepth", "Delay FB LFO Depth"),
    depthRow ("delayMix_lfoDepth", "Delay Mix LFO Depth"),
    depthRow ("reverbMix_lfoDepth", "Reverb Mix LFO Depth"),
    depthRow ("reverbSize_lfoDepth", "Reverb Size LFO Depth"),
    depthRow ("reverbDamp_lfoDepth", "Reverb Damp LFO Depth"),
    depthRow ("distMix_lfoDepth", "Dist Mix LFO Depth"),
    depthRow ("master_lfoDepth", "Master LFO Depth"),
    depthRow ("chaos_modDepth", "Chaos Mod Depth"),
    depthRow ("tone_modDepth", "Tone Mod Depth"),
    depthRow ("tame_modDepth", "Tame Mod Depth"),
    depthRow ("detune_modDepth", "Detune Mod Depth"),
    intRow ("osc1Waveform", "Osc1 Waveform", 0, 3, 0),
    intRow ("osc2Waveform", "Osc2 Waveform", 0, 3, 0),
    unitRow ("oscMix", "Osc Mix", 0.5f),
    boolRow ("legato", "Legato", false),
}};
} // namespace zevratest
