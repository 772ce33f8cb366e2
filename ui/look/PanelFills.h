#pragma once

// The page's background fills (the dark backdrop, the panel gradient with its top highlight) and the
// flat outlined panel every popup and dialog of the window is drawn on.

#include <juce_graphics/juce_graphics.h>

void fillDarkPanelBackground (juce::Graphics& g, juce::Rectangle<float> area);
void fillPanelBackground (juce::Graphics& g, juce::Rectangle<float> area, float cornerSize);

// A rounded panel in the panel colour with a hairline outline.
void drawOutlinedPanel (juce::Graphics& g, juce::Rectangle<float> area, float cornerSize,
                        juce::Colour outline, float outlineThickness = 1.0f);
