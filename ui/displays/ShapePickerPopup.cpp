/*
 * A GlyphRowPopup with one row per LFO shape, each drawn by the LFO display's small shape drawing,
 * with the row index used directly as the shape number.
 */
#include "ui/displays/ShapePickerPopup.h"

ZevraLFODisplay::ShapePickerPopup::ShapePickerPopup()
    : GlyphRowPopup ({ kWidth, ZevraLFODisplay::kNumShapes, 40, 12.0f, 4.0f, 32.0f })
{
}

ZevraLFODisplay::ShapePickerPopup::~ShapePickerPopup() = default;

void ZevraLFODisplay::ShapePickerPopup::drawRowGlyph (juce::Graphics& g, juce::Rectangle<float> area, int row) const
{
    drawLfoShapeSmall (g, area, row);
}
