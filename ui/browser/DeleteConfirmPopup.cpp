/*
 * Draws the delete question as a panel with the preset's name and two painted buttons, and turns a
 * click on either into the onConfirm or onCancel callback. resized places the button areas, mouse
 * moves track which button is hovered so the delete button can change colour, and mouseDown runs
 * the chosen callback.
 */
#include "ui/browser/DeleteConfirmPopup.h"

#include "ui/popups/PopupHelpers.h"
#include "ui/look/PanelFills.h"
#include "ui/look/ZevraColours.h"
#include "ui/look/ZevraFonts.h"

namespace
{
// Left and top edges inside, right and bottom edges outside.
bool inArea (juce::Rectangle<float> area, juce::Point<float> p)
{
    // Half-open, so a point on an edge shared by two areas falls in only one of them.
    return area.getX() <= p.x && p.x < area.getRight() && area.getY() <= p.y && p.y < area.getBottom();
}
} // namespace

ZevraPresetBrowser::DeleteConfirmPopup::DeleteConfirmPopup (juce::String nameOfPreset)
    : presetName (std::move (nameOfPreset))
{
    setInterceptsMouseClicks (true, true);
}

ZevraPresetBrowser::DeleteConfirmPopup::~DeleteConfirmPopup() = default;

void ZevraPresetBrowser::DeleteConfirmPopup::resized()
{
    // Known from the size, so a click before the first paint still finds the buttons.
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    // Two 90-unit buttons are centred with a 12-unit gap, 12 units above the bottom: at 240 by
    // 100, cancel spans x 24 to 114 and delete 126 to 216, both at y 60 to 88.
    cancelArea = { w / 2.0f - 96.0f, h - 40.0f, 90.0f, 28.0f };
    deleteArea = { w / 2.0f + 6.0f, h - 40.0f, 90.0f, 28.0f };
}

int ZevraPresetBrowser::DeleteConfirmPopup::buttonAt (juce::Point<float> p) const
{
    // Returns 0 for neither button, 1 for cancel and 2 for delete.
    return inArea (cancelArea, p) ? 1 : inArea (deleteArea, p) ? 2 : 0;
}

void ZevraPresetBrowser::DeleteConfirmPopup::mouseMove (const juce::MouseEvent& e)
{
    const auto button = buttonAt (e.position);

    // Repaints only when the hovered button changes, not on every move.
    if (button != hovered)
    {
        hovered = button;
        repaint();
    }
}

void ZevraPresetBrowser::DeleteConfirmPopup::mouseExit (const juce::MouseEvent&)
{
    if (hovered != 0)
    {
        hovered = 0;
        repaint();
    }
}

void ZevraPresetBrowser::DeleteConfirmPopup::mouseDown (const juce::MouseEvent& e)
{
    // The answer deletes this popup: nothing of it is touched afterwards.
    if (inArea (deleteArea, e.position))
        invokePopupCallback (onConfirm);
    else if (inArea (cancelArea, e.position))
        invokePopupCallback (onCancel);
}

void ZevraPresetBrowser::DeleteConfirmPopup::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    drawOutlinedPanel (g, bounds, 10.0f, kOutline);

    g.setColour (kText);
    g.setFont (getMonoFont (11.0f));
    // The question fills the top 40 units, and its width is kept from going negative on a narrow
    // popup.
    g.drawText ("Delete \"" + presetName + "\"?", juce::Rectangle<float> (16.0f, 0.0f, juce::jmax (0.0f, bounds.getWidth() - 32.0f), 40.0f),
                juce::Justification::centredLeft, true);

    g.setFont (getMonoFont (10.0f));
    g.setColour (juce::Colour (0x0fffffff));
    g.fillRoundedRectangle (cancelArea, 6.0f);
    g.setColour (kTextDim);
    g.drawText ("CANCEL", cancelArea, juce::Justification::centred, true);

    // Only the delete button reacts to hover.
    g.setColour (juce::Colour (hovered == 2 ? 0xffcb5e6d : 0xcce06878));
    g.fillRoundedRectangle (deleteArea, 6.0f);
    g.setColour (juce::Colours::white);
    g.drawText ("DELETE", deleteArea, juce::Justification::centred, true);
}
