#pragma once

// A centre-visualizer frame drawn the plain way from the visualizer's state: a fresh path and an ordinary fill or
// stroke for every spoke, ring and glow. The visualizer's own, faster drawing must give the same pixels.

#include "ui/displays/RadialVisualizer.h"

#include <cmath>

namespace zevratest
{
// Builds the frame from the visualizer's values, level, phase and the given size, then paints a
// fresh path for each spoke, ring blob, glow, core and scope ring. It paints them in that order,
// since each blends over the last. A frame marked drawsNothing paints no pixel at all.
inline void paintVisualizerFrameLiterally (juce::Graphics& g, const RadialVisualizer& visualizer, float width, float height)
{
    const auto f = makeVisualizerFrame (visualizer.getValues(), visualizer.getLevel(), visualizer.getPhase(), width, height);

    if (f.drawsNothing)
        return;

    g.setColour (f.spokeColour);
    for (int j = 0; j < f.spokeCount; ++j)
    {
        const float a = f.spokeAngle (j), length = f.spokeLengthAt (a);
        juce::Path spoke;
        spoke.startNewSubPath (f.cx, f.cy);
        spoke.lineTo (f.cx + std::cos (a) * length, f.cy + std::sin (a) * length);
        g.strokePath (spoke, juce::PathStrokeType (0.5f));
    }

    for (int i = 0; i < f.ringCount; ++i)
    {
        juce::Path blob;
        // Each blob is sampled every 2 degrees (180 points), rotated by the ring's rotation. It is
        // then filled, stroked wide and stroked thin, in that order.
        for (int k = 0; k < 360; k += 2)
        {
            const float theta = (float) k * juce::MathConstants<float>::pi / 180.0f + f.ringRotation (i);
            const float r = f.blobRadius (theta, f.ringRadius (i), f.ringPhase (i), f.ringScale (i));
            const juce::Point<float> point (f.cx + std::cos (theta) * r, f.cy + std::sin (theta) * r);
            k == 0 ? blob.startNewSubPath (point) : blob.lineTo (point);
        }
        blob.closeSubPath();

        g.setColour (f.ringFillColour (i));
        g.fillPath (blob);
        g.setColour (f.ringWideStrokeColour (i));
        g.strokePath (blob, juce::PathStrokeType (4.0f));
        g.setColour (f.ringThinStrokeColour (i));
        g.strokePath (blob, juce::PathStrokeType (0.7f));
    }

    // The glow is a radial gradient from the centre out to glowRadius, with one extra stop at 0.2
    // of the way.
    juce::ColourGradient glow (f.glowCentre, f.cx, f.cy, f.glowEdge, f.cx, f.cy - f.glowRadius, true);
    glow.addColour (0.2, f.glowMiddle);
    g.setGradientFill (glow);
    g.fillEllipse (f.cx - f.glowRadius, f.cy - f.glowRadius, 2.0f * f.glowRadius, 2.0f * f.glowRadius);

    g.setGradientFill (juce::ColourGradient (f.coreCentre, f.cx, f.cy, f.coreEdge, f.cx, f.cy - 8.0f, true));
    g.fillEllipse (f.cx - 8.0f, f.cy - 8.0f, 16.0f, 16.0f);

    if (f.drawsScope)
    {
        juce::Path ring;
        for (int k = 0; k < kScopeSize; ++k)
        {
            const float a = (float) k / (float) kScopeSize * juce::MathConstants<float>::twoPi;
            // Scope samples are clamped to ±1 and push the ring up to 18 px in or out from reach +
            // 12. For example, a sample of 0.5 gives reach + 21.
            const float r = f.reach + 12.0f + juce::jlimit (-1.0f, 1.0f, visualizer.getScope()[k]) * 18.0f;
            const juce::Point<float> point (f.cx + std::cos (a) * r, f.cy + std::sin (a) * r);
            k == 0 ? ring.startNewSubPath (point) : ring.lineTo (point);
        }
        ring.closeSubPath();
        g.setColour (f.scopeColour);
        g.strokePath (ring, juce::PathStrokeType (1.2f));
    }
}
} // namespace zevratest
