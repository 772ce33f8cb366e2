/*
 * Shows one oscillator waveform parameter as a label in the left half and its glyph in the right
 * half, reading the parameter at each paint. A click toggles a WaveformPopup under the glyph, and
 * a chosen row is written back to the parameter. seenWaveform lets refresh repaint only on changes
 * made elsewhere. The popup is owned by a unique_ptr and closed in the destructor.
 */
#include "ui/displays/ZevraWaveformSelector.h"

#include "ui/controls/ParameterIndex.h"
#include "ui/popups/PopupHelpers.h"
#include "ui/displays/ShapeGlyphs.h"
#include "ui/displays/WaveformPopup.h"
#include "ui/look/ZevraColours.h"
#include "ui/look/ZevraFonts.h"

ZevraWaveformSelector::ZevraWaveformSelector (juce::AudioProcessorValueTreeState& treeToUse,
                                              const juce::String& parameterToChoose, const juce::String& labelText)
    : apvts (treeToUse), parameterID (parameterToChoose), label (labelText)
{
    seenWaveform.update (getWaveformIndex());
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

ZevraWaveformSelector::~ZevraWaveformSelector()
{
    closePopup();
}

void ZevraWaveformSelector::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    repaint();
}

void ZevraWaveformSelector::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    repaint();
}

void ZevraWaveformSelector::mouseDown (const juce::MouseEvent&)
{
    if (popup != nullptr)
        closePopup();
    else
        openPopup();
}

void ZevraWaveformSelector::paint (juce::Graphics& g)
{
    const auto width = getWidth(), height = getHeight();

    g.setFont (getMonoFont (10.0f).withExtraKerningFactor (0.2f));
    g.setColour (hovered ? kText : kTextDim);
    // The label takes the left half, and the jmax calls keep widths from going negative.
    g.drawText (label, 0, 0, juce::jmax (width / 2, 0), height, juce::Justification::centredLeft, true);

    // The glyph starts 2 units past the middle and is 4 narrower. For example, width 101 gives a
    // label 50 wide and a glyph at x 52, 47 wide.
    drawWaveformGlyph (g, { (float) (width / 2 + 2), 1.0f, (float) juce::jmax (juce::jmax (width - width / 2, 0) - 4, 0),
                            (float) juce::jmax (height - 2, 0) },
                       getWaveformIndex());
}

int ZevraWaveformSelector::getWaveformIndex() const
{
    return readParameterIndex (apvts, parameterID);
}

void ZevraWaveformSelector::openPopup()
{
    // Centres the list under the glyph half, whose centre lies at three quarters of the width. For
    // example, width 120 at x 0 puts the 80-wide list at x 50.
    openRowPopupBelow (popup, *this, getX() + (3 * getWidth()) / 4 - WaveformPopup::kWidth / 2, getWaveformIndex(),
                       [this] (int row) { onWaveformChosen (row); });
}

void ZevraWaveformSelector::closePopup()
{
    ::closePopup (popup);
}

void ZevraWaveformSelector::onWaveformChosen (int row)
{
    // Repaints only when the write reports true, but closes the list either way.
    if (writeParameterIndex (apvts, parameterID, row))
        repaint();

    closePopup();
}

void ZevraWaveformSelector::refresh()
{
    if (seenWaveform.update (getWaveformIndex()))
        repaint();
}

void drawWaveformGlyph (juce::Graphics& g, juce::Rectangle<float> area, int waveform)
{
    // Values outside 1..3 are drawn as 0, so the stepped shape 4 of shapeGlyphLevel never appears
    // here; only the sine does.
    strokeShapeGlyph (g, area, waveform >= 1 && waveform <= 3 ? waveform : 0, 40, 2.0f, 2.0f, 1.2f);
}
