/*
 * Draws a list separator as a filled rectangle.
 */
#include "ui/look/SeparatorLine.h"

void drawSeparatorLine (juce::Graphics& g, float left, float right, float y, float thickness)
{
    // Reversed ends clamp to zero width.
    g.fillRect (juce::Rectangle<float> (left, y - thickness * 0.5f, juce::jmax (0.0f, right - left), thickness));
}
