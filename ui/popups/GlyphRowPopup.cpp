/*
 * Base for a popup list of drawn shapes. A subclass passes its row count and geometry through Rows
 * and draws each choice in drawRowGlyph. Mouse movement tracks the hovered row. A press on a row
 * passes its index to onSelect through invokePopupCallback, which copes with the list being
 * deleted during the call. paint draws the panel, then each row's highlight and glyph.
 */
#include "ui/popups/GlyphRowPopup.h"

#include "ui/look/PanelFills.h"
#include "ui/look/ZevraColours.h"


GlyphRowPopup::GlyphRowPopup (Rows rows)
    : numRows (rows.count), rowHeight (rows.height),
      glyphInsetX (rows.glyphInsetX), glyphInsetY (rows.glyphInsetY), glyphHeight (rows.glyphHeight)
{
    // The height is the rows plus a margin of kPopupRowsTop above and below. For example, 5 rows
    // of 20 give 100 + 2 * kPopupRowsTop.
    setSize (rows.width, 2 * kPopupRowsTop + numRows * rowHeight);
}

GlyphRowPopup::~GlyphRowPopup() = default;

int GlyphRowPopup::rowAt (float y) const
{
    return popupRowAt (y, rowHeight, numRows);
}

void GlyphRowPopup::mouseMove (const juce::MouseEvent& e)
{
    setHoveredRow (*this, hovered, rowAt (e.position.y));
}

void GlyphRowPopup::mouseExit (const juce::MouseEvent&)
{
    setHoveredRow (*this, hovered, -1);
}

void GlyphRowPopup::mouseDown (const juce::MouseEvent& e)
{
    const auto row = rowAt (e.position.y);

    // The callback usually closes, and so deletes, this list: nothing of it is touched afterwards.
    if (row >= 0)
        invokePopupCallback (onSelect, row);
}

void GlyphRowPopup::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    const auto width = bounds.getWidth();

    drawOutlinedPanel (g, bounds, 8.0f, kOutline);

    for (int i = 0; i < numRows; ++i)
    {
        const auto y = (float) (kPopupRowsTop + rowHeight * i);
        const juce::Rectangle<float> highlight (4.0f, y, width - 8.0f, (float) rowHeight);

        // The selected row's style wins over the hover style when both fall on the same row.
        if (i == selected)
        {
            g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x14));
            g.fillRoundedRectangle (highlight, 4.0f);
            g.setColour (juce::Colour (0xc8dcbe82));
        }
        else if (i == hovered)
        {
            g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x0a));
            g.fillRoundedRectangle (highlight, 4.0f);
            g.setColour (kText);
        }
        else
        {
            g.setColour (kTextFaint);
        }

        // The glyph takes the colour set just above and fills the row's width less glyphInsetX on
        // each side, never going below zero.
        drawRowGlyph (g, { glyphInsetX, y + glyphInsetY, juce::jmax (width - 2.0f * glyphInsetX, 0.0f), glyphHeight }, i);
    }
}
