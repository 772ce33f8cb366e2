#pragma once

// The preset tag colours, indexed by tag colour index: 0 is no tag, 1 to 5 the colours the window offers.

#include <juce_graphics/juce_graphics.h>

inline constexpr int kNumTagColours = 6;

inline const juce::Colour kTagColours[kNumTagColours] {
    juce::Colour (0x00000000), juce::Colour (0xffe06878), juce::Colour (0xffd4c27a),
    juce::Colour (0xff7ecba1), juce::Colour (0xff7ca0e0), juce::Colour (0xffcc8ec0)
};

inline const char* const kTagNames[kNumTagColours] { "None", "Red", "Yellow", "Green", "Blue", "Purple" };

// Whether a stored tag is one the window can show; other values draw and filter as untagged.
inline bool isShownTag (int tag) noexcept
{
    return tag >= 1 && tag < kNumTagColours;
}
