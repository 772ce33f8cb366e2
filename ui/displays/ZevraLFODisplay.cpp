/*
 * Drives the LFO panel from the "lfoShape" parameter: paint, stepping and the picker all read it
 * afresh, and refresh compares it against seenShape to catch changes made elsewhere. The mouse x
 * picks a zone: the left arrow, the right arrow, or the middle, which opens the picker. While the
 * picker is open, a click only closes it. The picker is owned through a unique_ptr and closed in
 * the destructor.
 */
#include "ui/displays/ZevraLFODisplay.h"

#include "ui/controls/ParameterIndex.h"
#include "ui/popups/PopupHelpers.h"
#include "ui/displays/ShapeGlyphs.h"
#include "ui/displays/ShapePickerPopup.h"
#include "ui/look/ZevraColours.h"

namespace
{
const juce::String kShapeParameter { "lfoShape" };
const juce::Colour kCurveColour { 0x80dcbe82 };
} // namespace

ZevraLFODisplay::ZevraLFODisplay (juce::AudioProcessorValueTreeState& treeToUse) : apvts (treeToUse)
{
    // Primes seenShape with the current shape, so refresh repaints only after a later change.
    seenShape.update (getShape());
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

ZevraLFODisplay::~ZevraLFODisplay()
{
    closeShapePicker();
}

int ZevraLFODisplay::arrowAt (int x) const
{
    // Example: at width 200, x below 22 is the left arrow, x above 178 is the right arrow, and
    // anything else is the middle.
    if (x < kArrowWidth)
        return -1;

    return x > getWidth() - kArrowWidth ? 1 : 0;
}

void ZevraLFODisplay::mouseMove (const juce::MouseEvent& e)
{
    const auto arrow = arrowAt (e.x);

    if (arrow != hoveredArrow)
    {
        hoveredArrow = arrow;
        repaint();
    }
}

void ZevraLFODisplay::mouseExit (const juce::MouseEvent&)
{
    if (hoveredArrow != 0)
    {
        hoveredArrow = 0;
        repaint();
    }
}

void ZevraLFODisplay::mouseDown (const juce::MouseEvent& e)
{
    // A click while the list is open closes it and does not also step or reopen.
    if (picker != nullptr)
    {
        closeShapePicker();
        return;
    }

    switch (arrowAt (e.x))
    {
        case -1: stepShape (-1); break;
        case 1:  stepShape (1); break;
        default: openShapePicker(); break;
    }
}

void ZevraLFODisplay::paint (juce::Graphics& g)
{
    const auto width = (float) getWidth(), height = (float) getHeight();
    const auto arrowWidth = (float) kArrowWidth;

    drawArrow (g, { 0.0f, 0.0f, arrowWidth, height }, true, hoveredArrow == -1);
    drawArrow (g, { width - arrowWidth, 0.0f, arrowWidth, height }, false, hoveredArrow == 1);
    // A 28-unit inset on each side clears the 22-unit arrows.
    drawLfoShape (g, { 28.0f, 0.0f, width - 56.0f, height }, getShape());
}

int ZevraLFODisplay::getShape() const
{
    return readParameterIndex (apvts, kShapeParameter);
}

void ZevraLFODisplay::setShape (int index)
{
    if (writeParameterIndex (apvts, kShapeParameter, index))
        repaint();
}

void ZevraLFODisplay::refresh()
{
    if (seenShape.update (getShape()))
        repaint();
}

void ZevraLFODisplay::stepShape (int delta)
{
    // Adding kNumShapes keeps the left operand of % non-negative: shape 0 with delta -1 gives 4.
    setShape ((getShape() + delta + kNumShapes) % kNumShapes);
}

void ZevraLFODisplay::openShapePicker()
{
    // Centres the list under the display in parent coordinates. For example, a display 200 wide at
    // x 100 puts the 160-wide list at x 120.
    openRowPopupBelow (picker, *this, getX() + (getWidth() - ShapePickerPopup::kWidth) / 2, getShape(),
                       [this] (int row) { onShapeChosen (row); });
}

void ZevraLFODisplay::closeShapePicker()
{
    closePopup (picker);
}

void ZevraLFODisplay::onShapeChosen (int row)
{
    setShape (row);
    closeShapePicker();
}

void drawArrow (juce::Graphics& g, juce::Rectangle<float> area, bool pointsLeft, bool highlighted)
{
    const auto cx = area.getCentreX(), cy = area.getCentreY();
    // The sign places the tip: a left arrow has its tip at cx - 3 and its open ends at cx + 3.
    const auto tipSide = pointsLeft ? -3.0f : 3.0f;

    juce::Path chevron;
    chevron.startNewSubPath (cx - tipSide, cy - 5.0f);
    chevron.lineTo (cx + tipSide, cy);
    chevron.lineTo (cx - tipSide, cy + 5.0f);

    g.setColour (highlighted ? kText : kTextFaint);
    g.strokePath (chevron, juce::PathStrokeType (1.3f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void drawLfoShape (juce::Graphics& g, juce::Rectangle<float> area, int shape)
{
    g.setColour (kCurveColour);
    // The panel version uses 120 segments and wider insets than the list rows.
    strokeShapeGlyph (g, area, shape, 120, 8.0f, 12.0f, 1.5f);
}

void drawLfoShapeSmall (juce::Graphics& g, juce::Rectangle<float> area, int shape)
{
    strokeShapeGlyph (g, area, shape, 60, 4.0f, 6.0f, 1.2f);
}
