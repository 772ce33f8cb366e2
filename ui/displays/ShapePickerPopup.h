#pragma once

// The list of the five LFO shapes that the LFO display opens under itself: 160 x 212 units, rows of 40.

#include "ui/popups/GlyphRowPopup.h"
#include "ui/displays/ZevraLFODisplay.h"

class ZevraLFODisplay::ShapePickerPopup : public GlyphRowPopup
{
public:
    static constexpr int kWidth = 160, kHeight = 212;

    ShapePickerPopup();
    ~ShapePickerPopup() override;

private:
    void drawRowGlyph (juce::Graphics& g, juce::Rectangle<float> area, int row) const override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ShapePickerPopup)
};
