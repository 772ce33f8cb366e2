#pragma once

// One row of a browser dropdown: its text and an optional colour dot (fully transparent: none).

#include <juce_graphics/juce_graphics.h>

struct DropdownItem
{
    juce::String text;
    juce::Colour colour;
};
