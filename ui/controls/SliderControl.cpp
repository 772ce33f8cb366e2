/*
 * Provides the base of a clickable horizontal slider. Derived controls call beginDrag on a press.
 * mouseDrag follows the mouse only while dragging. endDrag or the destructor closes the press, so
 * onDragEnd fires at most once per press.
 */
#include "ui/controls/SliderControl.h"

#include <cmath>

SliderControl::SliderControl (float initialValue) : value (initialValue)
{
    setRepaintsOnMouseActivity (true);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

SliderControl::~SliderControl()
{
    if (dragging)
    {
        dragging = false;
        if (onDragEnd)
            onDragEnd();
    }
}

void SliderControl::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    repaint();
}

void SliderControl::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    repaint();
}

void SliderControl::mouseDrag (const juce::MouseEvent& e)
{
    if (dragging)
        setFromMouse (e);
}

void SliderControl::setFromMouse (const juce::MouseEvent& e)
{
    const auto width = (float) getWidth();
    // A zero-width slider reads as 0 instead of dividing by zero. Positions past either edge clamp
    // in setUserValue: x 150 on a 100-wide slider gives 1.
    setUserValue (width > 0.0f ? (float) e.x / width : 0.0f);
}

void SliderControl::setUserValue (float newValue)
{
    const auto v = juce::jlimit (0.0f, 1.0f, newValue);

    if (std::abs (v - value) < 1.0e-7f)
        return;

    value = v;
    repaint();

    if (onValueChange)
        onValueChange();
}

void SliderControl::beginDrag (const juce::MouseEvent& e)
{
    dragging = true;

    if (onDragStart)
        onDragStart();

    setFromMouse (e);
}

void SliderControl::endDrag()
{
    if (! dragging)
        return;

    dragging = false;
    repaint();

    if (onDragEnd)
        onDragEnd();
}
