// The oscillator waveform selectors: the index they read and write, their list's rows and margins, where the
// list opens, one host gesture per choice, and a list that closes itself from inside its own click.

#include "support/ComponentImages.h"
#include "support/ControlPage.h"
#include "ui/displays/WaveformPopup.h"
#include "ui/displays/ZevraWaveformSelector.h"

#include <gtest/gtest.h>

using namespace zevratest;

namespace
{
using WaveformPopup = ZevraWaveformSelector::WaveformPopup;

struct SelectorPage : ControlPage
{
    ZevraWaveformSelector selector { apvts(), "osc1Waveform", "OSC 1" };

    explicit SelectorPage (juce::Rectangle<int> bounds = { 248, 79, 78, 14 }) { place (selector, bounds); }

    WaveformPopup* list() { return selector.getPopup(); }

    // A point of the open list, in its own units.
    juce::Point<float> inList (float x, float y) { return at (*list(), x, y); }
};
} // namespace

TEST (WaveformSelector, ReadsTheParameterAsAnIndexAndWritesEachIndexAsItsNormalisedValue)
{
    SelectorPage p;

    struct Case { float normalised; int index; };
    const Case reads[] { { 0.0f, 0 }, { 0.16f, 0 }, { 0.17f, 1 }, { 1.0f / 3.0f, 1 }, { 0.5f, 2 }, { 2.0f / 3.0f, 2 },
                         { 0.84f, 3 }, { 1.0f, 3 } };

    for (const auto& c : reads)
    {
        p.apvts().getParameter ("osc1Waveform")->setValueNotifyingHost (c.normalised);
        EXPECT_EQ (p.selector.getWaveformIndex(), c.index) << c.normalised;
    }

    const float writes[] { 0.0f, 1.0f / 3.0f, 2.0f / 3.0f, 1.0f };

    for (int row = 0; row < 4; ++row)
    {
        p.gestures.clear();
        p.selector.openPopup();
        p.mouse.click (p.inList (40.0f, 6.0f + 36.0f * (float) row + 18.0f));

        EXPECT_NEAR (p.gestures.lastWrite ("osc1Waveform"), writes[row], 1.0e-6f) << row;
        EXPECT_EQ (p.selector.getWaveformIndex(), row);
        EXPECT_EQ (p.get ("osc1Waveform"), (float) row);
    }
}

TEST (WaveformSelector, ListRowsAreThirtySixUnitsWithSixUnitMarginsThatBelongToNoRow)
{
    struct Case { float y; int row; };
    const Case cases[] { { 0.0f, -1 }, { 5.0f, -1 }, { 5.9f, -1 }, { 6.0f, 0 }, { 41.9f, 0 }, { 42.0f, 1 }, { 78.0f, 2 },
                         { 114.0f, 3 }, { 149.9f, 3 }, { 150.0f, -1 }, { 155.0f, -1 } };

    for (const auto& c : cases)
    {
        SelectorPage p;
        p.set ("osc1Waveform", 2.0f);
        p.selector.openPopup();
        ASSERT_NE (p.list(), nullptr);
        EXPECT_EQ (p.list()->rowAt (c.y), c.row) << c.y;

        // Hover follows the row; a click on a margin neither writes nor closes the list.
        p.mouse.move (p.inList (40.0f, c.y));
        EXPECT_EQ (p.list()->hovered, c.row) << c.y;

        p.mouse.click (p.inList (40.0f, c.y));

        if (c.row < 0)
        {
            EXPECT_NE (p.list(), nullptr) << c.y;
            EXPECT_EQ (p.gestures.writes(), 0) << c.y;
        }
        else
        {
            EXPECT_EQ (p.list(), nullptr) << c.y;
            EXPECT_EQ (p.get ("osc1Waveform"), (float) c.row) << c.y;
        }
    }
}

TEST (WaveformSelector, ListOpensTwoUnitsBelowAtThreeQuartersOfTheSelectorAndStaysInsideThePage)
{
    struct Case { juce::Rectangle<int> selector; juce::Point<int> page; juce::Point<int> list; };
    const Case cases[] {
        { { 248, 79, 78, 14 }, { 660, 750 }, { 266, 95 } },   // OSC 1 on the page
        { { 334, 79, 78, 14 }, { 660, 750 }, { 352, 95 } },   // OSC 2
        { { 620, 79, 78, 14 }, { 660, 750 }, { 580, 95 } },   // would leave on the right
        { { 248, 700, 78, 14 }, { 660, 750 }, { 266, 594 } }, // would leave at the bottom
        { { -40, 79, 40, 14 }, { 660, 750 }, { 0, 95 } },     // would start left of the page
        { { 248, -30, 78, 14 }, { 660, 750 }, { 266, 0 } },   // would start above it
        { { 10, 10, 78, 14 }, { 400, 120 }, { 28, -36 } },    // a page lower than the list: its top is limited
    };

    for (const auto& c : cases)
    {
        SelectorPage p (c.selector);
        p.page.setSize (c.page.x, c.page.y);
        p.selector.openPopup();

        ASSERT_NE (p.list(), nullptr);
        EXPECT_EQ (p.list()->getBounds(), juce::Rectangle<int> (c.list.x, c.list.y, 80, 156)) << c.selector.toString();
        EXPECT_EQ (p.list()->getParentComponent(), &p.page);
        EXPECT_EQ (p.page.getIndexOfChildComponent (p.list()), p.page.getNumChildComponents() - 1) << "on top";
    }

    // With no parent there is nowhere to open the list.
    ControlPage page;
    ZevraWaveformSelector loose (page.apvts(), "osc1Waveform", "OSC 1");
    loose.setBounds (248, 79, 78, 14);
    loose.openPopup();
    EXPECT_EQ (loose.getPopup(), nullptr);
}

TEST (WaveformSelector, ClickingTheSelectorTogglesItsListAndTheListShowsTheCurrentWaveform)
{
    SelectorPage p;
    p.set ("osc1Waveform", 3.0f);
    const auto onSelector = p.at (p.selector, 60.0f, 7.0f);

    p.mouse.click (onSelector);
    ASSERT_NE (p.list(), nullptr);
    EXPECT_EQ (p.list()->selected, 3);
    EXPECT_EQ (p.list()->hovered, -1);

    // Clicking again closes it and changes nothing.
    p.mouse.forgetClicks();
    p.mouse.click (onSelector);
    EXPECT_EQ (p.list(), nullptr);
    EXPECT_EQ (p.page.getNumChildComponents(), 1);
    EXPECT_EQ (p.gestures.writes(), 0);
    EXPECT_EQ (p.get ("osc1Waveform"), 3.0f);
}

TEST (WaveformSelector, EveryChoiceIsOneCompleteGestureEvenWhenItRepeatsTheCurrentWaveform)
{
    SelectorPage p;
    ZevraWaveformSelector osc2 (p.apvts(), "osc2Waveform", "OSC 2");
    p.place (osc2, { 334, 79, 78, 14 });
    p.set ("osc1Waveform", 1.0f);

    // Both lists may be open at once; each writes only its own parameter.
    p.selector.openPopup();
    osc2.openPopup();
    p.mouse.click (p.inList (40.0f, 6.0f + 36.0f + 10.0f)); // row 1, the current waveform
    p.mouse.click (p.at (*osc2.getPopup(), 40.0f, 6.0f + 3 * 36.0f + 10.0f));

    EXPECT_EQ (p.gestures.problems(), "");
    EXPECT_EQ (p.gestures.gestures ("osc1Waveform"), 1);
    EXPECT_EQ (p.gestures.writes ("osc1Waveform"), 1);
    EXPECT_EQ (p.gestures.gestures ("osc2Waveform"), 1);
    EXPECT_EQ (p.get ("osc2Waveform"), 3.0f);
    EXPECT_EQ (p.list(), nullptr);
    EXPECT_EQ (osc2.getPopup(), nullptr);
}

TEST (WaveformSelector, AListClosedFromItsOwnClickIsGoneAndNothingOfItIsTouchedAfterwards)
{
    SelectorPage p;
    p.selector.openPopup();
    const juce::Component::SafePointer<juce::Component> list (p.list());

    // The click runs the list's callback, which deletes the list while its mouseDown is still on the stack;
    // an AddressSanitizer build reports any later touch of it.
    p.mouse.click (p.inList (40.0f, 80.0f));

    EXPECT_EQ (list.getComponent(), nullptr);
    EXPECT_EQ (p.selector.getPopup(), nullptr);
    EXPECT_EQ (p.page.getNumChildComponents(), 1);
    EXPECT_EQ (p.get ("osc1Waveform"), 2.0f);

    // Destroying a selector takes an open list off the page.
    {
        ZevraWaveformSelector temporary (p.apvts(), "osc2Waveform", "OSC 2");
        p.place (temporary, { 334, 79, 78, 14 });
        temporary.openPopup();
        EXPECT_EQ (p.page.getNumChildComponents(), 3);
    }
    EXPECT_EQ (p.page.getNumChildComponents(), 1);
}

TEST (WaveformSelector, AMissingParameterReadsAsSineAndAChoiceOnlyClosesTheList)
{
    ControlPage p;
    ZevraWaveformSelector selector (p.apvts(), "noSuchWaveform", "OSC 3");
    p.place (selector, { 248, 79, 78, 14 });

    EXPECT_EQ (selector.getWaveformIndex(), 0);
    selector.openPopup();
    ASSERT_NE (selector.getPopup(), nullptr);
    p.mouse.click (p.at (*selector.getPopup(), 40.0f, 100.0f));

    EXPECT_EQ (selector.getPopup(), nullptr);
    EXPECT_EQ (p.gestures.events().size(), 0u);
}

TEST (WaveformSelector, PaintsItsLabelOnTheLeftAndTheCurrentWaveformOnTheRightBrighterWhenHovered)
{
    SelectorPage p;

    const auto ink = [&p] (int waveform, bool hover)
    {
        p.set ("osc1Waveform", (float) waveform);
        if (hover)
            p.mouse.move (p.at (p.selector, 10.0f, 7.0f));
        else
            p.mouse.exit();

        const auto image = renderComponent (p.selector, 4.0f);
        const auto half = image.getWidth() / 2;
        return std::pair<juce::Image, int> (image, half);
    };

    const auto [quiet, half] = ink (0, false);
    EXPECT_GT (countPixelsUnlike (quiet, { 0, 0, half, quiet.getHeight() }, juce::Colours::transparentBlack), 40) << "label";
    EXPECT_GT (countPixelsUnlike (quiet, { half, 0, half, quiet.getHeight() }, juce::Colours::transparentBlack), 40) << "drawing";

    // Each waveform draws differently in the right half.
    for (int w = 1; w < 4; ++w)
    {
        const auto [other, ignored] = ink (w, false);
        int differing = 0;
        for (int y = 0; y < other.getHeight(); ++y)
            for (int x = half; x < other.getWidth(); ++x)
                differing += other.getPixelAt (x, y) != quiet.getPixelAt (x, y) ? 1 : 0;
        EXPECT_GT (differing, 20) << w;
    }

    const auto brightest = [] (const juce::Image& image)
    {
        int alpha = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                alpha = juce::jmax (alpha, (int) image.getPixelAt (x, y).getAlpha());
        return alpha;
    };

    const auto [hovered, ignoredHalf] = ink (0, true);
    EXPECT_NEAR (brightest (quiet), 0x8c, 3);
    EXPECT_NEAR (brightest (hovered), 0xb3, 3);
}

TEST (WaveformSelector, ListHighlightsTheCurrentRowInGoldAndTheHoveredRowFaintly)
{
    SelectorPage p;
    p.set ("osc1Waveform", 2.0f);
    p.selector.openPopup();
    p.mouse.move (p.inList (40.0f, 6.0f + 18.0f)); // row 0

    const auto image = renderComponent (*p.list());
    const auto rowPixel = [&image] (int row) { return image.getPixelAt (8, 6 + 36 * row + 18); };

    EXPECT_TRUE (isNear (rowPixel (2), asStored (juce::Colour (0xff1e162d).overlaidWith (juce::Colour (0x14ffffff)))));
    EXPECT_TRUE (isNear (rowPixel (0), asStored (juce::Colour (0xff1e162d).overlaidWith (juce::Colour (0x0affffff)))));
    EXPECT_TRUE (isNear (rowPixel (1), juce::Colour (0xff1e162d)));

    // The current row's drawing is gold: its most opaque pixel leans to red over blue.
    juce::Colour strongest;
    for (int y = 6 + 72; y < 6 + 108; ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getBrightness() > strongest.getBrightness())
                strongest = image.getPixelAt (x, y);
    EXPECT_GT (strongest.getRed(), strongest.getBlue() + 40);
}
