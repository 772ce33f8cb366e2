#include "ui/popups/SavePresetOverlay.h"

#include "ui/controls/KeyboardFocus.h"
#include "ui/look/PanelFills.h"
#include "ui/look/ZevraColours.h"
#include "ui/look/ZevraFonts.h"

namespace
{
const juce::Colour kVeil { 0xf005030a };
const juce::Colour kFailure { 0xffe06878 };

bool hasModifier (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    return mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown();
}
} // namespace

SavePresetOverlay::SavePresetOverlay()
{
    setVisible (false);
    setInterceptsMouseClicks (true, true);
    setWantsKeyboardFocus (true);
    // The page's buttons lie under the veil: Tab must never hand them the keyboard, or Return would press them.
    setFocusContainerType (FocusContainerType::keyboardFocusContainer);

    nameEditor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x0affffff));
    nameEditor.setColour (juce::TextEditor::textColourId, kTextBright);
    nameEditor.setColour (juce::TextEditor::outlineColourId, kOutline);
    nameEditor.setColour (juce::TextEditor::focusedOutlineColourId, atAlpha (kGold, 0.4f));
    nameEditor.setColour (juce::CaretComponent::caretColourId, kGold);
    // The selection in the window's gold, as the menus highlight their items.
    nameEditor.setColour (juce::TextEditor::highlightColourId, juce::Colour (0x4cd4a44a));
    nameEditor.setColour (juce::TextEditor::highlightedTextColourId, kTextBright);
    nameEditor.setFont (getMonoFont (12.0f));
    nameEditor.setJustification (juce::Justification::centredLeft);
    nameEditor.setSelectAllWhenFocused (true);

    // Return and Escape typed in the field reach this overlay's own key handling, so they save and cancel
    // there too, under the same rule about modifier keys.
    nameEditor.setEscapeAndReturnKeysConsumed (false);

    // A failed save is reported until the name is changed.
    nameEditor.onTextChange = [this]
    {
        if (saveFailed)
        {
            saveFailed = false;
            repaint();
        }
    };

    addChildComponent (nameEditor);
}

SavePresetOverlay::~SavePresetOverlay() = default;

juce::Rectangle<float> SavePresetOverlay::getBoxArea() const
{
    return { (float) getWidth() / 2.0f - 140.0f, (float) getHeight() / 2.0f - 80.0f, 280.0f, 160.0f };
}

juce::Rectangle<float> SavePresetOverlay::getCancelButtonArea() const
{
    const auto box = getBoxArea();
    return { box.getX() + 34.0f, box.getY() + 116.0f, 100.0f, 28.0f };
}

juce::Rectangle<float> SavePresetOverlay::getSaveButtonArea() const
{
    const auto box = getBoxArea();
    return { box.getX() + 146.0f, box.getY() + 116.0f, 100.0f, 28.0f };
}

juce::Rectangle<float> SavePresetOverlay::getFailureLineArea() const
{
    const auto box = getBoxArea();
    return { box.getX() + 20.0f, box.getY() + 88.0f, 240.0f, 20.0f };
}

void SavePresetOverlay::resized()
{
    const auto box = getBoxArea();
    nameEditor.setBounds (juce::roundToInt (box.getX() + 20.0f), juce::roundToInt (box.getY() + 60.0f), 240, 24);

    // Also stored here, so that a click arriving before the first paint finds the buttons.
    cancelButtonArea = getCancelButtonArea();
    saveButtonArea = getSaveButtonArea();
}

void SavePresetOverlay::show (const juce::String& name)
{
    saveFailed = false;
    nameEditor.setText (name, false);
    nameEditor.applyFontToAllText (getMonoFont (12.0f));
    setVisible (true);
    toFront (false);
    nameEditor.setVisible (true);
    grabKeyboardFocusIfShowing (nameEditor);
    // All of the name selected, the caret after it, where typing goes on.
    nameEditor.setHighlightedRegion ({ 0, nameEditor.getTotalNumChars() });
    repaint();
}

void SavePresetOverlay::hide()
{
    // Hiding passes the keyboard to the page, which holds it as after a click on it: no preset button takes it.
    setVisible (false);
    nameEditor.setVisible (false);
    setHoveredButton (0);
    saveFailed = false;
}

void SavePresetOverlay::saveAction()
{
    const auto name = nameEditor.getText().trim();

    if (name.isNotEmpty() && onSave)
    {
        // The callback runs from a copy and may take this overlay away with the window.
        const auto save = onSave;
        const juce::Component::SafePointer<SavePresetOverlay> alive (this);
        const bool saved = save (name);

        if (alive == nullptr)
            return;

        if (! saved)
        {
            saveFailed = true;
            grabKeyboardFocusIfShowing (nameEditor);
            repaint();
            return;
        }
    }

    hide();
}

void SavePresetOverlay::cancelAction()
{
    if (onCancel)
    {
        const auto cancel = onCancel;
        const juce::Component::SafePointer<SavePresetOverlay> alive (this);
        cancel();

        if (alive == nullptr)
            return;
    }

    hide();
}

bool SavePresetOverlay::keyPressed (const juce::KeyPress& key)
{
    // Tab, with any modifier, keeps the keyboard in the dialog: the name field is all it has to offer.
    if (key.getKeyCode() == juce::KeyPress::tabKey)
    {
        if (! nameEditor.hasKeyboardFocus (false))
            grabKeyboardFocusIfShowing (nameEditor);

        return true;
    }

    if (hasModifier (key))
        return false;

    if (key.getKeyCode() == juce::KeyPress::returnKey)
    {
        saveAction();
        return true;
    }

    if (key.getKeyCode() == juce::KeyPress::escapeKey)
    {
        cancelAction();
        return true;
    }

    return false;
}

void SavePresetOverlay::mouseMove (const juce::MouseEvent& e)
{
    setHoveredButton (saveButtonArea.contains (e.position) ? 1 : cancelButtonArea.contains (e.position) ? 2 : 0);
}

void SavePresetOverlay::mouseExit (const juce::MouseEvent&)
{
    setHoveredButton (0);
}

void SavePresetOverlay::setHoveredButton (int button)
{
    if (button == hoveredButton)
        return;

    // The hand goes with the hover: the pointer may leave a button through the name field, or the overlay
    // may close under it, and the cursor stays with the overlay for when it shows again.
    hoveredButton = button;
    setMouseCursor (button != 0 ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
    repaint();
}

void SavePresetOverlay::mouseDown (const juce::MouseEvent& e)
{
    if (saveButtonArea.contains (e.position))
        saveAction();
    else if (cancelButtonArea.contains (e.position))
        cancelAction();
    else if (! getBoxArea().contains (e.position))
        hide();
}

void SavePresetOverlay::paint (juce::Graphics& g)
{
    const auto box = getBoxArea();

    g.setColour (kVeil);
    g.fillRect (getLocalBounds());

    drawOutlinedPanel (g, box, 12.0f, kTrack);

    g.setColour (kTextBright);
    g.setFont (getMonoFont (12.0f));
    g.drawText ("SAVE PRESET", juce::Rectangle<float> (box.getX() + 20.0f, box.getY() + 8.0f, 240.0f, 36.0f),
                juce::Justification::centredLeft, true);

    g.setColour (kTextDim);
    g.setFont (getMonoFont (9.0f));
    g.drawText ("NAME", juce::Rectangle<float> (box.getX() + 20.0f, box.getY() + 44.0f, 240.0f, 14.0f),
                juce::Justification::centredLeft, true);

    if (saveFailed)
    {
        g.setColour (kFailure);
        g.drawText (failureText, getFailureLineArea(), juce::Justification::centredLeft, true);
    }

    cancelButtonArea = getCancelButtonArea();
    saveButtonArea = getSaveButtonArea();

    const bool cancelHovered = hoveredButton == 2;
    g.setColour (juce::Colour (cancelHovered ? 0x1fffffffu : 0x0fffffffu));
    g.fillRoundedRectangle (cancelButtonArea, 6.0f);

    if (cancelHovered)
    {
        g.setColour (kTrack);
        g.drawRoundedRectangle (cancelButtonArea, 6.0f, 1.0f);
    }

    g.setFont (getMonoFont (10.0f));
    g.setColour (cancelHovered ? kText : kTextDim);
    g.drawText ("CANCEL", cancelButtonArea, juce::Justification::centred, true);

    const bool saveHovered = hoveredButton == 1;
    g.setColour (saveHovered ? kGold.brighter (0.2f) : atAlpha (kGold, 0.85f));
    g.fillRoundedRectangle (saveButtonArea, 6.0f);

    if (saveHovered)
    {
        g.setColour (juce::Colour (0x26ffffff));
        g.drawRoundedRectangle (saveButtonArea, 6.0f, 1.0f);
    }

    g.setColour (kBackgroundBottom);
    g.drawText ("SAVE", saveButtonArea, juce::Justification::centred, true);
}
