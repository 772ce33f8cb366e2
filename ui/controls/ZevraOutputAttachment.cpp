/*
 * Binds the output slider to its dB parameter through the slider's static curve, levelForPosition,
 * and its inverse, positionForLevel.
 */
#include "ui/controls/ZevraOutputAttachment.h"

ZevraOutputAttachment::ZevraOutputAttachment (juce::AudioProcessorValueTreeState& apvts, const juce::String& parameterID,
                                              ZevraOutputSlider& sliderToBind)
    : SliderAttachment (apvts, parameterID, sliderToBind, &ZevraOutputSlider::levelForPosition,
                        &ZevraOutputSlider::positionForLevel)
{
}

ZevraOutputAttachment::~ZevraOutputAttachment() = default;
