#pragma once

// The window's 31 knobs as data: what each shows, what it edits and where it sits on the 660 x 750 page,
// in the order the window declares them, and the order it binds them in.

#include "ui/controls/ZevraKnob.h"

#include <array>
#include <cstdint>
#include <string_view>

struct KnobSpec
{
    const char* label;
    KnobSize size;
    const char* parameterID;
    const char* formatCode;
    const char* helpText;
    std::uint32_t accent; // ARGB; kKeepAccent leaves the knob's own
    int x, y;             // top-left corner in design units
};

inline constexpr std::uint32_t kKeepAccent = 0;
inline constexpr int kNumKnobs = 31;

inline constexpr std::array<KnobSpec, kNumKnobs> kKnobTable { {
    // Around the centre display: the left four, then the right four.
    { "Ratio",    KnobSize::large, "ratio",    "ratio",  "Osc2 frequency ratio",  0xffe06878, 148, 79 },
    { "Feedback", KnobSize::large, "feedback", "pct",    "Cross-feedback amount", 0xffe8a07c, 74, 150 },
    { "Chaos",    KnobSize::large, "chaos",    "pct",    "Noise injection",       0xffd4c27a, 74, 252 },
    { "Tone",     KnobSize::large, "tone",     "pct",    "Master LP filter",      0xff7ecba1, 149, 323 },
    { "Tame",     KnobSize::large, "tame",     "pct",    "Per-voice LP filter",   0xff6cc4c0, 450, 79 },
    { "Detune",   KnobSize::large, "detune",   "detune", "Stereo detune",         0xff7ca0e0, 524, 150 },
    { "Attack",   KnobSize::large, "attack",   "atk",    "Amp attack",            0xffa08ce0, 524, 252 },
    { "Release",  KnobSize::large, "release",  "rel",    "Amp release",           0xffcc8ec0, 449, 323 },

    // The LFO row.
    { "Rate",   KnobSize::small, "lfoRate",       "hz",    "LFO speed",       kKeepAccent, 24, 535 },
    { ">Ratio", KnobSize::small, "lfoToRatio",    "bipct", "LFO to ratio",    kKeepAccent, 86, 535 },
    { ">FB",    KnobSize::small, "lfoToFeedback", "bipct", "LFO to feedback", kKeepAccent, 148, 535 },
    { ">Chaos", KnobSize::small, "lfoToChaos",    "bipct", "LFO to chaos",    kKeepAccent, 210, 535 },
    { ">Tone",  KnobSize::small, "lfoToTone",     "bipct", "LFO to tone",     kKeepAccent, 272, 535 },

    // The modulation envelope row.
    { "Atk",    KnobSize::small, "modAttack",     "atk",   "Mod attack",      kKeepAccent, 340, 535 },
    { "Dcy",    KnobSize::small, "modDecay",      "dcy",   "Mod decay",       kKeepAccent, 389, 535 },
    { "Sus",    KnobSize::small, "modSustain",    "pct",   "Mod sustain",     kKeepAccent, 438, 535 },
    { "Rel",    KnobSize::small, "modRelease",    "rel",   "Mod release",     kKeepAccent, 487, 535 },
    { ">Ratio", KnobSize::small, "modToRatio",    "bipct", "Mod to ratio",    kKeepAccent, 536, 535 },
    { ">FB",    KnobSize::small, "modToFeedback", "bipct", "Mod to feedback", kKeepAccent, 585, 535 },

    // The effects row: distortion, chorus, delay, reverb.
    { "Type", KnobSize::small, "distType",      "dtype",  "Tube/Tape/Fuzz/Bit/Fold", 0xff9088b0, 26, 650 },
    { "Amt",  KnobSize::small, "distAmount",    "pct",    "Drive amount",            0xff9088b0, 76, 650 },
    { "Mix",  KnobSize::small, "distMix",       "pct",    "Dist dry/wet",            0xff9088b0, 126, 650 },
    { "Rate", KnobSize::small, "chorusRate",    "chrate", "Chorus speed",            0xff9088b0, 179, 650 },
    { "Dpt",  KnobSize::small, "chorusDepth",   "pct",    "Chorus depth",            0xff9088b0, 229, 650 },
    { "Mix",  KnobSize::small, "chorusMix",     "pct",    "Chorus dry/wet",          0xff9088b0, 279, 650 },
    { "Time", KnobSize::small, "delayTime",     "dltime", "Delay time",              0xff9088b0, 332, 650 },
    { "FB",   KnobSize::small, "delayFeedback", "pct",    "Delay feedback",          0xff9088b0, 382, 650 },
    { "Mix",  KnobSize::small, "delayMix",      "pct",    "Delay dry/wet",           0xff9088b0, 432, 650 },
    { "Size", KnobSize::small, "reverbSize",    "pct",    "Room size",               0xff9088b0, 485, 650 },
    { "Dmp",  KnobSize::small, "reverbDamping", "pct",    "HF damping",              0xff9088b0, 535, 650 },
    { "Mix",  KnobSize::small, "reverbMix",     "pct",    "Reverb dry/wet",          0xff9088b0, 585, 650 },
} };

// The row of the knob that edits a parameter, or -1.
constexpr int knobRowOf (std::string_view parameterID)
{
    for (size_t i = 0; i < kKnobTable.size(); ++i)
        if (parameterID == kKnobTable[i].parameterID)
            return (int) i;

    return -1;
}

// The rows the window treats by name.
inline constexpr int kLfoRateRow = knobRowOf ("lfoRate");
inline constexpr int kDelayTimeRow = knobRowOf ("delayTime");
inline constexpr int kDistTypeRow = knobRowOf ("distType");
static_assert (kLfoRateRow >= 0 && kDelayTimeRow >= 0 && kDistTypeRow >= 0);

inline constexpr int kNumLargeKnobs = 8; // the first rows, in the order of the knob accents
inline constexpr int kDistTypeSteps = 5;
inline constexpr int kSyncedSteps = 15;

// Binding order, which is also the knobs' order on the page from back to front: the table's order with
// the distortion type knob last, so that it lies on top.
constexpr std::array<int, kNumKnobs> knobBindingOrder()
{
    std::array<int, kNumKnobs> order {};
    int next = 0;

    for (int row = 0; row < kNumKnobs; ++row)
        if (row != kDistTypeRow)
            order[(size_t) next++] = row;

    order[(size_t) next] = kDistTypeRow;
    return order;
}

inline constexpr std::array<int, kNumKnobs> kKnobBindingOrder = knobBindingOrder();
