/*
 * Draws the oscillator-mix slider and handles its clicks. A press starts a drag and a release ends
 * it, both through SliderControl. A double-click resets to the centre as one change, bracketed by
 * the start and end callbacks. The fill runs from the centre mark to the thumb, and a bubble under
 * the track shows both oscillators' shares.
 */
#include "ui/controls/ZevraOscMixSlider.h"

#include "ui/look/ZevraColours.h"
#include "ui/look/ZevraFonts.h"

#include <cmath>

ZevraOscMixSlider::ZevraOscMixSlider() : SliderControl (0.5f)
{
    // The read-out bubble lies below the slider's bounds.
    setPaintingIsUnclipped (true);
}

ZevraOscMixSlider::~ZevraOscMixSlider() = default;

void ZevraOscMixSlider::mouseDown (const juce::MouseEvent& e)
{
    beginDrag (e);
}

void ZevraOscMixSlider::mouseUp (const juce::MouseEvent&)
{
    endDrag();
}

void ZevraOscMixSlider::mouseDoubleClick (const juce::MouseEvent&)
{
    // The double-click arrives after the second release, so the reset is a change of its own.
    if (std::abs (0.5f - value) < 1.0e-7f)
        return;

    if (onDragStart)
        onDragStart();

    setUserValue (0.5f);

    if (onDragEnd)
        onDragEnd();
}

void ZevraOscMixSlider::paint (juce::Graphics& g)
{
    const auto width = (float) getWidth();
    // The track is 4 px tall and centred vertically; a 20 px tall slider puts it at y 8.
    const auto ty = ((float) getHeight() - 4.0f) / 2.0f;
    const auto tx = value * width;
    const auto centre = width / 2.0f;

    g.setColour (juce::Colours::white.withAlpha (hovered || dragging ? 0.1f : 0.06f));
    g.fillRoundedRectangle (0.0f, ty, width, 4.0f, 2.0f);

    g.setColour (juce::Colour (0x26ffffff));
    g.fillRect (centre - 0.5f, ty - 1.0f, 1.0f, 6.0f);

    // Within 0.005 of the centre no fill bar is drawn.
    if (std::abs (value - 0.5f) > 0.005f)
    {
        g.setColour (kGold.withAlpha ((juce::uint8) 0x80));
        g.fillRoundedRectangle (std::min (tx, centre), ty, std::abs (tx - centre), 4.0f, 2.0f);
    }

    g.setColour (kGold);
    g.fillEllipse (tx - 4.0f, ty + 2.0f - 4.0f, 8.0f, 8.0f);

    if (! (hovered || dragging))
        return;

    const auto by = ty + 13.0f;
    // The 100 px bubble centres on the thumb but stays inside the width: at width 200 and value
    // 0.9, tx 180 gives bx 130, which is pulled back to 100.
    auto bx = std::max (0.0f, tx - 50.0f);
    if (bx + 100.0f > width)
        bx = width - 100.0f;

    juce::Path pointer;
    pointer.addTriangle (tx - 3.0f, by, tx + 3.0f, by, tx, by - 3.0f);
    g.setColour (juce::Colour (0xe61e1c23));
    g.fillPath (pointer);
    g.fillRoundedRectangle (bx, by, 100.0f, 18.0f, 4.0f);
    g.setColour (juce::Colour (0x14ffffff));
    g.drawRoundedRectangle (bx, by, 100.0f, 18.0f, 4.0f, 0.5f);

    // The two shares add to 100: value 0.3 reads OSC1 70 and OSC2 30.
    const auto text = "OSC1 " + juce::String (juce::roundToInt ((1.0f - value) * 100.0f))
                    + "  OSC2 " + juce::String (juce::roundToInt (value * 100.0f));
    g.setFont (getMonoFont (9.0f));
    g.setColour (juce::Colour (0xd2dcd2be));
    g.drawText (text, juce::Rectangle<float> ((float) (int) bx, (float) (int) by, 100.0f, 18.0f), juce::Justification::centred, true);
}
