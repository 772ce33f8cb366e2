#pragma once

// What the X display shows in an area of the screen, read back from the server: the pixels every
// window there has really drawn, whichever process or framework copy drew them.

#include <juce_graphics/juce_graphics.h>

namespace zevratest
{
// An empty image when the display cannot be read.
juce::Image captureScreenArea (juce::Rectangle<int> area);
} // namespace zevratest
