/*
 * Holds the list that static registrations fill, built on first use so it exists before any of
 * them runs, and renders a component at a scale.
 */
#include "ScreenshotRegistry.h"

std::vector<ScreenshotState>& screenshotStates()
{
    static std::vector<ScreenshotState> states;
    return states;
}

juce::Image snapshotAtScale (juce::Component& component, float scale)
{
    return component.createComponentSnapshot (component.getLocalBounds(), true, scale);
}
