// The page's painted header and footer items: their hit areas, hover, what each click does to the real
// parameters (each write one complete host gesture), the footer menu and the drawing of each state.

#include "EditorTestSupport.h"
#include "support/ComponentImages.h"
#include "support/GestureRecorder.h"
#include "support/MouseDriver.h"

#include <gtest/gtest.h>

using namespace zevratest;

namespace
{
using Hover = ZevraAudioProcessorEditor::HeaderHover;
using Editor = ZevraAudioProcessorEditor;

// `area` is in design units. `hovered` picks out the flag in a hover state that belongs to this
// item.
struct Item
{
    juce::String name;
    juce::Rectangle<int> area;
    std::function<bool (const Hover&)> hovered;
};

// The list holds fourteen items: five single items, four effect toggles (0 to 3) and five octave
// buttons (−2 to 2).
std::vector<Item> pageItems()
{
    std::vector<Item> items {
        { "save", Editor::getSaveButtonArea(), [] (const Hover& h) { return h.save; } },
        { "voice mode", Editor::getVoiceModeArea(), [] (const Hover& h) { return h.mono; } },
        { "legato", Editor::getLegatoArea(), [] (const Hover& h) { return h.legato; } },
        { "info", Editor::getInfoButtonArea(), [] (const Hover& h) { return h.info; } },
        { "menu", Editor::getMenuButtonArea(), [] (const Hover& h) { return h.menu; } },
    };

    for (int i = 0; i < 4; ++i)
        items.push_back ({ "effect " + juce::String (i), Editor::getEffectToggleArea (i), [i] (const Hover& h) { return h.effect == i; } });

    for (int k = -2; k <= 2; ++k)
        items.push_back ({ "octave " + juce::String (k), Editor::getOctaveButtonArea (k), [k] (const Hover& h) { return h.octave == k; } });

    return items;
}

// The number of items a hover state names.
int itemsHovered (const Hover& h)
{
    // An octave value of −99 and an effect value of −1 mean nothing is hovered in that group. Each
    // other flag adds 1, so a result above 1 would mean overlapping areas.
    return (h.save ? 1 : 0) + (h.info ? 1 : 0) + (h.menu ? 1 : 0) + (h.mono ? 1 : 0) + (h.legato ? 1 : 0)
         + (h.octave != -99 ? 1 : 0) + (h.effect != -1 ? 1 : 0);
}

juce::Point<float> centreOf (juce::Rectangle<int> area) { return area.toFloat().getCentre(); }

// The window with a mouse on it and a record of every gesture and write it sends.
struct ClickedEditor : OpenEditor
{
    MouseDriver mouse { *editor };
    GestureRecorder recorder { *processor };

    // The design-unit centre goes to the mouse unchanged, while the scale test below multiplies by
    // the scale factor. This therefore matches the page only while that factor is 1.
    void click (juce::Rectangle<int> area) { mouse.click (centreOf (area)); }
};
} // namespace

TEST (EditorPage, HitAreasTakeTheirLeftAndTopEdgesButNotTheRightAndBottom)
{
    // Every area is half-open. For save (489, 20, 50, 22), (489, 20) and (538, 20) are inside,
    // while (539, 21) and (490, 42) are outside.
    const std::vector<Item> items = pageItems();

    // The page's areas, in design units.
    EXPECT_EQ (Editor::getSaveButtonArea(), juce::Rectangle<int> (489, 20, 50, 22));
    EXPECT_EQ (Editor::getEffectToggleArea (0), juce::Rectangle<int> (55, 628, 90, 18));
    EXPECT_EQ (Editor::getEffectToggleArea (3), juce::Rectangle<int> (514, 628, 90, 18));
    EXPECT_EQ (Editor::getOctaveButtonArea (-2), juce::Rectangle<int> (214, 723, 24, 16));
    EXPECT_EQ (Editor::getOctaveButtonArea (2), juce::Rectangle<int> (318, 723, 24, 16));
    EXPECT_EQ (Editor::getVoiceModeArea(), juce::Rectangle<int> (360, 721, 120, 20));
    EXPECT_EQ (Editor::getLegatoArea(), juce::Rectangle<int> (480, 721, 60, 20));
    EXPECT_EQ (Editor::getInfoButtonArea(), juce::Rectangle<int> (594, 721, 20, 20));
    EXPECT_EQ (Editor::getMenuButtonArea(), juce::Rectangle<int> (618, 721, 20, 20));

    OpenEditor w;
    MouseDriver mouse (*w.editor);

    for (const auto& item : items)
    {
        const auto a = item.area;
        // Each probe sits on or beside one edge and one pixel off any corner, so it tests that
        // edge alone.
        const struct { const char* where; juce::Point<int> p; bool inside; } points[] {
            { "top left", a.getTopLeft(), true },
            { "left edge", { a.getX(), a.getBottom() - 1 }, true },
            { "top edge", { a.getRight() - 1, a.getY() }, true },
            { "right edge", { a.getRight(), a.getY() + 1 }, false },
            { "bottom edge", { a.getX() + 1, a.getBottom() }, false },
            { "left of it", { a.getX() - 1, a.getY() + 1 }, false },
            { "above it", { a.getX() + 1, a.getY() - 1 }, false },
        };

        for (const auto& point : points)
        {
            mouse.move (point.p.toFloat());
            const auto hover = w.editor->getHeaderHover();
            EXPECT_EQ (item.hovered (hover), point.inside) << item.name << " " << point.where;
            // The areas do not overlap.
            EXPECT_LE (itemsHovered (hover), 1) << item.name << " " << point.where;
        }
    }

    // Leaving the page clears every hover.
    mouse.move (centreOf (Editor::getInfoButtonArea()));
    EXPECT_TRUE (w.editor->getHeaderHover().info);
    // Moving off the window must reset every field to the default `Hover`, the same state
    // `itemsHovered` counts as zero.
    mouse.exit();
    EXPECT_EQ (w.editor->getHeaderHover(), Hover());
}

TEST (EditorPage, ItemsAreFoundAtEveryWindowScale)
{
    for (const float scale : { 0.8f, 1.1f, 1.25f })
    {
        // A fresh processor and editor are built for each scale, with `uiScale` set before the
        // editor is constructed.
        ZevraAudioProcessor processor;
        processor.uiScale = scale;
        ZevraAudioProcessorEditor editor (processor);
        MouseDriver mouse (editor);

        for (const auto& item : pageItems())
        {
            // The design centre is multiplied by the editor's scale factor. With a factor of 1.25,
            // the save centre (514, 31) lands at (642.5, 38.75).
            mouse.move (centreOf (item.area) * editor.getScaleFactor());
            EXPECT_TRUE (item.hovered (editor.getHeaderHover())) << item.name << " at " << scale;
        }
    }
}

TEST (EditorPage, EffectTogglesSwitchTheirBypassInOneGesturePerClick)
{
    OpenEditor w;
    MouseDriver mouse (*w.editor);

    for (int i = 0; i < 4; ++i)
    {
        // The bypass parameter comes from the editor's own toggle table, so the test follows the
        // table's order.
        const auto* id = Editor::kEffectToggles[(size_t) i].bypassParameterID;
        const auto wasOn = w.editor->isEffectOn (i);
        // An effect counts as on while its bypass is normalised to 0.5 or below.
        EXPECT_EQ (wasOn, w.normalised (id) <= 0.5f);

        // A new recorder for each effect counts only that effect's two clicks.
        GestureRecorder recorder (*w.processor);
        mouse.click (centreOf (Editor::getEffectToggleArea (i)));
        EXPECT_EQ (w.editor->isEffectOn (i), ! wasOn) << id;
        // Switching off writes a bypass of 1, and switching on writes 0.
        EXPECT_FLOAT_EQ (w.normalised (id), wasOn ? 1.0f : 0.0f) << id;

        mouse.click (centreOf (Editor::getEffectToggleArea (i)));
        EXPECT_EQ (w.editor->isEffectOn (i), wasOn) << id;

        // Each click is one gesture carrying exactly one write, so the two clicks give two
        // gestures and two writes.
        EXPECT_EQ (recorder.gestures (id), 2) << id;
        EXPECT_EQ (recorder.writes(), 2) << id;
        EXPECT_TRUE (recorder.isBalanced()) << recorder.problems();
    }

    // The delay starts bypassed.
    EXPECT_FALSE (w.editor->isEffectOn (2));
    // Each pair of clicks restores its effect, so these are still the starting states of index 2
    // and index 0.
    EXPECT_TRUE (w.editor->isEffectOn (0));
}

TEST (EditorPage, OctaveButtonsSetTheTransposition)
{
    ClickedEditor w;

    // The repeated 1 shows that clicking the current octave still writes: six clicks give six
    // gestures and six writes.
    for (const int k : { 2, -2, -1, 0, 1, 1 })
    {
        w.click (Editor::getOctaveButtonArea (k));
        // The normalised value maps −2…2 onto 0…1 in steps of 0.25. For example, k = −1 gives
        // 0.25.
        EXPECT_FLOAT_EQ (w.normalised ("octaveTranspose"), (float) (k + 2) * 0.25f) << k;
        EXPECT_EQ (juce::roundToInt (w.raw ("octaveTranspose")), k);
    }

    EXPECT_EQ (w.recorder.gestures ("octaveTranspose"), 6);
    EXPECT_EQ (w.recorder.writes(), 6);
    EXPECT_TRUE (w.recorder.isBalanced()) << w.recorder.problems();
}

TEST (EditorPage, VoiceModeAndLegatoSwitchOnlyWhereTheyMeanSomething)
{
    ClickedEditor w;
    const auto legato = Editor::getLegatoArea();
    const auto voiceMode = Editor::getVoiceModeArea();

    // Polyphonic: legato clicks change nothing.
    ASSERT_FALSE (w.normalised ("monoMode") > 0.5f);
    // While polyphonic, the legato click writes nothing at all.
    w.click (legato);
    EXPECT_EQ (w.recorder.writes(), 0);
    EXPECT_FLOAT_EQ (w.normalised ("legato"), 0.0f);

    w.click (voiceMode);
    EXPECT_FLOAT_EQ (w.normalised ("monoMode"), 1.0f);

    w.click (legato);
    EXPECT_FLOAT_EQ (w.normalised ("legato"), 1.0f);
    w.click (legato);
    EXPECT_FLOAT_EQ (w.normalised ("legato"), 0.0f);
    // Legato goes 1, 0, 1 over these three clicks and stays at 1 into polyphonic mode.
    w.click (legato);

    w.click (voiceMode);
    EXPECT_FLOAT_EQ (w.normalised ("monoMode"), 0.0f);
    // Back in polyphonic mode the legato switch keeps its value and ignores clicks.
    w.click (legato);
    EXPECT_FLOAT_EQ (w.normalised ("legato"), 1.0f);

    // Two voice-mode clicks plus three legato clicks in mono make five writes. The two polyphonic
    // legato clicks add none.
    EXPECT_EQ (w.recorder.gestures ("monoMode"), 2);
    EXPECT_EQ (w.recorder.gestures ("legato"), 3);
    EXPECT_EQ (w.recorder.writes(), 5);
    EXPECT_TRUE (w.recorder.isBalanced()) << w.recorder.problems();
}

TEST (EditorPage, InfoButtonTogglesInfoModeWithoutTouchingParameters)
{
    ClickedEditor w;

    EXPECT_FALSE (w.editor->isInfoModeOn());
    w.click (Editor::getInfoButtonArea());
    EXPECT_TRUE (w.editor->isInfoModeOn());
    w.click (Editor::getInfoButtonArea());
    EXPECT_FALSE (w.editor->isInfoModeOn());
    // No events of any kind are recorded, not only no writes.
    EXPECT_EQ (w.recorder.events().size(), 0u);
}

TEST (EditorPage, AnOpenPopupTakesTheClickAndOnlyCloses)
{
    OpenEditor w;
    MouseDriver mouse (*w.editor);
    auto& popup = w.popup();

    // Each entry reports whether the click on the matching area in `areas` took effect. The states
    // are chosen so that each is false before its second click.
    const std::function<bool()> clicks[] {
        [&] { return w.normalised ("distBypass") > 0.5f; },
        [&] { return w.normalised ("monoMode") > 0.5f; },
        [&] { return w.editor->isInfoModeOn(); },
        [&] { return juce::roundToInt (w.raw ("octaveTranspose")) == 2; },
        [&] { return w.editor->getSaveOverlay().isVisible(); },
    };
    const juce::Rectangle<int> areas[] {
        Editor::getEffectToggleArea (0), Editor::getVoiceModeArea(), Editor::getInfoButtonArea(), Editor::getOctaveButtonArea (2),
        Editor::getSaveButtonArea(),
    };

    for (size_t i = 0; i < std::size (areas); ++i)
    {
        GestureRecorder recorder (*w.processor);
        // The first click closes the popup, so it is reopened at the start of every pass.
        popup.showFor ("Ratio", "lfoToRatio", "ratio_lfoMult", "modToRatio", { 330, 300 });
        ASSERT_TRUE (popup.isVisible());

        mouse.click (centreOf (areas[i]));
        EXPECT_FALSE (popup.isVisible()) << i;
        EXPECT_FALSE (clicks[i]()) << i;
        // The click that closes the popup must write nothing, even though it lands on an item.
        EXPECT_EQ (recorder.writes(), 0) << i;

        // The second click acts.
        mouse.click (centreOf (areas[i]));
        EXPECT_TRUE (clicks[i]()) << i;
        EXPECT_TRUE (recorder.isBalanced()) << recorder.problems();
    }

    // A click on the page away from every item closes it too.
    w.editor->getSaveOverlay().hide();
    popup.showFor ("Dist Amt", "distAmount_lfoDepth", "distAmount_lfoMult", {}, { 330, 300 });
    // A `y` of 600 lies above the effect toggles (628) and below the header items, so this point
    // is on no item.
    mouse.click ({ 330.0f, 600.0f });
    EXPECT_FALSE (popup.isVisible());
}

TEST (EditorPage, SaveOffersTheCurrentPresetNameOrADefault)
{
    OpenEditor w;
    auto& presets = *w.processor->presetManager;

    presets.loadPreset (5);
    EXPECT_EQ (w.editor->getNameForSaving(), presets.getPresetName (5));

    // Both an index of −1 and an index one past the end are out of range, and both fall back to
    // the default name.
    presets.currentIndex = -1;
    EXPECT_EQ (w.editor->getNameForSaving(), "My Preset");

    presets.currentIndex = presets.getNumPresets();
    EXPECT_EQ (w.editor->getNameForSaving(), "My Preset");

    // A preset with an empty name is inserted, and the loop selects its index wherever sorting
    // placed it. An empty name also falls back to the default.
    presets.insertSorted ({ "", "User", "User", {}, {} });
    for (int i = 0; i < presets.getNumPresets(); ++i)
        if (presets.getPresetName (i).isEmpty())
            presets.currentIndex = i;
    ASSERT_TRUE (presets.getPresetName (presets.getCurrentIndex()).isEmpty());
    EXPECT_EQ (w.editor->getNameForSaving(), "My Preset");
}

TEST (EditorPage, TheFooterMenuOffersSupportAndOpensTheConstantAddress)
{
    OpenEditor w;

    auto menu = w.editor->createFooterMenu();
    juce::StringArray texts;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        texts.add (item.text);
        EXPECT_EQ (item.itemID, Editor::kSupportMenuItem);
        EXPECT_TRUE (item.isEnabled);
        EXPECT_FALSE (item.isTicked);
    }
    // The menu must hold exactly one item, "Support", enabled and unticked.
    EXPECT_EQ (texts, juce::StringArray ("Support"));

    juce::StringArray launched;
    // For the test's scope, the launcher is swapped for one that only records addresses, so
    // nothing is actually opened.
    const juce::ScopedValueSetter<Editor::UrlLauncher> launcher (Editor::urlLauncher(), [&] (const juce::String& a) { launched.add (a); });

    // A result of 0 is what a `PopupMenu` returns when dismissed, and it must launch nothing.
    w.editor->handleMenuResult (0);
    EXPECT_TRUE (launched.isEmpty());

    w.editor->handleMenuResult (Editor::kSupportMenuItem);
    ASSERT_EQ (launched.size(), 1);
    EXPECT_EQ (launched[0], Editor::kSupportPageAddress);
    EXPECT_TRUE (launched[0].startsWith ("https://"));
    EXPECT_TRUE (juce::URL::isProbablyAWebsiteURL (launched[0]));
    // Nothing in it the shell would read as anything but a word.
    EXPECT_TRUE (launched[0].containsOnly ("abcdefghijklmnopqrstuvwxyz0123456789:/.-"));
}

TEST (EditorPage, DrawsEachSwitchState)
{
    OpenEditor w;
    const auto gold = asStored (juce::Colour (0xffd4a44a));
    const auto teal = asStored (juce::Colour (0xff5ec4b0));

    // The voice switch's thumb: left and gold in mono, right and teal in poly.
    auto image = renderComponent (*w.editor);
    // Both probe points lie inside the voice-mode area. A tight tolerance (8) is used for a match
    // and a loose one (40) for a clear mismatch.
    EXPECT_TRUE (isNear (pixelAt (image, 421.0f, 733.0f), teal, 8));
    EXPECT_FALSE (isNear (pixelAt (image, 405.0f, 733.0f), gold, 40));

    w.setRaw ("monoMode", 1.0f);
    image = renderComponent (*w.editor);
    EXPECT_TRUE (isNear (pixelAt (image, 405.0f, 733.0f), gold, 8));
    EXPECT_FALSE (isNear (pixelAt (image, 421.0f, 733.0f), teal, 40));

    // The current octave's label is gold, the others are not.
    const auto goldPixelsIn = [&] (juce::Rectangle<int> area)
    {
        const auto shot = renderComponent (*w.editor);
        const auto all = area.getWidth() * area.getHeight();
        // The count of pixels close to gold is the area's pixel total minus those unlike gold.
        return all - countPixelsUnlike (shot, area, gold, 40);
    };

    for (const int k : { -2, 0, 2 })
    {
        // At each octave setting, only that octave's button may contain gold pixels.
        w.setRaw ("octaveTranspose", (float) k);
        for (int other = -2; other <= 2; ++other)
            EXPECT_EQ (goldPixelsIn (Editor::getOctaveButtonArea (other)) > 0, other == k) << k << " " << other;
    }

    // Legato lights only in mono.
    w.setRaw ("legato", 1.0f);
    EXPECT_GT (goldPixelsIn (Editor::getLegatoArea()), 0);
    w.setRaw ("monoMode", 0.0f);
    EXPECT_EQ (goldPixelsIn (Editor::getLegatoArea()), 0);

    // Info mode turns its button lavender.
    const auto lavender = asStored (juce::Colour (0xff9088b0));
    const auto lavenderPixels = [&]
    {
        const auto shot = renderComponent (*w.editor);
        const auto area = Editor::getInfoButtonArea();
        // This counts pixels near lavender, with a tolerance of 30, inside the info button.
        return area.getWidth() * area.getHeight() - countPixelsUnlike (shot, area, lavender, 30);
    };
    EXPECT_EQ (lavenderPixels(), 0);
    MouseDriver (*w.editor).click (centreOf (Editor::getInfoButtonArea()));
    EXPECT_GT (lavenderPixels(), 0);
}

TEST (EditorPage, ThePageFillsTheWindowAtEverySizeAndPixelScale)
{
    OpenEditor w;

    struct Case
    {
        int width, height;
        float pixelScale; // a host's or a screen's scale on top of the window's
    };

    // One window through several sizes: the page is redrawn for each, never an earlier size's.
    for (const auto& c : { Case { 660, 750, 1.0f }, Case { 825, 938, 1.0f }, Case { 528, 600, 1.0f }, Case { 660, 750, 2.0f },
                           Case { 726, 825, 1.0f } })
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height) + " at " + juce::String (c.pixelScale));
        w.editor->setSize (c.width, c.height);
        const auto image = renderComponent (*w.editor, c.pixelScale);
        // The rendered width includes the pixel scale. For example, 660 at a scale of 2 gives
        // 1320.
        ASSERT_EQ (image.getWidth(), juce::roundToInt ((float) c.width * c.pixelScale));

        // The page covers the whole window, up to its edges.
        const auto w1 = (float) c.width, h1 = (float) c.height;
        // Points just inside each corner and at the centre must be fully opaque, meaning the page
        // covered them.
        for (const auto& p : { juce::Point<float> (1.0f, 1.0f), juce::Point<float> (w1 - 2.0f, 1.0f), juce::Point<float> (1.0f, h1 - 2.0f),
                               juce::Point<float> (w1 - 30.0f, h1 - 2.0f), juce::Point<float> (w1 - 2.0f, h1 - 30.0f),
                               juce::Point<float> (w1 / 2.0f, h1 / 2.0f) })
            EXPECT_EQ (pixelAt (image, p.x, p.y, c.pixelScale).getAlpha(), 255) << p.toString();

        // The header rule lies where the window's scale puts it.
        const auto s = w.editor->getScaleFactor();
        // The pixel at design `y` 56.5 must differ from the one at 54, with both scaled, which
        // places the header rule where the scale factor puts it.
        EXPECT_NE (pixelAt (image, 330.0f * s, 56.5f * s, c.pixelScale), pixelAt (image, 330.0f * s, 54.0f * s, c.pixelScale));
    }
}

TEST (EditorPage, ThePageCoversEveryWholeRowAndBlendsOnlyAPartialLastRow)
{
    OpenEditor w;

    // The window over a black and over a white backdrop: wherever the page covers a pixel whole, the backdrop
    // cannot show; a page ending between two pixels lets it show through its last row only.
    const auto over = [&] (juce::Colour backdrop)
    {
        // The image starts cleared, is filled with the backdrop, and the editor paints over it
        // ignoring its own alpha level.
        juce::Image image (juce::Image::ARGB, w.editor->getWidth(), w.editor->getHeight(), true);
        juce::Graphics g (image);
        g.fillAll (backdrop);
        w.editor->paintEntireComponent (g, true);
        return image;
    };

    for (const auto& size : { juce::Point<int> (660, 750), juce::Point<int> (825, 938), juce::Point<int> (528, 600), juce::Point<int> (726, 825) })
    {
        w.editor->setSize (size.x, size.y);
        const auto onBlack = over (juce::Colours::black), onWhite = over (juce::Colours::white);
        // The page is 750 design units tall. With a factor of 1.25 it is 937.5 pixels, so row 937
        // is only half covered.
        const auto pageHeight = 750.0f * w.editor->getScaleFactor();

        for (int y = 0; y < size.y; ++y)
        {
            // The constellation moves with the clock between the two drawings.
            const auto designY = (float) y / w.editor->getScaleFactor();
            // Rows at design heights 100 to 365 are skipped because the moving constellation makes
            // the two renders differ there.
            if (designY > 100.0f && designY < 365.0f)
                continue;

            int showing = 0, drawn = 0;
            for (int x = 0; x < size.x; ++x)
            {
                // `showing` counts pixels where the backdrop changes the result. `drawn` counts
                // pixels that differ from bare black.
                showing += onBlack.getPixelAt (x, y) != onWhite.getPixelAt (x, y) ? 1 : 0;
                drawn += onBlack.getPixelAt (x, y) != juce::Colour (juce::Colours::black) ? 1 : 0;
            }

            EXPECT_GT (drawn, size.x / 2) << "row " << y << " of " << size.toString();

            // A row counts as whole if it ends at or above the page's bottom. At 726 × 825, if the
            // factor is 1.1 the page ends exactly at 825, so no row is partial.
            if ((float) y + 1.0f <= pageHeight)
                EXPECT_EQ (showing, 0) << "row " << y << " of " << size.toString();
            else
                EXPECT_GT (showing, size.x / 2) << "the partial row " << y << " of " << size.toString();
        }
    }
}
