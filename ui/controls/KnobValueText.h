#pragma once

// What a knob's label shows for its value and how typed text is read back, per format code. Both pass
// through the bound parameter's range, so the number shown and typed is the parameter's own value (for
// "ratio" and "detune", the frequency ratio and detuning that value plays).

#include <juce_core/juce_core.h>

class ZevraKnob;

// The text for a normalised knob value. Without a range (an unbound knob) the value is its own real value.
juce::String formatKnobValue (float value, const juce::String& formatCode,
                              const juce::NormalisableRange<float>& range = {});

// The normalised value that typed text stands for, limited to 0..1 (a number past either end of the range,
// however large, gives that end); NaN when the text is not a value of the format (no number, a negative
// amount where none exists, an unknown name or index).
float parseKnobText (const juce::String& text, const juce::String& formatCode,
                     const juce::NormalisableRange<float>& range = {});

// The same, for the knob's own format code and range.
float parseKnobText (const ZevraKnob& knob, const juce::String& text);
