// The save overlay: its geometry, Return and Escape only without modifiers (also when typed in the name field),
// the trimmed name, an empty name, the veil and the box, the buttons' hover, and a save that fails and keeps
// the dialog open with the name and a line saying so.

#include "support/ComponentImages.h"
#include "support/MessagePump.h"
#include "support/MouseDriver.h"
#include "ui/popups/SavePresetOverlay.h"
#include "ui/look/ZevraColours.h"

#include <gtest/gtest.h>

#include <functional>

using namespace zevratest;

namespace
{
// Fixture: a 660 by 750 page with a button under a hidden overlay that covers the whole page,
// recording each name passed to onSave and counting onCancel calls.
struct OverlayPage
{
    juce::Component page;
    juce::TextButton underneath { "under" }; // a page control the overlay covers
    SavePresetOverlay overlay;
    // Declared after page, so page is already constructed when the driver gets it, since members
    // are initialised in declaration order.
    MouseDriver mouse { page };

    juce::StringArray saved;
    int cancels = 0;
    // Returned by onSave, so a test can make a save fail by setting it to false before the save
    // runs.
    bool saveSucceeds = true;

    OverlayPage()
    {
        page.setSize (660, 750);
        page.addAndMakeVisible (underneath);
        underneath.setBounds (200, 300, 260, 160);
        // Added hidden, so the first test can check the overlay is not visible before show.
        page.addChildComponent (overlay);
        // Covering the whole page is what makes componentAt return the overlay at any point, veil
        // or box.
        overlay.setBounds (0, 0, 660, 750);
        // The lambda's return value reports whether the save worked; on false the overlay stays
        // open and marks the failure.
        overlay.onSave = [this] (const juce::String& name) { saved.add (name); return saveSucceeds; };
        overlay.onCancel = [this] { ++cancels; };
    }

    // Delivers a key as the window does: to the focused component first, then up its parents until one uses it.
    void key (juce::Component& focused, const juce::KeyPress& press)
    {
        // The walk ends at the first component that returns true, or past the page, whose parent
        // is null.
        for (auto* target = &focused; target != nullptr; target = target->getParentComponent())
            if (target->keyPressed (press))
                return;
    }

    void typeIntoField (const juce::String& text)
    {
        // Each character goes in as a key with code 0 and the character as its text, as typed text
        // arrives.
        for (auto c : text)
            overlay.nameEditor.keyPressed (juce::KeyPress (0, {}, c));

        pumpMessages(); // the field reports its changes asynchronously
    }
};

// Neither key has a modifier; the modified forms are built in the cases below.
const juce::KeyPress returnKey (juce::KeyPress::returnKey);
const juce::KeyPress escapeKey (juce::KeyPress::escapeKey);
} // namespace

TEST (SavePresetOverlay, CentresItsBoxButtonsAndFieldOnThePage)
{
    OverlayPage p;
    EXPECT_FALSE (p.overlay.isVisible());

    p.overlay.show ("My Preset");
    EXPECT_TRUE (p.overlay.isVisible());
    EXPECT_TRUE (p.overlay.nameEditor.isVisible());
    EXPECT_EQ (p.overlay.nameEditor.getText(), "My Preset");
    // "My Preset" has 9 characters, so 0 to 9 selects all of it.
    EXPECT_EQ (p.overlay.nameEditor.getHighlightedRegion(), juce::Range<int> (0, 9)) << "the name is selected";
    EXPECT_EQ (p.page.getIndexOfChildComponent (&p.overlay), p.page.getNumChildComponents() - 1) << "in front";

    // The 280 by 160 box is centred: (660 - 280) / 2 = 190 and (750 - 160) / 2 = 295. The buttons'
    // top, 411, is the box bottom 455 minus 16 minus their height of 28. Save starts at 224 + 100
    // + 12 = 336, and the field is inset 20 from each side of the box.
    EXPECT_EQ (p.overlay.getBoxArea(), juce::Rectangle<float> (190, 295, 280, 160));
    EXPECT_EQ (p.overlay.getCancelButtonArea(), juce::Rectangle<float> (224, 411, 100, 28));
    EXPECT_EQ (p.overlay.getSaveButtonArea(), juce::Rectangle<float> (336, 411, 100, 28));
    EXPECT_EQ (p.overlay.nameEditor.getBounds(), juce::Rectangle<int> (210, 355, 240, 24));

    // It spans the page: presses anywhere reach it, never the control underneath.
    EXPECT_EQ (p.mouse.componentAt ({ 210.0f, 310.0f }), &p.overlay);
    // The point (10, 10) lies outside the box, on the veil.
    EXPECT_EQ (p.mouse.componentAt ({ 10.0f, 10.0f }), &p.overlay);
}

TEST (SavePresetOverlay, ReturnSavesAndEscapeCancelsOnlyWithoutShiftCtrlOrAlt)
{
    // fromField picks where the key starts: the name field, which hands unused keys up to the
    // overlay, or the overlay itself.
    struct Case { const char* name; juce::KeyPress key; bool fromField; int saves; int cancels; bool staysOpen; };
    const juce::ModifierKeys shift (juce::ModifierKeys::shiftModifier), ctrl (juce::ModifierKeys::ctrlModifier),
        alt (juce::ModifierKeys::altModifier);

    const Case cases[] {
        { "return", returnKey, false, 1, 0, false },
        { "escape", escapeKey, false, 0, 1, false },
        { "shift return", juce::KeyPress (juce::KeyPress::returnKey, shift, 0), false, 0, 0, true },
        { "ctrl return", juce::KeyPress (juce::KeyPress::returnKey, ctrl, 0), false, 0, 0, true },
        { "alt return", juce::KeyPress (juce::KeyPress::returnKey, alt, 0), false, 0, 0, true },
        { "shift escape", juce::KeyPress (juce::KeyPress::escapeKey, shift, 0), false, 0, 0, true },
        { "ctrl escape", juce::KeyPress (juce::KeyPress::escapeKey, ctrl, 0), false, 0, 0, true },
        { "other key", juce::KeyPress ('s'), false, 0, 0, true },
        { "return in the field", returnKey, true, 1, 0, false },
        { "escape in the field", escapeKey, true, 0, 1, false },
        { "shift return in the field", juce::KeyPress (juce::KeyPress::returnKey, shift, 0), true, 0, 0, true },
        { "alt escape in the field", juce::KeyPress (juce::KeyPress::escapeKey, alt, 0), true, 0, 0, true },
    };

    for (const auto& c : cases)
    {
        OverlayPage p;
        p.overlay.show ("Bass Line");
        // The cast is needed because the two branches are different types; with one cast to
        // Component&, the other converts to its base as well.
        p.key (c.fromField ? static_cast<juce::Component&> (p.overlay.nameEditor) : p.overlay, c.key);
        // Lets any posted messages run before the counts are read.
        pumpMessages();

        EXPECT_EQ (p.saved.size(), c.saves) << c.name;
        EXPECT_EQ (p.cancels, c.cancels) << c.name;
        EXPECT_EQ (p.overlay.isVisible(), c.staysOpen) << c.name;

        if (c.saves > 0)
        {
            EXPECT_EQ (p.saved[0], "Bass Line") << c.name;
        }
    }
}

TEST (SavePresetOverlay, SavesTheTrimmedNameAndAnEmptyNameClosesWithoutSaving)
{
    struct Case { const char* typed; const char* saved; };
    // Tab and newline count as spaces to trim. A name that trims to nothing closes the dialog
    // without calling onSave.
    const Case cases[] { { "  Warm Pad  ", "Warm Pad" }, { "\tLead\n", "Lead" }, { "Bell", "Bell" }, { "", nullptr }, { "    ", nullptr } };

    for (const auto& c : cases)
    {
        OverlayPage p;
        p.overlay.show ("My Preset");
        // setText replaces the field's contents outright, so what was selected before does not
        // matter.
        p.overlay.nameEditor.setText (c.typed);
        p.mouse.click (p.overlay.getSaveButtonArea().getCentre());

        EXPECT_FALSE (p.overlay.isVisible()) << c.typed;

        if (c.saved == nullptr)
        {
            // The quotes make an empty or blank name visible in the failure message.
            EXPECT_TRUE (p.saved.isEmpty()) << "'" << c.typed << "'";
        }
        else
        {
            EXPECT_EQ (p.saved, juce::StringArray (c.saved)) << c.typed;
        }
    }
}

TEST (SavePresetOverlay, TypingReplacesTheSelectedNameWhichTheSaveButtonThenSaves)
{
    OverlayPage p;
    p.overlay.show ("My Preset");
    // show left the whole name selected, so the first typed character replaces it.
    p.typeIntoField ("Glass Bells");
    EXPECT_EQ (p.overlay.nameEditor.getText(), "Glass Bells");

    p.mouse.click (p.overlay.getSaveButtonArea().getCentre());
    EXPECT_EQ (p.saved, juce::StringArray ("Glass Bells"));
}

TEST (SavePresetOverlay, TheVeilHidesWithoutCancellingTheBoxKeepsItOpenAndCancelCancels)
{
    struct Case { const char* where; juce::Point<float> point; bool open; int cancels; };
    // The box starts at x = 190, so 189 is on the veil. Cancel spans x 224 to 324 with its right
    // edge excluded: 324 is still in the box but not on the button, and (224, 411) is its top-left
    // corner, which counts.
    const Case cases[] {
        { "veil above the box", { 330.0f, 100.0f }, false, 0 },
        { "veil just left of the box", { 189.0f, 350.0f }, false, 0 },
        { "box heading", { 250.0f, 310.0f }, true, 0 },
        { "box between the buttons", { 330.0f, 425.0f }, true, 0 },
        { "box under the field", { 330.0f, 400.0f }, true, 0 },
        { "cancel", { 274.0f, 425.0f }, false, 1 },
        { "cancel's left edge", { 224.0f, 411.0f }, false, 1 },
        { "just right of cancel", { 324.0f, 425.0f }, true, 0 },
    };

    for (const auto& c : cases)
    {
        OverlayPage p;
        p.overlay.show ("My Preset");
        p.mouse.click (c.point);

        EXPECT_EQ (p.overlay.isVisible(), c.open) << c.where;
        EXPECT_EQ (p.cancels, c.cancels) << c.where;
        EXPECT_TRUE (p.saved.isEmpty()) << c.where;
    }
}

TEST (SavePresetOverlay, AFailedSaveKeepsTheDialogOpenWithTheNameAndSaysSoUntilTheNameChanges)
{
    OverlayPage p;
    p.saveSucceeds = false;
    // The spaces check two things: onSave gets the trimmed name, and the field keeps the text as
    // shown.
    p.overlay.show ("  Night Drive ");

    // Counts pixels in the failure line's area whose red exceeds blue by more than 40, taken here
    // as the line's ink.
    const auto failureInk = [&p]
    {
        const auto image = renderComponent (p.overlay);
        int red = 0;
        const auto line = p.overlay.getFailureLineArea().toNearestInt();
        for (int y = line.getY(); y < line.getBottom(); ++y)
            for (int x = line.getX(); x < line.getRight(); ++x)
                red += image.getPixelAt (x, y).getRed() > image.getPixelAt (x, y).getBlue() + 40 ? 1 : 0;
        return red;
    };

    EXPECT_EQ (failureInk(), 0);

    p.mouse.click (p.overlay.getSaveButtonArea().getCentre());
    EXPECT_EQ (p.saved, juce::StringArray ("Night Drive"));
    EXPECT_TRUE (p.overlay.isVisible());
    EXPECT_TRUE (p.overlay.nameEditor.isVisible());
    EXPECT_EQ (p.overlay.nameEditor.getText(), "  Night Drive ");
    EXPECT_TRUE (p.overlay.hasSaveFailed());
    // More than 20 such pixels once the save has failed.
    EXPECT_GT (failureInk(), 20);

    // Return tries again and fails again.
    p.key (p.overlay, returnKey);
    // The second try calls onSave again; it does not skip the save because the last one failed.
    EXPECT_EQ (p.saved.size(), 2);
    EXPECT_TRUE (p.overlay.isVisible());

    // A changed name clears the line; a save that works then closes the dialog.
    p.typeIntoField ("2");
    EXPECT_FALSE (p.overlay.hasSaveFailed());
    EXPECT_EQ (failureInk(), 0);

    p.saveSucceeds = true;
    p.key (p.overlay, returnKey);
    EXPECT_FALSE (p.overlay.isVisible());
    // Three onSave calls in all: two failed and one that worked.
    EXPECT_EQ (p.saved.size(), 3);

    // Showing it again starts without the line.
    p.saveSucceeds = false;
    // A failing saveAction just before show; after show, hasSaveFailed must be false whatever that
    // call left behind.
    p.overlay.saveAction();
    p.overlay.show ("Another");
    EXPECT_FALSE (p.overlay.hasSaveFailed());
}

TEST (SavePresetOverlay, ASaveThatTakesTheOverlayAwayIsNotTouchedAfterwards)
{
    juce::Component page;
    page.setSize (660, 750);
    auto overlay = std::make_unique<SavePresetOverlay>();
    page.addChildComponent (*overlay);
    overlay->setBounds (0, 0, 660, 750);
    int calls = 0;
    // onSave destroys the overlay and returns false, the path that would otherwise keep it open,
    // so saveAction must not use the overlay after onSave returns.
    overlay->onSave = [&] (const juce::String&) { ++calls; overlay.reset(); return false; };
    overlay->show ("Gone");
    overlay->saveAction();

    EXPECT_EQ (calls, 1);
    EXPECT_EQ (overlay, nullptr);
    // A destroyed component takes itself off its parent, so the page has no children left.
    EXPECT_EQ (page.getNumChildComponents(), 0);
}

TEST (SavePresetOverlay, ButtonsHighlightUnderTheMouseAndThePageShowsThroughADarkVeil)
{
    OverlayPage p;
    p.overlay.show ("My Preset");

    struct Case { juce::Point<float> point; int hovered; };
    // Save spans 336 to 436 and 411 to 439, cancel spans 224 to 324: 1 means save and 2 means
    // cancel. At 436 the point is just past save's right edge, and (435.9, 438.9) is just inside
    // its bottom-right corner.
    const Case cases[] { { { 386.0f, 425.0f }, 1 }, { { 274.0f, 425.0f }, 2 }, { { 330.0f, 425.0f }, 0 }, { { 436.0f, 425.0f }, 0 },
                         { { 435.9f, 438.9f }, 1 } };

    for (const auto& c : cases)
    {
        p.mouse.move (c.point);
        EXPECT_EQ (p.overlay.getHoveredButton(), c.hovered) << c.point.toString();
    }

    p.mouse.move ({ 386.0f, 425.0f });
    const auto hovered = renderComponent (p.overlay);
    p.mouse.move ({ 330.0f, 425.0f });
    const auto quiet = renderComponent (p.overlay);

    // The same pixel inside save, rendered with and without hover: without it, gold at 85% alpha
    // over the panel colour.
    EXPECT_TRUE (isNear (pixelAt (quiet, 340.0f, 415.0f), kPanel.overlaidWith (atAlpha (kGold, 0.85f)), 3));
    EXPECT_TRUE (isNear (pixelAt (hovered, 340.0f, 415.0f), juce::Colour (0xffdbb368), 3));
    EXPECT_TRUE (isNear (pixelAt (quiet, 10.0f, 10.0f), asStored (juce::Colour (0xf005030a)), 2)) << "veil";
    EXPECT_TRUE (isNear (pixelAt (quiet, 200.0f, 440.0f), juce::Colour (0xff1e162d), 2)) << "box";

    // Leaving the overlay clears the hover.
    p.mouse.exit();
    EXPECT_EQ (p.overlay.getHoveredButton(), 0);

    // Hiding also hides the field and resets the hover.
    p.overlay.hide();
    EXPECT_FALSE (p.overlay.nameEditor.isVisible());
    EXPECT_EQ (p.overlay.getHoveredButton(), 0);
}

TEST (SavePresetOverlay, ThePointingHandGoesWithTheButtonsHover)
{
    // (330, 367) is inside the name field, which spans 210 to 450 and 355 to 379.
    const juce::Point<float> saveButton { 386.0f, 425.0f }, cancelButton { 274.0f, 425.0f }, nameField { 330.0f, 367.0f };

    struct Path
    {
        const char* name;
        // How the pointer leaves a button after first hovering save.
        std::function<void (OverlayPage&)> leave;
    };

    const Path paths[] {
        { "off SAVE through the name field", [&] (OverlayPage& p) { p.mouse.move (saveButton); p.mouse.move (nameField); } },
        { "off CANCEL through the name field", [&] (OverlayPage& p) { p.mouse.move (cancelButton); p.mouse.move (nameField); } },
        { "SAVE, then opened again", [&] (OverlayPage& p) { p.mouse.move (saveButton); p.mouse.click (saveButton); p.overlay.show ("Again"); } },
        { "CANCEL, then opened again", [&] (OverlayPage& p) { p.mouse.move (cancelButton); p.mouse.click (cancelButton); p.overlay.show ("Again"); } },
    };

    for (const auto& path : paths)
    {
        OverlayPage p;
        p.overlay.show ("My Preset");
        p.mouse.move (saveButton);
        // ASSERT ends the test here, since the checks below mean nothing if the hand was never
        // shown.
        ASSERT_TRUE (p.overlay.getMouseCursor() == juce::MouseCursor::PointingHandCursor) << path.name;

        path.leave (p);
        EXPECT_EQ (p.overlay.getHoveredButton(), 0) << path.name;
        // The first two paths end over the field, a child component, not over the overlay. The
        // last two go through hide and show, which must drop both the hover and the hand.
        EXPECT_TRUE (p.overlay.getMouseCursor() == juce::MouseCursor::NormalCursor) << path.name;
    }
}
