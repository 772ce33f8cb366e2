#pragma once

// The small line drawings of one period of a waveform or LFO shape, shared by the waveform selectors, the
// LFO display and their popup lists.

#include <juce_graphics/juce_graphics.h>

// The drawing's height (0 bottom, 1 top) at t in 0..1: 1 triangle, 2 saw, 3 square, 4 a fixed stepped line
// standing for random sample-and-hold, anything else sine.
float shapeGlyphLevel (int shape, float t);

// Strokes numSegments straight lines through the shape, inset by insetX and insetY inside the area, with curved
// joints and rounded ends, in the context's current colour.
void strokeShapeGlyph (juce::Graphics& g, juce::Rectangle<float> area, int shape, int numSegments,
                       float insetX, float insetY, float thickness);
