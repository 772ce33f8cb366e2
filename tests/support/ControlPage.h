#pragma once

// A real processor and a 660 x 750 page to place window controls on at their design positions, with the mouse
// driver routing events through it and a gesture recorder on the processor, for headless control tests.

#include "engine/ZevraAudioProcessor.h"
#include "support/GestureRecorder.h"
#include "support/MouseDriver.h"

#include <memory>

namespace zevratest
{
struct ControlPage
{
    std::unique_ptr<ZevraAudioProcessor> processor = std::make_unique<ZevraAudioProcessor>();
    juce::Component page;
    MouseDriver mouse { page };
    GestureRecorder gestures { *processor };

    explicit ControlPage (int width = 660, int height = 750) { page.setSize (width, height); }

    juce::AudioProcessorValueTreeState& apvts() { return processor->apvts; }

    // Sets a parameter in its own units, outside the recording.
    void set (const char* id, float value)
    {
        auto* parameter = apvts().getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
        gestures.clear();
    }

    float get (const char* id) { return apvts().getRawParameterValue (id)->load(); }

    void place (juce::Component& control, juce::Rectangle<int> bounds)
    {
        page.addAndMakeVisible (control);
        control.setBounds (bounds);
    }

    // The page position of a point given in a control's own units.
    static juce::Point<float> at (juce::Component& control, float x, float y)
    {
        return control.getBounds().getPosition().toFloat() + juce::Point<float> (x, y);
    }
};
} // namespace zevratest
