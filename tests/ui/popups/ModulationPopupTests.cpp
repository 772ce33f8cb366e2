// The modulation popup on the real parameters: where it opens, what its bars, speed buttons and
// double-clicks write, that every write lies inside one host gesture, and what it leaves behind.

#include "engine/ZevraAudioProcessor.h"
#include "support/GestureRecorder.h"
#include "support/MouseDriver.h"
#include "ui/popups/ModulationPopup.h"

#include <gtest/gtest.h>

#include <optional>

using namespace zevratest;

namespace
{
// The popup on a bare page of the design size, as the window holds it.
struct PopupFixture
{
    // The members are built in the order they are declared, so the processor's parameter tree
    // exists before the popup that takes it, and the page exists before the mouse driver that
    // sends events to it.
    ZevraAudioProcessor processor;
    juce::Component page;
    // A unique_ptr so that a test can destroy the popup while a drag is still running.
    std::unique_ptr<ModulationPopup> popup = std::make_unique<ModulationPopup> (processor.apvts);
    MouseDriver mouse { page };

    PopupFixture()
    {
        // The design size that the expected bounds below are worked out against; addChildComponent
        // leaves the popup hidden until a showFor.
        page.setSize (660, 750);
        page.addChildComponent (*popup);
    }

    void showRatio (juce::Point<int> centre = { 330, 400 })
    {
        popup->showFor ("Ratio", "lfoToRatio", "ratio_lfoMult", "modToRatio", centre);
    }

    void showDistAmount (juce::Point<int> centre = { 330, 400 })
    {
        // An empty envelope id gives the popup no envelope row, so this is the short 114-unit
        // panel.
        popup->showFor ("Dist Amt", "distAmount_lfoDepth", "distAmount_lfoMult", {}, centre);
    }

    // A point of the popup in page units.
    juce::Point<float> onPage (juce::Point<float> inPopup) const
    {
        return inPopup + popup->getPosition().toFloat();
    }

    // The page point on a bar for a depth -1..1.
    juce::Point<float> barPoint (juce::Rectangle<float> bar, float depth) const
    {
        // Maps depth -1 to the bar's left edge, 0 to its centre and +1 to its right edge. Example:
        // a bar at x 10 and 200 wide gives 10 + 1.35 * 0.5 * 200 = 145 for +0.35, plus the popup's
        // offset on the page.
        return onPage ({ bar.getX() + (depth + 1.0f) * 0.5f * bar.getWidth(), bar.getCentreY() });
    }

    // The raw value is the denormalised one, so a depth reads as -1..1 here.
    float raw (const char* id) const { return processor.apvts.getRawParameterValue (id)->load(); }
};
} // namespace

TEST (ModulationPopup, OpensAboveTheKnobAndStaysOnThePage)
{
    struct Case
    {
        const char* name;
        juce::Point<int> centre;
        bool envelopeRow;
        juce::Rectangle<int> bounds;
    };

    // The panel is 220 wide and 162 or 114 high, 20 above the centre, at least 4 inside the page; the
    // component adds 6 around it for the shadow.
    const Case cases[] {
        { "Ratio knob, top left", { 179, 116 }, true, { 63, -2, 232, 176 } },
        { "top left corner", { 20, 30 }, false, { -2, -2, 232, 128 } },
        { "right edge", { 640, 400 }, false, { 430, 260, 232, 128 } },
        { "bottom right corner", { 650, 745 }, true, { 430, 557, 232, 176 } },
        { "bottom edge", { 330, 749 }, false, { 214, 609, 232, 128 } },
        { "below the page", { 330, 800 }, false, { 214, 626, 232, 128 } },
        { "below the page, envelope row", { 330, 800 }, true, { 214, 578, 232, 176 } },
        { "middle", { 330, 300 }, true, { 214, 112, 232, 176 } },
        { "Reverb Mix knob", { 609, 679 }, false, { 430, 539, 232, 128 } },
    };

    // Tracing the middle case: the panel's left edge is 330 - 110 = 220 and its top is 300 - 20 -
    // 162 = 118, so the component sits 6 further out, at (214, 112). For the right edge, the left
    // edge is clamped to 660 - 4 - 220 = 436, which gives 430. Below the page with no envelope
    // row, the top is clamped to 750 - 4 - 114 = 632, which gives 626.
    for (const auto& c : cases)
    {
        PopupFixture f;
        if (c.envelopeRow)
            f.showRatio (c.centre);
        else
            f.showDistAmount (c.centre);

        EXPECT_TRUE (f.popup->isVisible()) << c.name;
        EXPECT_EQ (f.popup->getBounds(), c.bounds) << c.name;
        EXPECT_EQ (f.popup->hasEnvelopeRow(), c.envelopeRow) << c.name;
        // The panel area is in the popup's own coordinates and always starts at the 6-unit shadow
        // margin.
        EXPECT_EQ (f.popup->getPanelArea(), juce::Rectangle<float> (6.0f, 6.0f, 220.0f, c.envelopeRow ? 162.0f : 114.0f)) << c.name;

        // The panel stays on the page for every knob of the page.
        const auto panel = f.popup->getPanelArea() + f.popup->getPosition().toFloat();
        // Only centres on the page are checked here; the centre at 800 stands for a knob off the
        // page.
        if (c.centre.y <= 750)
        {
            EXPECT_TRUE (juce::Rectangle<float> (0.0f, 0.0f, 660.0f, 750.0f).contains (panel)) << c.name;
        }
    }
}

TEST (ModulationPopup, ShowsTheParametersCurrentValues)
{
    PopupFixture f;
    // setValueNotifyingHost takes a normalised value, so each depth is passed through the
    // parameter's range first.
    f.processor.apvts.getParameter ("lfoToRatio")->setValueNotifyingHost (f.processor.apvts.getParameter ("lfoToRatio")->convertTo0to1 (-0.4f));
    f.processor.apvts.getParameter ("ratio_lfoMult")->setValueNotifyingHost (1.0f);
    f.processor.apvts.getParameter ("modToRatio")->setValueNotifyingHost (f.processor.apvts.getParameter ("modToRatio")->convertTo0to1 (0.25f));

    f.showRatio();
    EXPECT_EQ (f.popup->getLabel(), "Ratio");
    EXPECT_NEAR (f.popup->getLfoDepth(), -0.4f, 1.0e-3f);
    // Normalised 1.0 is the top multiplier, index 4 of the five.
    EXPECT_EQ (f.popup->getLfoMultIndex(), 4);
    EXPECT_NEAR (f.popup->getModDepth(), 0.25f, 1.0e-3f);

    f.showDistAmount();
    // With no envelope parameter the envelope depth reads 0. The Dist Amt multiplier has not been
    // changed, so index 2 comes from the processor as it was made.
    EXPECT_EQ (f.popup->getModDepth(), 0.0f);
    EXPECT_EQ (f.popup->getLfoMultIndex(), 2);
}

TEST (ModulationPopup, DepthTexts)
{
    const std::pair<float, const char*> cases[] {
        { 0.35f, "+35%" }, { 0.0f, "0%" }, { -1.0f, "-100%" }, { 1.0f, "+100%" },
        { 0.004f, "0%" }, { -0.004f, "0%" }, { -0.35f, "-35%" }, { 0.006f, "+1%" },
    };

    // Depths are rounded to whole percent. ±0.004 rounds to zero and shows no sign, and 0.006
    // rounds up to "+1%". Positive values get a leading plus.
    for (const auto& [depth, text] : cases)
        EXPECT_EQ (ModulationPopup::formatDepth (depth), text) << depth;
}

TEST (ModulationPopup, BarPressesAndDragsWriteTheDepthInOneGesture)
{
    struct Case
    {
        const char* name;
        float pressDepth;                // where the press lands on the bar
        std::optional<float> dragToX;    // page x the drag ends at
        float expectedDepth;
        const char* text;
    };

    const Case cases[] {
        { "press at +35%", 0.35f, {}, 0.35f, "+35%" },
        { "press at the centre", 0.0f, {}, 0.0f, "0%" },
        { "press at the left end", -1.0f, {}, -1.0f, "-100%" },
        { "drag far left", 0.5f, -400.0f, -1.0f, "-100%" },
        { "drag far right", -0.5f, 2000.0f, 1.0f, "+100%" },
    };

    for (const bool envelopeBar : { false, true })
    {
        for (const auto& c : cases)
        {
            PopupFixture f;
            f.showRatio();
            GestureRecorder recorder (f.processor);

            const auto bar = envelopeBar ? f.popup->getModBarArea() : f.popup->getDepthBarArea();
            const auto* id = envelopeBar ? "modToRatio" : "lfoToRatio";
            const auto start = f.barPoint (bar, c.pressDepth);

            f.mouse.press (start);
            if (c.dragToX.has_value())
            {
                // The drag first moves a little off the bar and down, then past one end of the bar
                // and 200 up. The expected depth depends only on the final x, clamped to ±1.
                f.mouse.drag ({ start.x + 10.0f, start.y + 30.0f });
                f.mouse.drag ({ *c.dragToX, start.y - 200.0f });
            }
            f.mouse.release ({ c.dragToX.value_or (start.x), start.y });

            const auto shown = envelopeBar ? f.popup->getModDepth() : f.popup->getLfoDepth();
            EXPECT_NEAR (shown, c.expectedDepth, 2.0e-3f) << c.name;
            EXPECT_EQ (ModulationPopup::formatDepth (shown), c.text) << c.name;
            EXPECT_NEAR (f.raw (id), c.expectedDepth, 2.0e-3f) << c.name;

            // Exactly one begin/end pair on this parameter, at least one write inside it, and no
            // write to any other parameter.
            EXPECT_EQ (recorder.gestures (id), 1) << c.name;
            EXPECT_GE (recorder.writes (id), 1) << c.name;
            EXPECT_EQ (recorder.writes(), recorder.writes (id)) << c.name;
            EXPECT_TRUE (recorder.isBalanced()) << c.name << ": " << recorder.problems();
        }
    }
}

TEST (ModulationPopup, SpeedButtonsWriteTheFiveMultipliers)
{
    PopupFixture f;
    f.showRatio();

    // The 4 is repeated so that pressing the already selected button is checked too. A new
    // recorder each round counts only that round's click.
    for (const int i : { 0, 1, 2, 3, 4, 4 })
    {
        GestureRecorder recorder (f.processor);
        f.mouse.click (f.onPage (f.popup->getSpeedButtonArea (i).getCentre()));

        EXPECT_EQ (f.popup->getLfoMultIndex(), i);
        // The five multipliers lie 0.25 apart in normalised value, so index i is written as i *
        // 0.25 and reads back raw as i.
        EXPECT_FLOAT_EQ (recorder.lastWrite ("ratio_lfoMult"), (float) i * 0.25f) << i;
        EXPECT_EQ ((int) f.raw ("ratio_lfoMult"), i);
        // A press on the selected button sends its value again, in a gesture of its own.
        EXPECT_EQ (recorder.gestures ("ratio_lfoMult"), 1) << i;
        EXPECT_EQ (recorder.writes(), 1) << i;
        EXPECT_TRUE (recorder.isBalanced()) << recorder.problems();
    }
}

TEST (ModulationPopup, DoubleClickOnABarResetsItToZero)
{
    for (const bool envelopeBar : { false, true })
    {
        PopupFixture f;
        f.showRatio();
        const auto bar = envelopeBar ? f.popup->getModBarArea() : f.popup->getDepthBarArea();
        const auto* id = envelopeBar ? "modToRatio" : "lfoToRatio";

        GestureRecorder recorder (f.processor);
        f.mouse.doubleClick (f.barPoint (bar, 0.7f));

        EXPECT_EQ (envelopeBar ? f.popup->getModDepth() : f.popup->getLfoDepth(), 0.0f);
        EXPECT_NEAR (f.raw (id), 0.0f, 1.0e-6f);
        // 0.5 normalised is the middle of the -1..1 range, so this is a write of depth 0.
        EXPECT_FLOAT_EQ (recorder.lastWrite (id), 0.5f);
        // Two presses, each a gesture, and the reset after the second release as one more.
        EXPECT_EQ (recorder.gestures (id), 3);
        EXPECT_TRUE (recorder.isBalanced()) << recorder.problems();
    }
}

TEST (ModulationPopup, WithoutAnEnvelopeRowItsPlaceDoesNothing)
{
    PopupFixture f;
    f.showDistAmount();
    EXPECT_TRUE (f.popup->getModBarArea().isEmpty());

    // Where the envelope bar lies in the taller popup, and the 8 units around it.
    PopupFixture withRow;
    withRow.showRatio();
    const auto rowBar = withRow.popup->getModBarArea();

    GestureRecorder recorder (f.processor);
    // One point 8 units above the bar and one at its centre. Each gets a press, a drag, a release
    // and a double-click.
    for (const auto y : { rowBar.getY() - 8.0f, rowBar.getCentreY() })
    {
        const auto p = f.onPage ({ rowBar.getCentreX(), y });
        f.mouse.press (p);
        f.mouse.drag (p + juce::Point<float> (40.0f, 0.0f));
        f.mouse.release (p);
        f.mouse.doubleClick (p);
    }

    EXPECT_EQ (recorder.writes(), 0);
    EXPECT_EQ (recorder.gestures(), 0);
}

TEST (ModulationPopup, OnlyThePanelTakesPresses)
{
    PopupFixture f;
    f.showRatio();

    // The shadow margin lets presses through to the page.
    EXPECT_EQ (f.mouse.componentAt (f.onPage ({ 3.0f, 50.0f })), &f.page);
    EXPECT_EQ (f.mouse.componentAt (f.onPage ({ 100.0f, 3.0f })), &f.page);
    EXPECT_EQ (f.mouse.componentAt (f.onPage ({ 227.0f, 50.0f })), &f.page);
    EXPECT_EQ (f.mouse.componentAt (f.onPage ({ 100.0f, 6.0f + 162.0f })), &f.page);
    EXPECT_EQ (f.mouse.componentAt (f.onPage ({ 6.0f, 6.0f })), f.popup.get());
    EXPECT_EQ (f.mouse.componentAt (f.onPage ({ 225.0f, 167.0f })), f.popup.get());

    // A press on the panel away from the bars and buttons writes nothing.
    GestureRecorder recorder (f.processor);
    f.mouse.click (f.onPage ({ 100.0f, 14.0f }));
    EXPECT_EQ (recorder.writes(), 0);
}

TEST (ModulationPopup, ClosingOrDeletingItMidDragEndsTheGesture)
{
    for (const bool deleteIt : { false, true })
    {
        PopupFixture f;
        f.showRatio();
        GestureRecorder recorder (f.processor);

        const auto start = f.barPoint (f.popup->getDepthBarArea(), 0.0f);
        f.mouse.press (start);
        f.mouse.drag (start + juce::Point<float> (30.0f, 0.0f));

        // Destroying the popup and hiding it must both close the gesture that the press opened.
        if (deleteIt)
            f.popup.reset();
        else
            f.popup->hide();

        EXPECT_EQ (recorder.gestures ("lfoToRatio"), 1);
        EXPECT_TRUE (recorder.isBalanced()) << recorder.problems();

        // Nothing more is written by the rest of the drag.
        const auto writes = recorder.writes();
        // After a reset the driver's events reach only the page, and after a hide they reach a
        // hidden popup. Either way the write count must not change.
        f.mouse.drag (start + juce::Point<float> (60.0f, 0.0f));
        f.mouse.release (start);
        EXPECT_EQ (recorder.writes(), writes);
        EXPECT_TRUE (recorder.isBalanced()) << recorder.problems();
    }
}

TEST (ModulationPopup, AShowForAnotherKnobReadsItsValuesAfresh)
{
    PopupFixture f;
    f.showRatio ({ 179, 116 });
    // A click at +0.5 on the depth bar writes 0.5 to the Ratio LFO depth, which is later left in
    // place.
    f.mouse.click (f.barPoint (f.popup->getDepthBarArea(), 0.5f));
    EXPECT_NEAR (f.raw ("lfoToRatio"), 0.5f, 2.0e-3f);

    f.popup->hide();
    EXPECT_FALSE (f.popup->isVisible());
    f.showDistAmount ({ 101, 679 });
    EXPECT_EQ (f.popup->getLabel(), "Dist Amt");
    // The Dist Amt depth parameter was never written, so 0 here shows that the earlier +0.5 was
    // not carried over from the previous knob.
    EXPECT_EQ (f.popup->getLfoDepth(), 0.0f);
    EXPECT_FALSE (f.popup->hasEnvelopeRow());
}
