/*
 * Draws the tag colour list as a column of fixed-height rows and turns pointer events into a
 * hovered row and a chosen row. The hovered index is its only state: mouseMove and mouseExit set
 * it through the shared popup row helpers, paint reads it to shade that row and brighten its text,
 * and mouseDown passes the row under the pointer to onSelect.
 */
#include "ui/browser/TagColorPopup.h"

#include "ui/popups/PopupHelpers.h"
#include "ui/popups/PopupRows.h"
#include "ui/browser/TagColours.h"
#include "ui/look/PanelFills.h"
#include "ui/look/ZevraColours.h"
#include "ui/look/ZevraFonts.h"

ZevraPresetBrowser::TagColorPopup::TagColorPopup()
{
    // The popup takes clicks itself; any child components it had would get none.
    setInterceptsMouseClicks (true, false);
}

ZevraPresetBrowser::TagColorPopup::~TagColorPopup() = default;

void ZevraPresetBrowser::TagColorPopup::mouseMove (const juce::MouseEvent& e)
{
    setHoveredRow (*this, hovered, popupRowAt (e.position.y, kRowHeight, kNumTagColours));
}

void ZevraPresetBrowser::TagColorPopup::mouseExit (const juce::MouseEvent&)
{
    setHoveredRow (*this, hovered, -1);
}

void ZevraPresetBrowser::TagColorPopup::mouseDown (const juce::MouseEvent& e)
{
    // Only a non-negative row reaches onSelect, so a click between or below the rows does nothing.
    const auto row = popupRowAt (e.position.y, kRowHeight, kNumTagColours);

    // The answer may delete this popup: nothing of it is touched afterwards.
    if (row >= 0)
        invokePopupCallback (onSelect, row);
}

void ZevraPresetBrowser::TagColorPopup::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    drawOutlinedPanel (g, bounds, 8.0f, kOutline);

    g.setFont (getSansFont (11.0f));

    for (int i = 0; i < kNumTagColours; ++i)
    {
        // Each row starts kRowHeight below the previous one; row 2, for example, starts 52 px
        // below kPopupRowsTop.
        const auto y = kPopupRowsTop + kRowHeight * i;
        const auto yF = (float) y;

        if (i == hovered)
        {
            g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x0f));
            g.fillRoundedRectangle (4.0f, yF + 1.0f, juce::jmax (0.0f, bounds.getWidth() - 8.0f), 24.0f, 4.0f);
        }

        // Row 0 is "None", drawn as a hollow ring where the others get a filled dot in their
        // colour.
        if (i >= 1)
        {
            g.setColour (kTagColours[i]);
            g.fillEllipse (12.0f, yF + 9.0f, 8.0f, 8.0f);
        }
        else
        {
            g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x33));
            g.drawEllipse (12.0f, yF + 9.0f, 8.0f, 8.0f, 1.0f);
        }

        g.setColour (i == hovered ? kText : kTextDim);
        // Text starts at x 28, clear of the 8 px dot at x 12 to 20, and stops 6 px before the
        // right edge.
        g.drawText (kTagNames[i], juce::Rectangle<int> (28, y, getWidth() - 34, kRowHeight), juce::Justification::centredLeft, true);
    }
}
