#pragma once

// What the window's two horizontal sliders share: a 0..1 position taken from the mouse's x, hover and
// drag state, and the three callbacks a binding turns into one host gesture per press.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class SliderControl : public juce::Component
{
public:
    explicit SliderControl (float initialValue);
    // A press cut short by the window closing still ends its change.
    ~SliderControl() override;

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;

    void setFromMouse (const juce::MouseEvent& e);

    std::function<void()> onValueChange; // after a user change of the value
    std::function<void()> onDragStart;   // at a press, before its first change
    std::function<void()> onDragEnd;     // at the release

    // Ends an open press as a release would; the rest of that press changes nothing.
    virtual void endDrag();

    float value;
    bool dragging = false;
    bool hovered = false;

protected:
    // The press's change begins before the slider jumps to the mouse.
    void beginDrag (const juce::MouseEvent& e);

    // Sets the value as a user change; notifies only when it moved.
    void setUserValue (float newValue);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliderControl)
};
