#pragma once

// The crossfade between the carriers (left, "OSC1") and the modulator (right, "OSC2"): a gold thumb on a
// thin track with a centre mark, and a read-out bubble below it while hovered or dragged. A double-click
// returns it to the centre.

#include "ui/controls/SliderControl.h"

class ZevraOscMixSlider : public SliderControl
{
public:
    ZevraOscMixSlider();
    ~ZevraOscMixSlider() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZevraOscMixSlider)
};
