/*
 * Binds a SliderControl to a parameter through two curves. sliderChanged maps the position into
 * the parameter's units and writes it through a ParameterGesture. Parameter reports, and a timer
 * poll of the tree's raw value, map the value back and move the slider without its change
 * callback. ignoreCallbacks drops the report of the binding's own write. dragging, raised between
 * the slider's drag callbacks, keeps the poll from moving a held slider.
 */
#include "ui/controls/SliderAttachment.h"

#include <cmath>

namespace
{
constexpr int kPollMilliseconds = 100;
} // namespace

SliderAttachment::SliderAttachment (juce::AudioProcessorValueTreeState& apvts, const juce::String& parameterID,
                                    SliderControl& sliderToBind, Curve toParameterCurve, Curve toSliderCurve)
    : slider (&sliderToBind),
      parameter (apvts.getParameter (parameterID)),
      rawValue (apvts.getRawParameterValue (parameterID)),
      attachment (*parameter, [this] (float newValue) { if (! ignoreCallbacks) updateSliderFrom (newValue); }, apvts.undoManager),
      toParameter (toParameterCurve),
      toSlider (toSliderCurve),
      gesture (attachment)
{
    sliderToBind.onValueChange = [this] { sliderChanged(); };
    sliderToBind.onDragStart = [this]
    {
        dragging = true;
        gesture.begin();
    };
    sliderToBind.onDragEnd = [this]
    {
        dragging = false;
        gesture.end();
    };

    updateSliderFromParameter();
    attachment.sendInitialUpdate();
    startTimer (kPollMilliseconds);
}

SliderAttachment::~SliderAttachment()
{
    stopTimer();

    if (slider != nullptr)
    {
        slider->onValueChange = nullptr;
        slider->onDragStart = nullptr;
        slider->onDragEnd = nullptr;
    }

    gesture.end();
}

void SliderAttachment::sliderChanged()
{
    if (slider == nullptr)
        return;

    const juce::ScopedValueSetter<bool> writing (ignoreCallbacks, true);
    gesture.write (toParameter (slider->value));
}

void SliderAttachment::updateSliderFromParameter()
{
    updateSliderFrom (rawValue->load());
}

void SliderAttachment::updateSliderFrom (float parameterValue)
{
    if (slider == nullptr)
        return;

    const auto position = toSlider (parameterValue);

    // Setting value directly, not through setUserValue, keeps onValueChange silent, so nothing is
    // written back. Differences under 1e-7 skip the repaint.
    if (std::abs (position - slider->value) >= 1.0e-7f)
    {
        slider->value = position;
        slider->repaint();
    }
}

void SliderAttachment::timerCallback()
{
    // Skipped while the binding itself is writing, so a half-done write is not read back.
    if (! dragging && ! ignoreCallbacks)
        updateSliderFromParameter();
}
