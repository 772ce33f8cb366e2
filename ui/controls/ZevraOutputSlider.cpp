/*
 * Maps the output slider's 0..1 position to a level between -24 and +6 dB along a power curve, and
 * draws the slider. A press shows the percent read-out and starts the drag. endDrag, called on
 * release or directly, starts an 800 ms timer whose callback hides the read-out. paint shows
 * either the percent or "OUT" on the left, and always the dB text on the right.
 */
#include "ui/controls/ZevraOutputSlider.h"

#include "ui/look/ZevraColours.h"
#include "ui/look/ZevraFonts.h"

#include <cmath>

namespace
{
constexpr int kReadOutMilliseconds = 800;
constexpr float kMinLevel = -24.0f;
constexpr float kMaxLevel = 6.0f;
// 0.75 raised to 0.7757 is about 0.8, and 0.8 of the 30 dB span above -24 lands on 0 dB.
constexpr float kCurve = 0.7757f; // puts 0 dB at three quarters of the travel
} // namespace

ZevraOutputSlider::ZevraOutputSlider() : SliderControl (0.75f) {}

ZevraOutputSlider::~ZevraOutputSlider()
{
    stopTimer();
}

float ZevraOutputSlider::levelForPosition (float position)
{
    const auto p = juce::jlimit (0.0f, 1.0f, position);
    // The outer clamp keeps the float result within the level range at both ends.
    return juce::jlimit (kMinLevel, kMaxLevel, std::pow (p, kCurve) * (kMaxLevel - kMinLevel) + kMinLevel);
}

float ZevraOutputSlider::positionForLevel (float decibels)
{
    const auto proportion = juce::jlimit (0.0f, 1.0f, (decibels - kMinLevel) / (kMaxLevel - kMinLevel));
    // This inverts levelForPosition: 0 dB gives a proportion of 0.8, and 0.8 raised to 1/0.7757 is
    // about 0.75.
    return juce::jlimit (0.0f, 1.0f, std::pow (proportion, 1.0f / kCurve));
}

juce::String ZevraOutputSlider::levelText (float position)
{
    const auto level = levelForPosition (position);
    // Rounding must not leave a sign on a level that reads as zero.
    const auto shown = std::abs (level) < 0.05f ? 0.0f : level;
    // Only levels shown above zero get a "+": 0.04 dB reads "0.0 dB", and 0.06 dB reads "+0.1 dB".
    return (shown > 0.05f ? "+" : "") + juce::String (shown, 1) + " dB";
}

void ZevraOutputSlider::mouseDown (const juce::MouseEvent& e)
{
    // A press during the read-out delay cancels the pending hide, so the read-out stays for the
    // whole drag.
    stopTimer();
    showValue = true;
    beginDrag (e);
}

void ZevraOutputSlider::mouseUp (const juce::MouseEvent&)
{
    endDrag();
}

void ZevraOutputSlider::endDrag()
{
    // Without an open drag there is nothing to end, and no hide timer is started.
    if (! dragging)
        return;

    startTimer (kReadOutMilliseconds);
    SliderControl::endDrag();
}

void ZevraOutputSlider::timerCallback()
{
    stopTimer();
    showValue = false;
    repaint();
}

void ZevraOutputSlider::paint (juce::Graphics& g)
{
    const auto width = (float) getWidth();
    const auto cy = (float) getHeight() / 2.0f;

    g.setColour (juce::Colours::white.withAlpha (hovered || showValue ? 0.1f : 0.06f));
    g.fillRoundedRectangle (0.0f, cy, width, 6.0f, 3.0f);

    const auto filled = width * value;
    // A fill under half a pixel wide is not drawn.
    if (filled > 0.5f)
    {
        g.setGradientFill (juce::ColourGradient (kTeal.withAlpha ((juce::uint8) 0x87), 0.0f, cy, kTeal, filled, cy, false));
        g.fillRoundedRectangle (0.0f, cy, filled, 6.0f, 3.0f);
    }

    const juce::Rectangle<float> textRow (0.0f, cy - 13.0f, width, 12.0f);
    const auto quiet = hovered ? kText : kTextDim;

    g.setFont (getMonoFont (9.0f).withExtraKerningFactor (2.0f / 9.0f));
    if (showValue)
    {
        g.setColour (juce::Colour (0xccdcd2be));
        // The percent is of travel, not of level: position 0.75 reads 75% while the right side
        // reads 0.0 dB.
        g.drawText (juce::String (juce::roundToInt (value * 100.0f)) + "%", textRow, juce::Justification::centredLeft, true);
    }
    else
    {
        g.setColour (quiet);
        g.drawText ("OUT", textRow, juce::Justification::centredLeft, true);
    }

    g.setFont (getMonoFont (9.0f));
    g.setColour (quiet);
    g.drawText (levelText (value), textRow, juce::Justification::centredRight, true);
}
