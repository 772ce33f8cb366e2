#pragma once

// A real processor with window controls bound to its parameters on a small page: the mouse driver works
// the controls, the gesture recorder watches what the host would see, and the host side can set
// parameters as automation does.

#include "engine/ZevraAudioProcessor.h"
#include "support/GestureRecorder.h"
#include "support/MessagePump.h"
#include "support/MouseDriver.h"
#include "ui/controls/KnobAttachment.h"
#include "ui/controls/ZevraKnob.h"

#include <gtest/gtest.h>

#include <memory>

namespace zevratest
{
struct ControlRig
{
    ZevraAudioProcessor processor;
    juce::Component page;
    MouseDriver mouse { page };
    GestureRecorder recorder { processor };

    ControlRig() { page.setBounds (0, 0, 300, 200); }

    juce::RangedAudioParameter& parameter (const juce::String& id) { return *processor.apvts.getParameter (id); }

    // The parameter's value in its own units.
    float realValue (const juce::String& id)
    {
        auto& p = parameter (id);
        return p.convertFrom0to1 (p.getValue());
    }

    // A change from the host (automation, a preset), delivered to the window as the framework does.
    void setFromHost (const juce::String& id, float real)
    {
        auto& p = parameter (id);
        p.setValueNotifyingHost (p.convertTo0to1 (real));
        pumpMessages();
    }

    // The control's centre in page coordinates.
    static juce::Point<float> centreOf (const juce::Component& c) { return c.getBounds().getCentre().toFloat(); }
};

// One knob at (20, 20) bound to a parameter.
struct KnobRig : ControlRig
{
    std::unique_ptr<ZevraKnob> knob;
    std::unique_ptr<KnobAttachment> attachment;
    juce::String id;

    explicit KnobRig (const juce::String& parameterID, const juce::String& formatCode = {}, KnobSize size = KnobSize::large)
        : id (parameterID)
    {
        knob = std::make_unique<ZevraKnob> ("Knob", size);
        knob->formatCode = formatCode;
        knob->setBounds (20, 20, size == KnobSize::large ? 62 : 48, size == KnobSize::large ? 74 : 58);
        page.addAndMakeVisible (*knob);
        attachment = std::make_unique<KnobAttachment> (processor.apvts, parameterID, *knob);
        recorder.clear();
    }

    ~KnobRig()
    {
        attachment.reset();
        knob.reset();
    }

    juce::Point<float> disc() const { return centreOf (*knob).translated (0.0f, -10.0f); }
    float real() { return realValue (id); }

    // Opens the text field with a double-click, types into it and finishes it with a key or focus loss.
    enum class Finish { returnKey, escapeKey, focusLoss };

    void typeIntoKnob (const juce::String& text, Finish finish = Finish::returnKey)
    {
        mouse.doubleClick (disc());
        ASSERT_NE (knob->textEntry, nullptr);
        knob->textEntry->setText (text, true);

        if (finish == Finish::returnKey)
            knob->textEntry->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        else if (finish == Finish::escapeKey)
            knob->textEntry->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
        else
            knob->textEntry->focusLost (juce::Component::focusChangedDirectly);

        pumpMessages();
    }
};
} // namespace zevratest
