#pragma once

// The page's constellation: a faint curve from each of the eight large knobs to the centre of the display,
// fading toward the centre and pulsing with time.

#include <juce_graphics/juce_graphics.h>

// The centre of the display, where every curve ends; design units of the page.
inline const juce::Point<float> kDisplayCentre { 330.0f, 247.0f };

// values: the eight large knobs' normalised values, in the order of the knob accents; time: the clock in
// seconds times 1.2.
void drawConstellation (juce::Graphics& g, const float (&values)[8], float time);
