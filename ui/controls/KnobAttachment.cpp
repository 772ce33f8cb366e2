/*
 * Binds a ZevraKnob to one tree parameter through a ParameterAttachment and a ParameterGesture
 * that share that attachment. Knob edits go through knobChanged into gesture writes. Parameter
 * reports go through parameterChanged into the knob. While the binding writes, ignoreCallbacks is
 * raised, so its own write is not echoed back into the knob.
 */
#include "ui/controls/KnobAttachment.h"

KnobAttachment::KnobAttachment (juce::AudioProcessorValueTreeState& apvts, const juce::String& parameterID,
                                ZevraKnob& knobToBind)
    : knob (&knobToBind),
      parameter (apvts.getParameter (parameterID)),
      attachment (*parameter, [this] (float newValue) { parameterChanged (newValue); }, apvts.undoManager),
      gesture (attachment)
{
    knobToBind.valueRange = parameter->getNormalisableRange();
    knobToBind.valueText = parameter->getCurrentValueAsText();
    knobToBind.onValueChange = [this] { knobChanged(); };
    knobToBind.onDragStart = [this] { gesture.begin(); };
    knobToBind.onDragEnd = [this] { gesture.end(); };
    // Pushes the parameter's current value through parameterChanged, so the knob starts with the
    // range and text already set above.
    attachment.sendInitialUpdate();
}

KnobAttachment::~KnobAttachment()
{
    if (knob != nullptr)
    {
        knob->onValueChange = nullptr;
        knob->onDragStart = nullptr;
        knob->onDragEnd = nullptr;
    }

    // Closes a drag gesture left open if the binding goes mid-drag.
    gesture.end();
}

void KnobAttachment::refresh()
{
    attachment.sendInitialUpdate();
}

void KnobAttachment::knobChanged()
{
    if (knob == nullptr)
        return;

    const juce::ScopedValueSetter<bool> writing (ignoreCallbacks, true);
    gesture.write (parameter->convertFrom0to1 (knob->value));
    knob->valueText = parameter->getCurrentValueAsText();
}

void KnobAttachment::parameterChanged (float newValue)
{
    if (ignoreCallbacks || knob == nullptr)
        return;

    // notify is false, so this move does not call knobChanged and write the value back.
    knob->setValue (parameter->convertTo0to1 (newValue), false);

    const auto text = parameter->getCurrentValueAsText();
    if (text != knob->valueText)
    {
        knob->valueText = text;
        knob->repaint();
    }
}
