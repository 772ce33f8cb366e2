#pragma once

// Where a control's popup goes in the control's parent: at the place the control asks for, moved back
// inside the parent where it would leave it on the right or at the bottom, and never above or left of it.

#include <juce_graphics/juce_graphics.h>

inline juce::Rectangle<int> placePopupInParent (int left, int top, int width, int height, int parentWidth, int parentHeight)
{
    left = left < 0 ? 0 : juce::jmin (left, parentWidth - width);
    top = top < 0 ? 0 : juce::jmin (top, parentHeight - height);
    return { left, top, width, height };
}
