#pragma once

// Binds the output slider to the master level in dB through the slider's own level curve.

#include "ui/controls/SliderAttachment.h"
#include "ui/controls/ZevraOutputSlider.h"

class ZevraOutputAttachment : public SliderAttachment
{
public:
    ZevraOutputAttachment (juce::AudioProcessorValueTreeState& apvts, const juce::String& parameterID,
                           ZevraOutputSlider& sliderToBind);
    ~ZevraOutputAttachment() override;
};
