#pragma once

// Shows a component as a real top-level window on the test's X display and sends it real mouse
// input through its window peer, so the framework's whole dispatch runs (desktop-wide mouse listeners
// included). Only for the test programs that start a display.

#include "support/MessagePump.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace zevratest
{
class DesktopWindow
{
public:
    explicit DesktopWindow (juce::Component& componentToShow) : component (&componentToShow)
    {
        componentToShow.setVisible (true);
        componentToShow.addToDesktop (0);
        pumpMessages (50);
    }

    ~DesktopWindow()
    {
        if (component != nullptr)
            component->removeFromDesktop();
        pumpMessages();
    }

    juce::ComponentPeer* peer() const { return component != nullptr ? component->getPeer() : nullptr; }

    // Positions are in the shown component's coordinates.
    void press (juce::Point<float> p, juce::ModifierKeys button = juce::ModifierKeys::leftButtonModifier)
    {
        send (p, button);
    }

    void release (juce::Point<float> p) { send (p, {}); }

    void move (juce::Point<float> p) { send (p, {}); }

    void click (juce::Point<float> p, juce::ModifierKeys button = juce::ModifierKeys::leftButtonModifier)
    {
        press (p, button);
        release (p);
        pumpMessages();
    }

    // Two clicks close enough in time to make one double-click.
    void doubleClick (juce::Point<float> p)
    {
        press (p);
        send (p, {}, 50);
        send (p, juce::ModifierKeys::leftButtonModifier, 50);
        send (p, {}, 50);
        pumpMessages();
    }

    void pressKey (const juce::KeyPress& key)
    {
        if (auto* windowPeer = peer())
            windowPeer->handleKeyPress (key);
        pumpMessages();
    }

private:
    void send (juce::Point<float> p, juce::ModifierKeys mods, juce::int64 millisecondsSinceLast = 1000)
    {
        if (auto* windowPeer = peer())
        {
            // Distinct times, so that consecutive clicks are not taken for one multiple click.
            time += millisecondsSinceLast;
            windowPeer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, p, mods,
                                          juce::MouseInputSource::defaultPressure,
                                          juce::MouseInputSource::defaultOrientation, time);
        }
    }

    juce::Component::SafePointer<juce::Component> component;
    juce::int64 time = juce::Time::currentTimeMillis();
};
} // namespace zevratest
