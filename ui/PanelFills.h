#pragma once

// The two background fills of the page: the dark backdrop and the panel gradient with its top highlight.

#include <juce_graphics/juce_graphics.h>

void fillDarkPanelBackground (juce::Graphics& g, juce::Rectangle<float> area);
void fillPanelBackground (juce::Graphics& g, juce::Rectangle<float> area, float cornerSize);
