#pragma once

// The named states the screenshot tool can draw. Each state registers itself from its own file with a
// static ScreenshotRegistration, and draws one image of what it shows at a given window scale.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

struct ScreenshotContext
{
    float scale = 1.0f; // the window scale: 0.8, 1.0 or 1.25
};

using ScreenshotRenderer = std::function<juce::Image (const ScreenshotContext&)>;

struct ScreenshotState
{
    juce::String name;
    ScreenshotRenderer render;
};

std::vector<ScreenshotState>& screenshotStates();

struct ScreenshotRegistration
{
    ScreenshotRegistration (const juce::String& name, ScreenshotRenderer render)
    {
        screenshotStates().push_back ({ name, std::move (render) });
    }
};

// A component (sized in design units) and its children drawn at the window scale.
juce::Image snapshotAtScale (juce::Component& component, float scale);
