#pragma once

// Binds one ZevraKnob to one parameter: the knob's drags, wheel steps and typed values become host
// gestures on the parameter, and the parameter's changes (automation, presets, state restores) move the
// knob without being written back. The knob learns the parameter's range, so it shows real values.

#include "ui/controls/ParameterGesture.h"
#include "ui/controls/ZevraKnob.h"

#include <juce_audio_processors/juce_audio_processors.h>

class KnobAttachment
{
public:
    // The ID must name a parameter of the tree.
    KnobAttachment (juce::AudioProcessorValueTreeState& apvts, const juce::String& parameterID, ZevraKnob& knobToBind);
    ~KnobAttachment();

    // Moves the knob to the parameter's value again: after its steps change, what it snapped to before
    // no longer stands.
    void refresh();

    juce::Component::SafePointer<ZevraKnob> knob; // may go first: then nothing touches it
    juce::RangedAudioParameter* parameter;
    juce::ParameterAttachment attachment;
    bool ignoreCallbacks = false; // set while the binding itself writes the parameter

private:
    void knobChanged();
    void parameterChanged (float newValue);

    ParameterGesture gesture;

    JUCE_DECLARE_NON_COPYABLE (KnobAttachment)
};
