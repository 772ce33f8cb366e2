#pragma once

// The thin horizontal line between the rows of a list.

#include <juce_graphics/juce_graphics.h>

// A line of the given thickness centred on y, from left to right, in the current colour. It is filled as a
// rectangle rather than stroked: the framework cuts a stroked line to a clip of many separate rectangles (what
// a window repaints when several controls moved) with a copy between overlapping memory when the line lies on
// the clip's bottom scanline. With its ends on whole pixels, at the window's scales 0.8, 1 and 1.25, it draws
// the stroked line's pixels.
void drawSeparatorLine (juce::Graphics& g, float left, float right, float y, float thickness);
