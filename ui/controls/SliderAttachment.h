#pragma once

// What the two slider bindings share: a slider's presses become host gestures on one parameter through
// the binding's curve, and the parameter's changes move the slider back through the inverse curve, at
// once when the parameter reports them and by a 100 ms poll otherwise (not while the slider is held).

#include "ui/controls/ParameterGesture.h"
#include "ui/controls/SliderControl.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

class SliderAttachment : public juce::Timer
{
public:
    ~SliderAttachment() override;

    void timerCallback() override;
    void updateSliderFromParameter();

    juce::Component::SafePointer<SliderControl> slider; // may go first: then nothing touches it
    juce::RangedAudioParameter* parameter;
    std::atomic<float>* rawValue;
    juce::ParameterAttachment attachment;
    bool ignoreCallbacks = false; // set while the binding itself writes the parameter
    bool dragging = false;        // set while the slider is held

protected:
    using Curve = float (*) (float);

    // toParameter: slider position to the parameter's value in its own units; toSlider: the inverse.
    SliderAttachment (juce::AudioProcessorValueTreeState& apvts, const juce::String& parameterID,
                      SliderControl& sliderToBind, Curve toParameterCurve, Curve toSliderCurve);

private:
    void sliderChanged();
    // The tree's raw value is updated after the parameter's other listeners hear of a change, so a
    // reported change is taken from the report itself.
    void updateSliderFrom (float parameterValue);

    Curve toParameter, toSlider;
    ParameterGesture gesture;

    JUCE_DECLARE_NON_COPYABLE (SliderAttachment)
};
