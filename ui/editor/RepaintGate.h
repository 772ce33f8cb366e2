#pragma once

// Passes a component's repaints (and those of everything inside it) on to the window only while it is open.
// Shut while the window does not show, so a minimised window draws nothing when automation moves its
// controls; its owner redraws the window whole when it shows again.

#include <juce_gui_basics/juce_gui_basics.h>

class RepaintGate : public juce::CachedComponentImage
{
public:
    explicit RepaintGate (juce::Component& componentToGate) : component (componentToGate) {}

    void paint (juce::Graphics& g) override { component.paintEntireComponent (g, false); }
    bool invalidateAll() override { return open; }
    bool invalidate (const juce::Rectangle<int>&) override { return open; }
    void releaseResources() override {}

    bool open = true;

private:
    juce::Component& component;

    JUCE_DECLARE_NON_COPYABLE (RepaintGate)
};
