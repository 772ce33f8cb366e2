#pragma once

// The window's rotary control: a disc with a 270-degree value arc, an optional modulation arc and a label
// that shows its name or its value. Dragged vertically (finer with Shift), stepped by the wheel, or typed
// into after a double-click. It holds a normalised value and reports user changes through its callbacks;
// a KnobAttachment ties it to a parameter.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

enum class KnobSize
{
    large = 0, // the eight knobs around the centre display
    small = 1
};

class ZevraKnob : public juce::Component, public juce::Timer
{
public:
    ZevraKnob (const juce::String& knobName, KnobSize knobSize);
    ~ZevraKnob() override;

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;

    // Hides the value read-out.
    void timerCallback() override;

    // Limits to 0..1 and snaps to the steps; repaints and (when asked) notifies only on a real change.
    void setValue (float newValue, bool notify);

    // Sets modAmount; repaints only when the ring as drawn changes (a ring held at an end of the travel, or
    // too small to show, looks the same whatever its amount).
    void setModAmount (float amount);

    juce::Rectangle<float> getLabelArea() const;
    // Where the help bubble shows now, in the knob's own units; empty while it does not show.
    juce::Rectangle<float> getHelpBubbleArea() const;

    // Info mode: the help bubble shows while the knob is hovered.
    void setShowHelp (bool shouldShowHelp);

    // Ends an open drag as a release would; the rest of that press changes nothing.
    void endDrag();

    // The field lies over the label strip and reaches past the knob's sides: it is placed in the knob's parent
    // (the page), so it is drawn whole, and what it covered is redrawn when it goes.
    void showTextEntry();
    // Closes the text field; with commit, an edited text that reads as a value becomes the value.
    void finishTextEntry (bool commit);

    std::function<void()> onLabelClick;
    std::function<void (ZevraKnob&)> onModClick;
    std::function<void()> onValueChange;
    std::function<void()> onDragStart; // before a user change: a drag, a wheel step or a typed value
    std::function<void()> onDragEnd;   // when that change is over

    juce::String name;
    juce::String valueText; // the parameter's own text, shown when there is no format code
    juce::String formatCode;
    juce::String helpText;
    KnobSize size;
    juce::Colour accent { 0xffd4a44a };
    float value = 0.0f;
    float modAmount = 0.0f; // signed, in normalised units
    int steps = 0;          // more than 1: the value takes only the positions i / (steps - 1)
    bool dragging = false;
    bool hovered = false;
    bool showValue = false;
    bool synced = false;
    bool showHelp = false;
    float dragStartValue = 0.0f;
    int dragStartY = 0;
    std::unique_ptr<juce::TextEditor> textEntry;

    // What a position means in the bound parameter's own units; until bound, the position itself.
    juce::NormalisableRange<float> valueRange;

private:
    // A user change outside a drag is a change of its own; inside one it belongs to the drag.
    void applyUserValue (float newValue);
    void finishTextEntryLater (bool commit);
    // Repaints what the help bubble covered and covers when it opened, moved or closed: it reaches past the
    // knob, where only the parent can redraw.
    void repaintHelpBubbleIfChanged();
    void removeTextEntry();
    juce::String valueLabel() const;

    // The outlines of the track and the value arc for one size, value and pixel scale.
    struct FixedArcs
    {
        float pixelScale = 0.0f, value = -1.0f;
        juce::Rectangle<int> size;
        juce::Path track, valueGlow, valueLine;
    };

    FixedArcs fixedArcs;
    bool fineDrag = false;
    int lastDragY = 0;
    juce::Rectangle<int> shownHelpBubble; // in the knob's own units; empty while none shows
    juce::String textEntryStartText;
    int textEntrySerial = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZevraKnob)
};
