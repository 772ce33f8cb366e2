#pragma once

// Sends mouse events to a component tree with no display, as the framework would deliver them: to the
// component the point hits (respecting hit tests, mouse-click interception, visibility and transforms),
// with drags and releases going to the pressed component, enter and exit on hover changes, and a
// double-click delivered after the second release. Positions are in the root component's coordinates.
// Desktop-wide mouse listeners are not called: tests of those need a real window. The root is made
// visible, as a host makes a window it shows.

#include <juce_gui_basics/juce_gui_basics.h>

namespace zevratest
{
class MouseDriver
{
public:
    static inline const juce::ModifierKeys left { juce::ModifierKeys::leftButtonModifier };
    static inline const juce::ModifierKeys right { juce::ModifierKeys::rightButtonModifier };
    static inline const juce::ModifierKeys shift { juce::ModifierKeys::shiftModifier };

    explicit MouseDriver (juce::Component& rootComponent) : root (rootComponent)
    {
        root.setVisible (true);
    }

    // The component a press at this point reaches, or null.
    juce::Component* componentAt (juce::Point<float> p) const
    {
        return root.getComponentAt (p);
    }

    void move (juce::Point<float> p, juce::ModifierKeys mods = {})
    {
        auto* target = hoverTo (p);
        if (target != nullptr)
            target->mouseMove (eventFor (*target, p, mods, 1, false));
    }

    void exit()
    {
        if (auto* old = hovered.getComponent())
            old->mouseExit (eventFor (*old, lastPosition, {}, 1, false));
        hovered = nullptr;
    }

    void press (juce::Point<float> p, juce::ModifierKeys mods = left)
    {
        auto* target = hoverTo (p);
        const auto now = advanceClock();

        const bool continuesClicks = target != nullptr && target == lastPressed.getComponent()
                                  && (now - lastPressTime).inMilliseconds() < juce::MouseEvent::getDoubleClickTimeout()
                                  && p.getDistanceFrom (downPosition) < 4.0f;
        clickCount = continuesClicks ? clickCount + 1 : 1;

        pressed = target;
        lastPressed = target;
        downPosition = p;
        lastPressTime = now;
        downTime = now;
        buttonMods = mods;
        wasDragged = false;

        if (target != nullptr)
            target->mouseDown (eventFor (*target, p, mods, clickCount, false));
    }

    void drag (juce::Point<float> p, juce::ModifierKeys extraMods = {})
    {
        lastPosition = p;
        wasDragged = true;
        if (auto* target = pressed.getComponent())
            target->mouseDrag (eventFor (*target, p, buttonMods.withFlags (extraMods.getRawFlags()), clickCount, true));
    }

    void release (juce::Point<float> p, juce::ModifierKeys extraMods = {})
    {
        lastPosition = p;
        auto* target = pressed.getComponent();
        pressed = nullptr;

        if (target == nullptr)
            return;

        // The framework reports the modifiers that were down before the release.
        juce::Component::SafePointer<juce::Component> alive (target);
        target->mouseUp (eventFor (*target, p, buttonMods.withFlags (extraMods.getRawFlags()), clickCount, wasDragged));

        if (clickCount >= 2 && alive != nullptr)
            target->mouseDoubleClick (eventFor (*target, p, buttonMods.withFlags (extraMods.getRawFlags()), clickCount, wasDragged));
    }

    void click (juce::Point<float> p, juce::ModifierKeys mods = left)
    {
        press (p, mods);
        release (p);
    }

    void doubleClick (juce::Point<float> p, juce::ModifierKeys mods = left)
    {
        forgetClicks();
        click (p, mods);
        click (p, mods);
    }

    void wheel (juce::Point<float> p, float deltaX, float deltaY, juce::ModifierKeys mods = {})
    {
        auto* target = hoverTo (p);
        if (target == nullptr)
            return;

        juce::MouseWheelDetails details;
        details.deltaX = deltaX;
        details.deltaY = deltaY;
        details.isReversed = false;
        details.isSmooth = false;
        details.isInertial = false;
        target->mouseWheelMove (eventFor (*target, p, mods, 1, false), details);
    }

    // One notch of a Linux mouse wheel.
    static constexpr float notch = 50.0f / 256.0f;

    // The next press starts a new click sequence.
    void forgetClicks() { lastPressed = nullptr; clickCount = 0; }

private:
    juce::Component* hoverTo (juce::Point<float> p)
    {
        lastPosition = p;
        auto* target = componentAt (p);

        if (target != hovered.getComponent())
        {
            if (auto* old = hovered.getComponent())
                old->mouseExit (eventFor (*old, p, {}, 1, false));

            hovered = target;

            if (target != nullptr)
                target->mouseEnter (eventFor (*target, p, {}, 1, false));
        }

        return target;
    }

    // The events' own clock, a millisecond a step: presses in a row are always as close in time as a quick hand's,
    // however slowly a loaded machine runs the test between them.
    juce::Time advanceClock()
    {
        clock += juce::RelativeTime::milliseconds (1);
        return clock;
    }

    juce::MouseEvent eventFor (juce::Component& target, juce::Point<float> rootPosition, juce::ModifierKeys mods,
                               int clicks, bool dragged)
    {
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(),
                                 target.getLocalPoint (&root, rootPosition), mods,
                                 juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                 juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                                 juce::MouseInputSource::defaultTiltY, &target, &target, advanceClock(),
                                 target.getLocalPoint (&root, downPosition), downTime, clicks, dragged);
    }

    juce::Component& root;
    juce::Component::SafePointer<juce::Component> hovered, pressed, lastPressed;
    juce::Point<float> downPosition, lastPosition;
    juce::Time downTime, lastPressTime;
    juce::Time clock = juce::Time::getCurrentTime();
    juce::ModifierKeys buttonMods;
    int clickCount = 0;
    bool wasDragged = false;
};
} // namespace zevratest
