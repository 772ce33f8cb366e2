// The LFO shape display: the index it reads and writes, the arrows that wrap both ways, its hover and click
// zones, the shape list's rows, margins and placement, and one host gesture per click that writes.

#include "support/ComponentImages.h"
#include "support/ControlPage.h"
#include "ui/displays/ShapePickerPopup.h"
#include "ui/displays/ZevraLFODisplay.h"

#include <gtest/gtest.h>

using namespace zevratest;

namespace
{
using ShapePickerPopup = ZevraLFODisplay::ShapePickerPopup;

// Fixture page owning one display bound to the page's parameter tree; each test builds its own, so
// the list and the recorded gestures start closed and empty.
struct LfoPage : ControlPage
{
    ZevraLFODisplay display { apvts() };

    // The default 296-unit width puts x = 10 in the left arrow zone (0 to 21) and x = 286 in the
    // right one (275 to 295), as the arrow tests below assume.
    explicit LfoPage (juce::Rectangle<int> bounds = { 24, 448, 296, 77 }) { place (display, bounds); }

    // Null whenever the list is closed; the tests tell open from closed by comparing this with
    // nullptr.
    ShapePickerPopup* list() { return display.getShapePicker(); }
    // y = 38 is about the middle of the 77-unit height, so only x chooses the zone.
    juce::Point<float> onDisplay (float x) { return at (display, x, 38.0f); }
    juce::Point<float> inList (float x, float y) { return at (*list(), x, y); }
};
} // namespace

TEST (LfoDisplay, ReadsTheShapeAsAnIndexAndWritesEachShapeAsItsNormalisedValue)
{
    LfoPage p;

    struct Case { float normalised; int shape; };
    // The cases fit rounding value × 4 to the nearest of five indices: 0.12 × 4 = 0.48 gives 0,
    // 0.13 × 4 = 0.52 gives 1, and 0.88 × 4 = 3.52 gives 4.
    const Case reads[] { { 0.0f, 0 }, { 0.12f, 0 }, { 0.13f, 1 }, { 0.25f, 1 }, { 0.5f, 2 }, { 0.75f, 3 }, { 0.87f, 3 },
                         { 0.88f, 4 }, { 1.0f, 4 } };

    for (const auto& c : reads)
    {
        // The parameter is written directly, so reads are checked without going through the
        // display.
        p.apvts().getParameter ("lfoShape")->setValueNotifyingHost (c.normalised);
        EXPECT_EQ (p.display.getShape(), c.shape) << c.normalised;
    }

    for (int shape = 0; shape < 5; ++shape)
    {
        // Clearing first makes the one-gesture check below count only this setShape call.
        p.gestures.clear();
        p.display.setShape (shape);
        // Each index is written as index / 4, so shape 3 becomes 0.75.
        EXPECT_NEAR (p.gestures.lastWrite ("lfoShape"), 0.25f * (float) shape, 1.0e-6f) << shape;
        EXPECT_EQ (p.display.getShape(), shape);
        EXPECT_EQ (p.gestures.gestures ("lfoShape"), 1);
        EXPECT_EQ (p.gestures.problems(), "");
    }
}

TEST (LfoDisplay, ArrowsStepThroughTheShapesAndWrapBothWaysOneGesturePerClick)
{
    struct Case { int from; float x; int to; };
    // The left arrow steps down and the right arrow steps up: 0 wraps to 4 leftwards and 4 wraps
    // to 0 rightwards. The last row probes each arrow zone's outer and inner edge.
    const Case cases[] {
        { 0, 10.0f, 4 }, { 1, 10.0f, 0 }, { 2, 10.0f, 1 }, { 3, 10.0f, 2 }, { 4, 10.0f, 3 },   // left arrow
        { 0, 286.0f, 1 }, { 1, 286.0f, 2 }, { 2, 286.0f, 3 }, { 3, 286.0f, 4 }, { 4, 286.0f, 0 }, // right arrow
        { 2, 0.0f, 1 }, { 2, 21.0f, 1 }, { 2, 275.0f, 3 }, { 2, 295.0f, 3 },                   // their edges
    };

    for (const auto& c : cases)
    {
        LfoPage p;
        // set takes the shape index here, not the normalised value.
        p.set ("lfoShape", (float) c.from);
        p.mouse.click (p.onDisplay (c.x));

        EXPECT_EQ (p.display.getShape(), c.to) << c.from << " at " << c.x;
        EXPECT_EQ (p.gestures.gestures ("lfoShape"), 1) << c.from << " at " << c.x;
        EXPECT_EQ (p.gestures.writes ("lfoShape"), 1);
        EXPECT_EQ (p.gestures.problems(), "");
        // An arrow click steps the shape without opening the list.
        EXPECT_EQ (p.list(), nullptr);
    }

    // Direct steps wrap the same way.
    LfoPage p;
    p.set ("lfoShape", 4.0f);
    // Steps wrap modulo five both ways: 4 + 1 gives 0, then 0 − 1 gives 4.
    p.display.stepShape (1);
    EXPECT_EQ (p.display.getShape(), 0);
    p.display.stepShape (-1);
    EXPECT_EQ (p.display.getShape(), 4);
}

TEST (LfoDisplay, HoverMarksAnArrowOnlyOutsideThe22To274Band)
{
    struct Case { float x; int arrow; };
    // -1 marks the left arrow, 1 the right arrow, and 0 the band from 22 to 274 inclusive.
    const Case cases[] { { 0.0f, -1 }, { 21.0f, -1 }, { 22.0f, 0 }, { 148.0f, 0 }, { 274.0f, 0 }, { 275.0f, 1 }, { 295.0f, 1 } };

    LfoPage p;

    for (const auto& c : cases)
    {
        p.mouse.move (p.onDisplay (c.x));
        EXPECT_EQ (p.display.getHoveredArrow(), c.arrow) << c.x;
    }

    // Hovering the left arrow first makes the reset to 0 on leaving observable rather than a
    // default.
    p.mouse.move (p.onDisplay (10.0f));
    p.mouse.move ({ 5.0f, 5.0f });
    EXPECT_EQ (p.display.getHoveredArrow(), 0) << "leaving the display";

    // Clicks between the arrows (22 and W - 22 included) open the list instead of stepping.
    for (const float x : { 22.0f, 148.0f, 274.0f })
    {
        LfoPage q;
        q.mouse.click (q.onDisplay (x));
        EXPECT_NE (q.list(), nullptr) << x;
        // Opening the list writes no parameter.
        EXPECT_EQ (q.gestures.writes(), 0) << x;
    }
}

TEST (LfoDisplay, AnyClickOnTheDisplayWhileTheListIsOpenOnlyClosesIt)
{
    for (const float x : { 5.0f, 148.0f, 290.0f })
    {
        LfoPage p;
        p.set ("lfoShape", 1.0f);
        // The list is opened directly, so the click tested is the first one on the display.
        p.display.openShapePicker();
        p.mouse.click (p.onDisplay (x));

        EXPECT_EQ (p.list(), nullptr) << x;
        EXPECT_EQ (p.display.getShape(), 1) << x;
        EXPECT_EQ (p.gestures.writes(), 0) << x;
        // Only the display is left as a child, so the list was taken off the page and not merely
        // hidden.
        EXPECT_EQ (p.page.getNumChildComponents(), 1);
    }
}

TEST (LfoDisplay, ShapeListRowsAreFortyUnitsWithSixUnitMarginsAndAChoiceIsOneGesture)
{
    struct Case { float y; int row; };
    // Rows are 40 units tall from y = 6, so the row is (y − 6) / 40 rounded down. For example, 126
    // gives 3 and 166 gives 4. y below 6, or from 206 on, is margin (-1), so the list's height is
    // 6 + 5 × 40 + 6 = 212.
    const Case cases[] { { 0.0f, -1 }, { 5.0f, -1 }, { 6.0f, 0 }, { 45.9f, 0 }, { 46.0f, 1 }, { 126.0f, 3 }, { 166.0f, 4 },
                         { 205.9f, 4 }, { 206.0f, -1 }, { 211.0f, -1 } };

    for (const auto& c : cases)
    {
        LfoPage p;
        // The current shape is 3, so selected must mirror the parameter when the list opens.
        p.set ("lfoShape", 3.0f);
        p.display.openShapePicker();
        ASSERT_NE (p.list(), nullptr);
        EXPECT_EQ (p.list()->selected, 3);
        EXPECT_EQ (p.list()->rowAt (c.y), c.row) << c.y;

        p.mouse.move (p.inList (80.0f, c.y));
        EXPECT_EQ (p.list()->hovered, c.row) << c.y;

        // A SafePointer turns null once its component is deleted, so it shows the list was
        // destroyed. list() going null would only show that the display dropped its pointer.
        const juce::Component::SafePointer<juce::Component> list (p.list());
        p.mouse.click (p.inList (80.0f, c.y));

        // Margin clicks keep the list open and write nothing.
        if (c.row < 0)
        {
            EXPECT_NE (p.list(), nullptr) << c.y;
            EXPECT_EQ (p.gestures.writes(), 0) << c.y;
        }
        else
        {
            // Closed from inside its own click, and gone.
            EXPECT_EQ (list.getComponent(), nullptr) << c.y;
            EXPECT_EQ (p.display.getShape(), c.row) << c.y;
            EXPECT_EQ (p.gestures.gestures ("lfoShape"), 1) << c.y;
            EXPECT_EQ (p.gestures.problems(), "") << c.y;
        }
    }
}

TEST (LfoDisplay, ShapeListOpensCentredTwoUnitsBelowAndStaysInsideThePage)
{
    struct Case { juce::Rectangle<int> display; juce::Point<int> list; };
    // The list is 160 × 212, with its top 2 units below the display (448 + 77 + 2 = 527) and its
    // left centred (24 + (296 − 160) / 2 = 92). A left of 568 is clamped to 500 so the list ends
    // at 660. A top of 679 becomes 750 − 212 = 538. Negative starts become 0.
    const Case cases[] {
        { { 24, 448, 296, 77 }, { 92, 527 } },   // on the page
        { { 500, 448, 296, 77 }, { 500, 527 } }, // would leave on the right
        { { 24, 600, 296, 77 }, { 92, 538 } },   // would leave at the bottom
        { { -100, 448, 100, 77 }, { 0, 527 } },  // would start left of the page
        { { 24, -100, 296, 77 }, { 92, 0 } },    // would start above it
    };

    for (const auto& c : cases)
    {
        LfoPage p (c.display);
        p.display.openShapePicker();
        ASSERT_NE (p.list(), nullptr);
        EXPECT_EQ (p.list()->getBounds(), juce::Rectangle<int> (c.list.x, c.list.y, 160, 212)) << c.display.toString();
        // The list is a child of the page, not of the display, so it can extend beyond the
        // display's bounds.
        EXPECT_EQ (p.list()->getParentComponent(), &p.page);
    }

    ControlPage page;
    ZevraLFODisplay loose (page.apvts());
    loose.setBounds (24, 448, 296, 77);
    loose.openShapePicker();
    // A display with no parent has nowhere to attach the list, so opening leaves it null.
    EXPECT_EQ (loose.getShapePicker(), nullptr);
}

TEST (LfoDisplay, AMissingShapeParameterReadsAsSineAndWritesNothing)
{
    // p supplies only the page and the mouse; the display under test reads a separate tree.
    LfoPage p;

    // A display on a tree without "lfoShape": a plain processor with one unrelated parameter.
    struct Bare : juce::AudioProcessor
    {
        const juce::String getName() const override { return "bare"; }
        void prepareToPlay (double, int) override {}
        void releaseResources() override {}
        void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
        double getTailLengthSeconds() const override { return 0.0; }
        bool acceptsMidi() const override { return false; }
        bool producesMidi() const override { return false; }
        juce::AudioProcessorEditor* createEditor() override { return nullptr; }
        bool hasEditor() const override { return false; }
        int getNumPrograms() override { return 1; }
        int getCurrentProgram() override { return 0; }
        void setCurrentProgram (int) override {}
        const juce::String getProgramName (int) override { return {}; }
        void changeProgramName (int, const juce::String&) override {}
        void getStateInformation (juce::MemoryBlock&) override {}
        void setStateInformation (const void*, int) override {}
    } bare;

    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    // The tree's only parameter is "other", so the display finds no "lfoShape".
    layout.add (std::make_unique<juce::AudioParameterFloat> ("other", "Other", 0.0f, 1.0f, 0.5f));
    juce::AudioProcessorValueTreeState tree (bare, nullptr, "PARAMETERS", std::move (layout));
    // Listens on the bare processor, so any host gesture from this tree would show up here.
    GestureRecorder recorder (bare);
    ZevraLFODisplay display (tree);
    p.place (display, { 24, 300, 296, 77 });

    EXPECT_EQ (display.getShape(), 0);
    // Clicks the left arrow and the right arrow, then the middle, which opens the list. The list
    // click at y = 100 lands in row (100 − 6) / 40 = 2.
    p.mouse.click (p.at (display, 5.0f, 38.0f));
    p.mouse.click (p.at (display, 290.0f, 38.0f));
    p.mouse.click (p.at (display, 148.0f, 38.0f));
    ASSERT_NE (display.getShapePicker(), nullptr);
    p.mouse.click (p.at (*display.getShapePicker(), 80.0f, 100.0f));

    EXPECT_EQ (display.getShapePicker(), nullptr);
    // None of the four clicks produced a host event.
    EXPECT_EQ (recorder.events().size(), 0u);
}

TEST (LfoDisplay, PaintsBothArrowsAndTheCurrentShapeWithNoBackground)
{
    LfoPage p;
    const auto shapeImage = [&p] (int shape)
    {
        p.set ("lfoShape", (float) shape);
        // Rendered at scale 2, so 44 image pixels span the 22-unit arrow zone.
        return renderComponent (p.display, 2.0f);
    };

    const auto sine = shapeImage (0);
    const auto transparent = juce::Colours::transparentBlack;
    EXPECT_TRUE (isNear (pixelAt (sine, 148.0f, 2.0f, 2.0f), transparent, 0)) << "no background";
    EXPECT_GT (countPixelsUnlike (sine, { 0, 0, 44, sine.getHeight() }, transparent), 10) << "left arrow";
    EXPECT_GT (countPixelsUnlike (sine, { sine.getWidth() - 44, 0, 44, sine.getHeight() }, transparent), 10) << "right arrow";

    // The sine peaks at a quarter of the curve's width, 12 units from the top; the square sits on its top line there.
    EXPECT_GT (pixelAt (sine, 28.0f + 8.0f + 0.25f * 224.0f, 12.0f, 2.0f).getAlpha(), 60);
    EXPECT_GT (pixelAt (shapeImage (3), 28.0f + 8.0f + 0.1f * 224.0f, 12.0f, 2.0f).getAlpha(), 60);
    EXPECT_LT (pixelAt (sine, 28.0f + 8.0f + 0.1f * 224.0f, 12.0f, 2.0f).getAlpha(), 10);

    // A hovered arrow brightens.
    const auto arrowAlpha = [&p] ()
    {
        // Takes the highest alpha in the left 44 pixels, which is the left arrow at scale 2.
        const auto image = renderComponent (p.display, 2.0f);
        int alpha = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < 44; ++x)
                alpha = juce::jmax (alpha, (int) image.getPixelAt (x, y).getAlpha());
        return alpha;
    };

    const auto quiet = arrowAlpha();
    // x = 10 hovers the left arrow, whose peak alpha must rise by more than 30.
    p.mouse.move (p.onDisplay (10.0f));
    EXPECT_GT (arrowAlpha(), quiet + 30);
}
