#pragma once

// The header's master output slider, labelled "OUT": a teal fill along a thin track, the level in dB on
// the right and, from a press until shortly after the release, the position in percent on the left.

#include "ui/controls/SliderControl.h"

class ZevraOutputSlider : public SliderControl, public juce::Timer
{
public:
    ZevraOutputSlider();
    ~ZevraOutputSlider() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    // The read-out stays a moment after the press ends, however it ends.
    void endDrag() override;

    // Hides the read-out.
    void timerCallback() override;

    // The level in dB the slider's position stands for (0.75 is 0 dB, 0 is -24 dB, 1 is +6 dB).
    static float levelForPosition (float position);
    static float positionForLevel (float decibels);
    // The level as the slider shows it: "+6.0 dB", "0.0 dB", "-24.0 dB".
    static juce::String levelText (float position);

    bool showValue = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZevraOutputSlider)
};
