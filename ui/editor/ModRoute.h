#pragma once

// The 16 modulation routes of the window: which knob shows a target's LFO and envelope amounts as a ring
// and opens the modulation popup for it, with the parameters behind them.

#include "engine/LfoState.h"
#include "ui/editor/KnobTable.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

struct ModRouteSpec
{
    const char* knobParameterID; // the knob's row in the knob table
    const char* label;           // the popup's title stem
    const char* lfoDepthParamID;
    const char* lfoMultParamID;
    const char* modDepthParamID; // empty when the target has no envelope depth
};

inline constexpr int kNumModRoutes = 16;

inline constexpr std::array<ModRouteSpec, kNumModRoutes> kModRouteTable { {
    { "ratio",         "Ratio",       "lfoToRatio",           "ratio_lfoMult",       "modToRatio" },
    { "feedback",      "Feedback",    "lfoToFeedback",        "feedback_lfoMult",    "modToFeedback" },
    { "chaos",         "Chaos",       "lfoToChaos",           "chaos_lfoMult",       "chaos_modDepth" },
    { "tone",          "Tone",        "lfoToTone",            "tone_lfoMult",        "tone_modDepth" },
    { "tame",          "Tame",        "tame_lfoDepth",        "tame_lfoMult",        "tame_modDepth" },
    { "detune",        "Detune",      "detune_lfoDepth",      "detune_lfoMult",      "detune_modDepth" },
    { "distAmount",    "Dist Amt",    "distAmount_lfoDepth",  "distAmount_lfoMult",  "" },
    { "distMix",       "Dist Mix",    "distMix_lfoDepth",     "distMix_lfoMult",     "" },
    { "chorusDepth",   "Chorus Dpt",  "chorusDepth_lfoDepth", "chorusDepth_lfoMult", "" },
    { "chorusMix",     "Chorus Mix",  "chorusMix_lfoDepth",   "chorusMix_lfoMult",   "" },
    { "delayTime",     "Delay Time",  "delayTime_lfoDepth",   "delayTime_lfoMult",   "" },
    { "delayFeedback", "Delay FB",    "delayFb_lfoDepth",     "delayFb_lfoMult",     "" },
    { "delayMix",      "Delay Mix",   "delayMix_lfoDepth",    "delayMix_lfoMult",    "" },
    { "reverbSize",    "Reverb Size", "reverbSize_lfoDepth",  "reverbSize_lfoMult",  "" },
    { "reverbDamping", "Reverb Damp", "reverbDamp_lfoDepth",  "reverbDamp_lfoMult",  "" },
    { "reverbMix",     "Reverb Mix",  "reverbMix_lfoDepth",   "reverbMix_lfoMult",   "" },
} };

// One route of an open window, with its parameters' values resolved once.
struct ModRoute
{
    ZevraKnob* knob = nullptr; // not owned
    juce::String label;
    juce::String lfoDepthParamID;
    juce::String lfoMultParamID;
    juce::String modDepthParamID;

    std::atomic<float>* lfoDepth = nullptr;
    std::atomic<float>* lfoMult = nullptr;
    std::atomic<float>* modDepth = nullptr; // null without an envelope depth

    // The ring amount in normalised units for the five LFO outputs (x0.25 .. x4) and the envelope level.
    float ringAmount (const float (&lfoValues)[kNumLfos], float envelopeLevel) const;
};
