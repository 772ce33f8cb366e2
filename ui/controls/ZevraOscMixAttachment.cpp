/*
 * Binds the mix slider to its parameter with one clamping function for both conversions, so slider
 * position and parameter value are the same number.
 */
#include "ui/controls/ZevraOscMixAttachment.h"

namespace
{
float unitPosition (float value)
{
    return juce::jlimit (0.0f, 1.0f, value);
}
} // namespace

ZevraOscMixAttachment::ZevraOscMixAttachment (juce::AudioProcessorValueTreeState& apvts, const juce::String& parameterID,
                                              ZevraOscMixSlider& sliderToBind)
    : SliderAttachment (apvts, parameterID, sliderToBind, &unitPosition, &unitPosition)
{
}

ZevraOscMixAttachment::~ZevraOscMixAttachment() = default;
