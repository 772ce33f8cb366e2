/*
 * Converts between a stepped parameter's normalised value and an integer index through its range,
 * snapping to legal values. Writes go through setParameterAsCompleteGesture.
 */
#include "ui/controls/ParameterIndex.h"

#include "ui/controls/CompleteGesture.h"

int readParameterIndex (juce::AudioProcessorValueTreeState& apvts, const juce::String& parameterID)
{
    auto* parameter = apvts.getParameter (parameterID);

    if (parameter == nullptr)
        return 0;

    const auto& range = parameter->getNormalisableRange();
    // The value is clamped to 0..1 before conversion, and the snapped real value is truncated to
    // the index.
    return (int) range.snapToLegalValue (range.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, parameter->getValue())));
}

bool writeParameterIndex (juce::AudioProcessorValueTreeState& apvts, const juce::String& parameterID, int index)
{
    auto* parameter = apvts.getParameter (parameterID);

    if (parameter == nullptr)
        return false;

    const auto& range = parameter->getNormalisableRange();
    setParameterAsCompleteGesture (*parameter, range.convertTo0to1 (range.snapToLegalValue ((float) index)));
    return true;
}
