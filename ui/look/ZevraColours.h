#pragma once

// The window's named colours (ARGB) and the accent colours of the eight large knobs.

#include <juce_graphics/juce_graphics.h>

inline const juce::Colour kBackgroundTop { 0xff1a1225 };
inline const juce::Colour kBackgroundMid { 0xff120e1c };
inline const juce::Colour kBackgroundBottom { 0xff0d0a16 };
inline const juce::Colour kPanel { 0xff1e162d };
inline const juce::Colour kPanelBottom { 0xff12101c };
inline const juce::Colour kGold { 0xffd4a44a };
inline const juce::Colour kLavender { 0xff9088b0 };
inline const juce::Colour kTeal { 0xff5ec4b0 };
inline const juce::Colour kTextBright { 0xd9e6dcc8 };
inline const juce::Colour kText { 0xb3dcd2be };
inline const juce::Colour kTextDim { 0x8cc8beaa };
inline const juce::Colour kTextFaint { 0x80c8beaa };
inline const juce::Colour kOutline { 0x0dffffff };
inline const juce::Colour kTrack { 0x14ffffff };

// Ratio, Feedback, Chaos, Tone, Tame, Detune, Attack, Release.
inline const juce::Colour kKnobAccents[8] {
    juce::Colour (0xffe06878), juce::Colour (0xffe8a07c), juce::Colour (0xffd4c27a), juce::Colour (0xff7ecba1),
    juce::Colour (0xff6cc4c0), juce::Colour (0xff7ca0e0), juce::Colour (0xffa08ce0), juce::Colour (0xffcc8ec0)
};

// A colour at a fractional alpha, clamped first: the framework asserts outside 0..1.
inline juce::Colour atAlpha (juce::Colour colour, float alpha)
{
    return colour.withAlpha (juce::jlimit (0.0f, 1.0f, alpha));
}
