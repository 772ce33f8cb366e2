#pragma once

// Numbers from text that came from outside: the attributes of preset files and state blobs, a host's text
// for a parameter value, and what a user typed on a knob. Integers follow the framework's decimal rule
// (leading white space, optional sign, digits up to the first other character, none giving 0) but
// saturate instead of overflowing; no real reaches the framework's own parser with an exponent of ten or
// more digits, which it cannot read safely, and "nan" or "inf" spelled out is never taken for a value.

#include <juce_core/juce_core.h>

#include <optional>

int readDecimalInt (const juce::String& text);

// The text as the framework reads a real (text that is no number reads as 0), except that an exponent
// too long for it to read gives what it stands for (an infinity, or a zero when negative), and that a
// NaN or an infinity spelled out ("nan", "-inf") gives nothing: it names no value.
std::optional<double> readDecimalDouble (const juce::String& text);

// The value as the framework converts it to a number (text that is no number reads as 0).
std::optional<float> readFiniteFloat (const juce::var& value);
