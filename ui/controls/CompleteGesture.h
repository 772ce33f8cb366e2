#pragma once

// A single change made by one click, sent to the host as one complete gesture: begin, write, end.

#include <juce_audio_processors/juce_audio_processors.h>

inline void setParameterAsCompleteGesture (juce::AudioProcessorParameter& parameter, float normalisedValue)
{
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (normalisedValue);
    parameter.endChangeGesture();
}
