#pragma once

// Binds the oscillator-mix slider to the mix parameter (0..1), position for value.

#include "ui/controls/SliderAttachment.h"
#include "ui/controls/ZevraOscMixSlider.h"

class ZevraOscMixAttachment : public SliderAttachment
{
public:
    ZevraOscMixAttachment (juce::AudioProcessorValueTreeState& apvts, const juce::String& parameterID,
                           ZevraOscMixSlider& sliderToBind);
    ~ZevraOscMixAttachment() override;
};
