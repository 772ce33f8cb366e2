#pragma once

// Records the areas a component asks to have repainted, its own and those its children pass up to it, without
// changing how it is drawn: what a window would hand to the screen's repaint, for tests and benchmarks. As in a
// window, only a visible component (with visible parents up to it) passes repaints on.

#include <juce_gui_basics/juce_gui_basics.h>

namespace zevratest
{
class RepaintRecorder : public juce::CachedComponentImage
{
public:
    // The component owns the recorder from then on; it stays valid as long as the component does.
    static RepaintRecorder& attachTo (juce::Component& component)
    {
        auto* recorder = new RepaintRecorder (component);
        component.setCachedComponentImage (recorder);
        return *recorder;
    }

    void paint (juce::Graphics& g) override { owner.paintEntireComponent (g, false); }

    bool invalidateAll() override
    {
        areas.add (owner.getLocalBounds());
        ++requests;
        return true;
    }

    bool invalidate (const juce::Rectangle<int>& area) override
    {
        areas.add (area);
        ++requests;
        return true;
    }

    void releaseResources() override {}

    void clear()
    {
        areas.clear();
        requests = 0;
    }

    juce::RectangleList<int> areas; // in the component's own coordinates
    int requests = 0;

private:
    explicit RepaintRecorder (juce::Component& component) : owner (component) {}

    juce::Component& owner;
};
} // namespace zevratest
