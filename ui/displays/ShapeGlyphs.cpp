/*
 * Turns a shape number into a height curve over one period and strokes it as a polyline.
 * strokeShapeGlyph samples shapeGlyphLevel at numSegments + 1 evenly spaced t values and maps each
 * height into the inset area, flipping y so that height 1 lands at the top.
 */
#include "ui/displays/ShapeGlyphs.h"

#include <cmath>

float shapeGlyphLevel (int shape, float t)
{
    switch (shape)
    {
        // Triangle starting and ending high: t = 0 gives |0 - 1| = 1, t = 0.5 gives 0, and t = 1
        // wraps fmod back to 0, giving 1 again.
        case 1: return std::abs (std::fmod (2.0f * t, 2.0f) - 1.0f);
        // Falls from 1 to near 0, but t = 1 wraps to 1, so the last segment jumps back up (40
        // segments: t = 0.975 gives 0.025, t = 1 gives 1).
        case 2: return 1.0f - std::fmod (t, 1.0f);
        // High for the first half of the period, low for the second; t = 1 wraps and gives 1.
        case 3: return std::fmod (t, 1.0f) < 0.5f ? 1.0f : 0.0f;
        case 4: return 0.5f * std::abs (std::sin (7.0f * t)) + (std::sin (12.0f * t) > 0.0f ? 0.5f : 0.0f);
        default: return (std::sin (6.2831855f * t) + 1.0f) / 2.0f;
    }
}

void strokeShapeGlyph (juce::Graphics& g, juce::Rectangle<float> area, int shape, int numSegments,
                       float insetX, float insetY, float thickness)
{
    juce::Path path;
    // Reserves room up front so adding the numSegments + 1 points does not grow the path
    // piecemeal.
    path.preallocateSpace (3 * (numSegments + 1));

    for (int i = 0; i <= numSegments; ++i)
    {
        // i runs to numSegments inclusive, so t covers 0 and 1 and both ends of the period are
        // drawn.
        const float t = (float) i / (float) numSegments;
        // Example: an area 100 wide at x 0 with insetX 2 spreads the points from x 2 to x 98.
        const juce::Point<float> point (area.getX() + insetX + t * (area.getWidth() - 2.0f * insetX),
                                        area.getY() + insetY + (1.0f - shapeGlyphLevel (shape, t)) * (area.getHeight() - 2.0f * insetY));

        if (i == 0)
            path.startNewSubPath (point);
        else
            path.lineTo (point);
    }

    g.strokePath (path, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
