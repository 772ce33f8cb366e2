#pragma once

// The list of the four waveforms that a waveform selector opens under itself: 80 x 156 units, rows of 36.

#include "ui/popups/GlyphRowPopup.h"
#include "ui/displays/ZevraWaveformSelector.h"

class ZevraWaveformSelector::WaveformPopup : public GlyphRowPopup
{
public:
    static constexpr int kWidth = 80, kHeight = 156;

    WaveformPopup();
    ~WaveformPopup() override;

private:
    void drawRowGlyph (juce::Graphics& g, juce::Rectangle<float> area, int row) const override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WaveformPopup)
};
