#include "ui/displays/WaveformPopup.h"

ZevraWaveformSelector::WaveformPopup::WaveformPopup() : GlyphRowPopup ({ kWidth, 4, 36, 20.0f, 6.0f, 24.0f })
{
}

ZevraWaveformSelector::WaveformPopup::~WaveformPopup() = default;

void ZevraWaveformSelector::WaveformPopup::drawRowGlyph (juce::Graphics& g, juce::Rectangle<float> area, int row) const
{
    drawWaveformGlyph (g, area, row);
}
