#pragma once

// A stepped parameter (an oscillator waveform, the LFO shape) read and written as its index, the way the
// window's selectors address it. Every write is one complete host gesture.

#include <juce_audio_processors/juce_audio_processors.h>

// The parameter's current index; 0 when the tree has no such parameter.
int readParameterIndex (juce::AudioProcessorValueTreeState& apvts, const juce::String& parameterID);

// Writes the index as one begin-set-end gesture, notifying the host even when the value is unchanged;
// false when the tree has no such parameter.
bool writeParameterIndex (juce::AudioProcessorValueTreeState& apvts, const juce::String& parameterID, int index);
