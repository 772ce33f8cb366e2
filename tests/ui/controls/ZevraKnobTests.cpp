// The knob bound to a real parameter: every way of changing it reaches the host as one balanced gesture
// per action, the drag and wheel move it by their steps, and its painting shows its state.

#include "ControlRig.h"
#include "support/ComponentImages.h"
#include "ui/controls/KnobValueText.h"
#include "ui/look/ZevraColours.h"

#include <set>
#include <thread>

using namespace zevratest;

namespace
{
// The tolerance is just over half of a 0.001 step, so a value that lands on the nearest step still
// passes.
constexpr float kWriteTolerance = 0.0006f; // the parameters' 0.001 steps, snapped
} // namespace

// Each path runs on its own fresh rig, so every gesture and write count starts from zero.
TEST (ZevraKnob, EachInputPathIsOneBalancedGesturePerAction)
{
    // One input sequence, with what the recorder must show afterwards: how many gestures, and
    // whether any write reached the parameter.
    struct Path
    {
        const char* name;
        std::function<void (KnobRig&)> act;
        int gestures;
        bool writes;
    };

    // Expected counts: a drag is one gesture however many moves it has, each wheel notch is its
    // own gesture unless a drag is open, and right presses and horizontal wheels give none.
    const Path paths[] {
        { "drag", [] (KnobRig& r)
          {
              r.mouse.press (r.disc());
              // Ten 5-unit moves up to 50 units; none of them may split the single gesture.
              for (int dy = 5; dy <= 50; dy += 5)
                  r.mouse.drag (r.disc().translated (0.0f, (float) -dy));
              r.mouse.release (r.disc().translated (0.0f, -50.0f));
          }, 1, true },
        { "shift drag", [] (KnobRig& r)
          {
              // The shift flag travels with the press, so the whole drag runs at the fine rate.
              r.mouse.press (r.disc(), MouseDriver::left.withFlags (juce::ModifierKeys::shiftModifier));
              r.mouse.drag (r.disc().translated (0.0f, -40.0f));
              r.mouse.drag (r.disc().translated (0.0f, -80.0f));
              r.mouse.release (r.disc().translated (0.0f, -80.0f));
          }, 1, true },
        { "wheel notch", [] (KnobRig& r) { r.mouse.wheel (r.disc(), 0.0f, MouseDriver::notch); }, 1, true },
        { "three wheel notches", [] (KnobRig& r)
          {
              // A negative notch turns the knob down; each of the three is still a separate
              // gesture.
              for (int i = 0; i < 3; ++i)
                  r.mouse.wheel (r.disc(), 0.0f, -MouseDriver::notch);
          }, 3, true },
        { "wheel during a drag", [] (KnobRig& r)
          {
              r.mouse.press (r.disc());
              r.mouse.drag (r.disc().translated (0.0f, -20.0f));
              // These notches fall inside the open drag, so they must join its gesture rather than
              // open their own; the expected count stays 1.
              r.mouse.wheel (r.disc().translated (0.0f, -20.0f), 0.0f, MouseDriver::notch);
              r.mouse.wheel (r.disc().translated (0.0f, -20.0f), 0.0f, MouseDriver::notch);
              r.mouse.drag (r.disc().translated (0.0f, -30.0f));
              r.mouse.release (r.disc().translated (0.0f, -30.0f));
          }, 1, true },
        { "click without moving", [] (KnobRig& r) { r.mouse.click (r.disc()); }, 1, false },
        // The two presses of the double-click are clicks of their own; the typed value is the third action.
        { "double-click then Return", [] (KnobRig& r) { r.typeIntoKnob ("3x"); }, 3, true },
        { "double-click then focus loss", [] (KnobRig& r) { r.typeIntoKnob ("1.5", KnobRig::Finish::focusLoss); }, 3, true },
        { "double-click then Escape", [] (KnobRig& r) { r.typeIntoKnob ("3x", KnobRig::Finish::escapeKey); }, 2, false },
        { "double-click, Return on the shown text", [] (KnobRig& r)
          {
              // The double-click opens the field, and its two presses count as two gestures
              // without writes.
              r.mouse.doubleClick (r.disc());
              // Return on the unchanged text closes the field without a write, so the expected
              // result is 2 gestures and no change.
              r.knob->textEntry->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
              pumpMessages();
          }, 2, false },
        { "press on the knob closes the text field", [] (KnobRig& r)
          {
              r.mouse.doubleClick (r.disc());
              // The typed text is not committed by Return here; the next press on the knob must
              // commit it, giving the third gesture.
              r.knob->textEntry->setText ("1.2x", true);
              // Click history is cleared so the press is not read as part of the earlier
              // double-click.
              r.mouse.forgetClicks();
              r.mouse.click (r.disc());
              pumpMessages();
          }, 3, true },
        { "right press", [] (KnobRig& r) { r.mouse.click (r.disc(), MouseDriver::right); }, 0, false },
        { "horizontal wheel", [] (KnobRig& r) { r.mouse.wheel (r.disc(), MouseDriver::notch, 0.0f); }, 0, false },
    };

    for (const auto& path : paths)
    {
        KnobRig rig ("ratio", "ratio");
        // The parameter's real value before the action, so the check below sees an actual change
        // and not just recorded writes.
        const auto before = rig.real();
        path.act (rig);

        // Every path must leave the recorder with an empty problem report, including paths that
        // write nothing.
        EXPECT_EQ (rig.recorder.problems(), "") << path.name;
        EXPECT_EQ (rig.recorder.gestures ("ratio"), path.gestures) << path.name;
        // The unfiltered count must equal the "ratio" count, so no other parameter was touched.
        EXPECT_EQ (rig.recorder.gestures(), path.gestures) << path.name << ": only the knob's parameter";
        EXPECT_EQ (rig.recorder.writes ("ratio") > 0, path.writes) << path.name;
        EXPECT_EQ (rig.real() != before, path.writes) << path.name;
        // Whatever the path, the text field is gone and the drag flag is clear afterwards.
        EXPECT_EQ (rig.knob->textEntry, nullptr) << path.name;
        EXPECT_FALSE (rig.knob->dragging) << path.name;
    }
}

TEST (ZevraKnob, ATypedValueLandsInItsOwnGestureAndClosesTheField)
{
    KnobRig rig ("attack", "atk");
    rig.typeIntoKnob ("1 s");

    // The unit text "1 s" is parsed to 1.0, within one snapped step.
    EXPECT_NEAR (rig.real(), 1.0f, kWriteTolerance);
    EXPECT_EQ (rig.knob->textEntry, nullptr);
    // The closed field is also removed from the knob's children.
    EXPECT_EQ (rig.knob->getNumChildComponents(), 0);
    // The last gesture holds the one write: begin, write, end.
    const auto events = rig.recorder.events();
    // Asserting at least three events first keeps the size() - 3 index from wrapping around.
    ASSERT_GE (events.size(), 3u);
    EXPECT_EQ (events[events.size() - 3].kind, GestureRecorder::Kind::begin);
    EXPECT_EQ (events[events.size() - 2].kind, GestureRecorder::Kind::write);
    EXPECT_EQ (events[events.size() - 1].kind, GestureRecorder::Kind::end);
    // Only one write in the whole recording, so the double-click itself wrote nothing.
    EXPECT_EQ (rig.recorder.writes(), 1);
}

TEST (ZevraKnob, TheTextFieldClosesAfterItsOwnCallbackReturns)
{
    KnobRig rig ("release", "rel");
    rig.mouse.doubleClick (rig.disc());
    ASSERT_NE (rig.knob->textEntry, nullptr);
    // The SafePointer turns null when the editor is deleted, so the test can watch its lifetime
    // without a dangling pointer.
    juce::Component::SafePointer<juce::TextEditor> entry (rig.knob->textEntry.get());

    // Return, then the field's callback runs: the field must still exist when it returns.
    entry->setText ("2 s", true);
    bool aliveAfterCallback = false;
    // The knob's own callback is copied and wrapped. If the field were deleted inside that
    // callback, entry would already be null when the wrapper checks it.
    const auto callback = entry->onReturnKey;
    entry->onReturnKey = [&, callback]
    {
        callback();
        aliveAfterCallback = entry != nullptr;
    };
    // Return runs the wrapped onReturnKey.
    entry->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    // Pumping lets the field's closing happen; after it the SafePointer must read null.
    pumpMessages();

    EXPECT_TRUE (aliveAfterCallback);
    EXPECT_EQ (entry, nullptr);
    EXPECT_NEAR (rig.real(), 2.0f, kWriteTolerance);

    // Escape followed by a focus loss before either is handled closes once, without a commit.
    rig.mouse.forgetClicks();
    rig.mouse.doubleClick (rig.disc());
    rig.knob->textEntry->setText ("4 s", true);
    // Escape and focus loss are both queued before any pump. The value must stay at the earlier
    // 2.0, not become 4.
    rig.knob->textEntry->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    rig.knob->textEntry->focusLost (juce::Component::focusChangedDirectly);
    pumpMessages();
    EXPECT_EQ (rig.knob->textEntry, nullptr);
    EXPECT_NEAR (rig.real(), 2.0f, kWriteTolerance);

    // A field closed by the knob's destruction never calls back.
    rig.mouse.forgetClicks();
    rig.mouse.doubleClick (rig.disc());
    rig.knob->textEntry->setText ("3 s", true);
    rig.knob->textEntry->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    // The binding goes first, then the knob, with Return still pending. The later pump must not
    // leave a gesture open.
    rig.attachment.reset();
    rig.knob.reset();
    pumpMessages();
    EXPECT_TRUE (rig.recorder.isBalanced()) << rig.recorder.problems();
}

TEST (ZevraKnob, DestroyedMidDragEndsItsGesture)
{
    // Both destruction orders are checked: knob before binding, and binding before knob.
    for (const bool controlFirst : { true, false })
    {
        KnobRig rig ("tone", "pct");
        rig.mouse.press (rig.disc());
        // A 30-unit downward drag opens the gesture that destruction must end.
        rig.mouse.drag (rig.disc().translated (0.0f, 30.0f));
        ASSERT_TRUE (rig.knob->dragging);

        if (controlFirst)
        {
            // Destroying the knob alone must end its open gesture.
            rig.knob.reset();
            EXPECT_TRUE (rig.recorder.isBalanced()) << rig.recorder.problems();
            rig.setFromHost ("tone", 0.2f); // the binding outlives its knob without touching it
            rig.attachment.reset();
        }
        else
        {
            rig.attachment.reset(); // as the window goes: bindings before controls
            EXPECT_TRUE (rig.recorder.isBalanced()) << rig.recorder.problems();
            rig.mouse.release (rig.disc()); // a late release reaches nothing
            rig.knob.reset();
        }

        // In either order there is exactly one gesture and one end, so nothing after destruction
        // opened another.
        EXPECT_EQ (rig.recorder.gestures ("tone"), 1) << controlFirst;
        EXPECT_EQ (rig.recorder.count (GestureRecorder::Kind::end, "tone"), 1) << controlFirst;
    }
}

TEST (ZevraKnob, DragAndWheelMoveByTheirSteps)
{
    // steps 0 means continuous. By the expected numbers, 200 units is full travel (50 → 0.25) and
    // a shift drag needs 800 units (80 → 0.1). A notch moves 0.01, or 0.002 with shift. With 5
    // steps, a notch moves one position of 1/4. With 15 steps, even a fine notch moves a whole
    // 1/14.
    const struct
    {
        const char* name;
        int steps;
        float dragUp;
        bool shift;
        int notches;
        float expected;
    } cases[] {
        { "drag 50 units", 0, 50.0f, false, 0, 0.25f },
        { "drag 200 units is the whole travel", 0, 200.0f, false, 0, 1.0f },
        { "shift drag 80 units", 0, 80.0f, true, 0, 0.1f },
        { "drag down stops at 0", 0, -300.0f, false, 0, 0.0f },
        { "one notch", 0, 0.0f, false, 1, 0.01f },
        { "one fine notch", 0, 0.0f, true, 1, 0.002f },
        { "five notches", 0, 0.0f, false, 5, 0.05f },
        { "one notch of five steps", 5, 0.0f, false, 1, 0.25f },
        { "one notch of fifteen steps", 15, 0.0f, true, 1, 1.0f / 14.0f },
        { "drag 40 units of five steps snaps", 5, 40.0f, false, 0, 0.25f },
        { "drag 20 units of five steps stays", 5, 20.0f, false, 0, 0.0f },
    };

    for (const auto& c : cases)
    {
        // The expected values imply each new knob starts at 0.
        ZevraKnob knob ("Knob", KnobSize::small);
        juce::Component page;
        // The page leaves about 219 units above the press point, enough for the 200-unit drags.
        page.setBounds (0, 0, 100, 400);
        knob.setBounds (20, 200, 48, 58);
        page.addAndMakeVisible (knob);
        knob.steps = c.steps;
        MouseDriver mouse (page);
        // The press point sits 10 units above the centre of the bounds.
        const auto at = knob.getBounds().getCentre().toFloat().translated (0.0f, -10.0f);
        // The same modifiers go with wheel events and the press.
        const auto mods = c.shift ? juce::ModifierKeys (juce::ModifierKeys::shiftModifier) : juce::ModifierKeys();

        if (c.notches > 0)
        {
            for (int i = 0; i < c.notches; ++i)
                mouse.wheel (at, 0.0f, MouseDriver::notch, mods);
        }
        else
        {
            mouse.press (at, MouseDriver::left.withFlags (mods.getRawFlags()));
            // The whole distance arrives in one move. With 5 steps, 40 units gives 0.2, which
            // snaps to 0.25; 20 units gives 0.1, which snaps to 0.
            mouse.drag (at.translated (0.0f, -c.dragUp));
            mouse.release (at.translated (0.0f, -c.dragUp));
        }

        EXPECT_NEAR (knob.value, c.expected, 1.0e-5f) << c.name;
    }
}

TEST (ZevraKnob, ShiftMidDragRefinesFromWhereTheKnobStands)
{
    ZevraKnob knob ("Knob", KnobSize::small);
    juce::Component page;
    page.setBounds (0, 0, 100, 400);
    knob.setBounds (20, 200, 48, 58);
    page.addAndMakeVisible (knob);
    MouseDriver mouse (page);
    const auto at = knob.getBounds().getCentre().toFloat();

    mouse.press (at);
    mouse.drag (at.translated (0.0f, -100.0f));
    // At 200 units per full travel, 100 units gives 0.5.
    EXPECT_NEAR (knob.value, 0.5f, 1.0e-5f);
    // Pressing shift without moving must not jump; the fine rate is measured from where the knob
    // stands now.
    mouse.drag (at.translated (0.0f, -100.0f), MouseDriver::shift); // no jump
    EXPECT_NEAR (knob.value, 0.5f, 1.0e-5f);
    // Another 40 units at the fine rate: 40 / 800 = 0.05, giving 0.55.
    mouse.drag (at.translated (0.0f, -140.0f), MouseDriver::shift);
    EXPECT_NEAR (knob.value, 0.55f, 1.0e-5f);
    // Shift released: 20 units at the normal rate, 20 / 200 = 0.1, giving 0.65.
    mouse.drag (at.translated (0.0f, -160.0f));
    EXPECT_NEAR (knob.value, 0.65f, 1.0e-5f);
    mouse.release (at.translated (0.0f, -160.0f));
}

TEST (ZevraKnob, SteppedKnobsWriteOnlyTheirPositions)
{
    KnobRig rig ("distType", "dtype", KnobSize::small);
    // Five positions put the value on multiples of 0.25, so value times 4 must be a whole number.
    rig.knob->steps = 5;
    std::set<int> seen;

    rig.mouse.press (rig.disc());
    // Moves of 3 units up to 220, past the 200-unit full travel, so every position is crossed.
    for (int dy = 0; dy <= 220; dy += 3)
    {
        rig.mouse.drag (rig.disc().translated (0.0f, (float) -dy));
        const auto scaled = rig.knob->value * 4.0f;
        EXPECT_NEAR (scaled, std::round (scaled), 1.0e-6f);
        // The real value is rounded to the parameter's position index, 0 to 4.
        seen.insert ((int) std::round (rig.real()));
    }
    rig.mouse.release (rig.disc().translated (0.0f, -220.0f));

    EXPECT_EQ (seen, (std::set<int> { 0, 1, 2, 3, 4 }));
    EXPECT_EQ (rig.recorder.writes ("distType"), 4); // one per new type, none for the moves in between
    EXPECT_EQ (rig.recorder.problems(), "");
}

TEST (ZevraKnob, SetValueIgnoresChangesBelowItsResolution)
{
    ZevraKnob knob ("Knob", KnobSize::large);
    int notified = 0;
    knob.onValueChange = [&] { ++notified; };

    knob.setValue (0.4f, true);
    // A change of 5e-8 is below the knob's resolution, so it does not notify.
    knob.setValue (0.4f + 5.0e-8f, true);
    // Setting with false never notifies.
    knob.setValue (0.4f, false);
    EXPECT_EQ (notified, 1);

    // 1.7 is clamped to 1.0 and notifies a second time.
    knob.setValue (1.7f, true);
    EXPECT_EQ (knob.value, 1.0f);
    // NaN is ignored: the value stays 1.0 and no third notification comes.
    knob.setValue (std::numeric_limits<float>::quiet_NaN(), true);
    EXPECT_EQ (knob.value, 1.0f);
    EXPECT_EQ (notified, 2);
}

TEST (ZevraKnob, ReadOutShowsDuringAChangeAndHidesAfterIt)
{
    KnobRig rig ("feedback", "pct");
    auto& knob = *rig.knob;

    rig.mouse.press (rig.disc());
    // The read-out shows as soon as the press lands.
    EXPECT_TRUE (knob.showValue);
    rig.mouse.release (rig.disc());
    EXPECT_TRUE (knob.showValue);
    EXPECT_TRUE (knob.isTimerRunning());
    // On release the read-out stays up and an 800 ms timer starts to hide it.
    EXPECT_EQ (knob.getTimerInterval(), 800);
    // Calling the callback directly hides the read-out and stops the timer.
    knob.timerCallback();
    EXPECT_FALSE (knob.showValue);
    EXPECT_FALSE (knob.isTimerRunning());

    rig.mouse.wheel (rig.disc(), 0.0f, MouseDriver::notch);
    EXPECT_TRUE (knob.showValue);
    EXPECT_TRUE (knob.isTimerRunning());
    // Pumping 900 ms, past the 800 ms interval, lets the real timer fire.
    pumpMessages (900);
    EXPECT_FALSE (knob.showValue);
}

TEST (ZevraKnob, RightPressesAndLabelClicksGoToTheirCallbacksOnly)
{
    KnobRig rig ("lfoRate", "hz", KnobSize::small);
    int modClicks = 0, labelClicks = 0;
    ZevraKnob* modKnob = nullptr;
    rig.knob->onModClick = [&] (ZevraKnob& k) { ++modClicks; modKnob = &k; };
    rig.knob->onLabelClick = [&] { ++labelClicks; };

    rig.mouse.click (rig.disc(), MouseDriver::right);
    EXPECT_EQ (modClicks, 1);
    EXPECT_EQ (modKnob, rig.knob.get());

    // The label area is in knob coordinates; adding the knob's position moves it to page
    // coordinates.
    const auto label = rig.knob->getLabelArea().getCentre() + rig.knob->getPosition().toFloat();
    rig.mouse.forgetClicks();
    // A press, drag and release on the label counts as one label click, not a drag.
    rig.mouse.press (label);
    rig.mouse.drag (label.translated (0.0f, -40.0f));
    rig.mouse.release (label.translated (0.0f, -40.0f));
    EXPECT_EQ (labelClicks, 1);

    // Neither the right press nor the label click may open a gesture or write.
    EXPECT_EQ (rig.recorder.events().size(), 0u);
    EXPECT_FALSE (rig.knob->dragging);

    // Without a label callback the label strip is part of the knob.
    rig.knob->onLabelClick = nullptr;
    rig.mouse.forgetClicks();
    rig.mouse.press (label);
    EXPECT_TRUE (rig.knob->dragging);
    rig.mouse.release (label);
}

TEST (ZevraKnob, FollowsTheHostWithoutWritingBack)
{
    KnobRig rig ("release", "rel");

    // From the message thread (a preset load) and from another thread (automation).
    rig.setFromHost ("release", 2.0f);
    // The knob holds the normalised value, so 2.0 s is compared after convertTo0to1.
    EXPECT_NEAR (rig.knob->value, rig.parameter ("release").convertTo0to1 (2.0f), 1.0e-6f);
    EXPECT_EQ (formatKnobValue (rig.knob->value, "rel", rig.knob->valueRange), "2.0 s");

    // Automation is set from a separate thread. After the join, pumping lets the knob take up the
    // change on the message thread.
    std::thread automation ([&] { rig.parameter ("release").setValueNotifyingHost (0.25f); });
    automation.join();
    pumpMessages();
    EXPECT_NEAR (rig.knob->value, rig.parameter ("release").getValue(), 1.0e-6f);
    EXPECT_NEAR (rig.knob->value, 0.25f, 1.0e-3f);
    // The stored text matches the parameter's own text for its current value.
    EXPECT_EQ (rig.knob->valueText, rig.parameter ("release").getCurrentValueAsText());

    EXPECT_EQ (rig.recorder.writes ("release"), 2); // the host's own two, no echo
    EXPECT_EQ (rig.recorder.gestures(), 0);
}

TEST (ZevraKnob, AnUnsnappedPositionStaysOnTheKnobWhileTheParameterSnaps)
{
    KnobRig rig ("lfoRate", "hz");
    // The knob keeps the exact unsnapped position.
    rig.knob->setValue (0.61234f, true);

    EXPECT_NEAR (rig.knob->value, 0.61234f, 1.0e-6f);
    const auto held = rig.real();
    // The parameter holds the value snapped to the 0.01 Hz grid, so held * 100 is a whole number.
    EXPECT_NEAR (held * 100.0f, std::round (held * 100.0f), 1.0e-3f); // on the 0.01 Hz grid
    // The read-out from the knob's position matches the snapped value at one decimal place.
    EXPECT_EQ (formatKnobValue (rig.knob->value, "hz", rig.knob->valueRange), juce::String (held, 1) + " Hz");
    EXPECT_EQ (rig.recorder.problems(), "");
}

namespace
{
// An opaque black page, so any pixel the knob leaves unpainted reads as pure black.
struct BlackPage : juce::Component
{
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }
};

// A large knob at (80, 30) on a black page.
struct PaintedKnob
{
    BlackPage page;
    ZevraKnob knob { "Ratio", KnobSize::large };

    PaintedKnob()
    {
        page.setBounds (0, 0, 220, 120);
        knob.setBounds (80, 30, 62, 74);
        // The same accent the painting tests compare against.
        knob.accent = juce::Colour (0xffe06878);
        page.addAndMakeVisible (knob);
    }

    // A point of the knob at an angle (clockwise from up) and radius around its disc centre, in page units.
    juce::Point<float> at (float angle, float radius) const
    {
        // The disc centre is (111, 59.5): centred across the 62-unit width and centred in the
        // height left after the bottom 15 units.
        const auto cx = 80.0f + 31.0f, cy = 30.0f + (74.0f - 15.0f) / 2.0f;
        // x uses sin and y uses minus cos because page y grows downward. For example, angle 0 at
        // radius 24 gives (111, 35.5).
        return { cx + radius * std::sin (angle), cy - radius * std::cos (angle) };
    }

    // The page is rendered, not the knob alone, so pixel positions are in page units.
    juce::Image render() { return renderComponent (page); }
};
} // namespace

TEST (ZevraKnob, PaintsItsValueArcUpToItsValue)
{
    PaintedKnob p;

    // A quarter turn clockwise at radius 24 gives (135, 59.5).
    const auto threeOClock = p.at (juce::MathConstants<float>::halfPi, 24.0f); // at v = 0.8333
    const auto accent = juce::Colour (0xffe06878);

    p.knob.value = 1.0f;
    auto image = p.render();
    // At value 1 the arc covers three o'clock in the accent colour.
    EXPECT_TRUE (isNear (pixelAt (image, threeOClock.x, threeOClock.y), accent, 12)) << pixelAt (image, threeOClock.x, threeOClock.y).toString();

    p.knob.value = 0.5f;
    image = p.render();
    const auto track = pixelAt (image, threeOClock.x, threeOClock.y);
    // At 0.5 the arc stops at the top, so three o'clock shows only the dark track.
    EXPECT_LT (track.getBrightness(), 0.15f) << track.toString(); // the faint track only
    const auto top = p.at (0.0f, 24.0f); // straight up: the pointer at v = 0.5
    EXPECT_TRUE (isNear (pixelAt (image, top.x, top.y), accent, 24)) << pixelAt (image, top.x, top.y).toString();

    // A modulation arc outside the track, from the value to value + modAmount.
    p.knob.modAmount = 0.3f;
    image = p.render();
    // By the two angles above, 0.3333 of travel spans 90 degrees. So 45 degrees is about v = 0.63,
    // inside the 0.5 to 0.8 modulation arc, while -45 degrees is about 0.37, outside it.
    const auto modArc = p.at (juce::MathConstants<float>::pi * 0.25f, 28.0f);
    EXPECT_GT (pixelAt (image, modArc.x, modArc.y).getBrightness(), 0.2f);
    const auto otherSide = p.at (-juce::MathConstants<float>::pi * 0.25f, 28.0f);
    EXPECT_LT (pixelAt (image, otherSide.x, otherSide.y).getBrightness(), 0.05f);
}

TEST (ZevraKnob, AHelpBubbleWiderThanTheKnobStartsAtItsLeftEdge)
{
    PaintedKnob p;

    p.knob.showHelp = true;
    p.knob.helpText = "A help text much wider than the knob";
    p.knob.hovered = true;
    const auto image = p.render();

    // The bubble colour is translucent, so the expected pixel is that colour laid over the black
    // page.
    const auto bubble = juce::Colours::black.overlaidWith (juce::Colour (0xf228203c));
    // The bubble's top strip (the knob stands at y = 30).
    const auto inside = pixelAt (image, 81.0f, 33.0f);
    // x = 162 is 20 units past the knob's right edge at 142, so the wide bubble must extend there.
    const auto beyondRight = pixelAt (image, 80.0f + 62.0f + 20.0f, 33.0f);
    // x = 78 is left of the knob and stays black, since the bubble starts at the knob's left edge.
    const auto leftOfKnob = pixelAt (image, 78.0f, 33.0f);
    EXPECT_TRUE (isNear (inside, bubble, 3)) << inside.toString();
    EXPECT_TRUE (isNear (beyondRight, bubble, 3)) << beyondRight.toString();
    EXPECT_TRUE (isNear (leftOfKnob, juce::Colours::black, 2)) << leftOfKnob.toString();

    // No bubble while the read-out shows.
    p.knob.showValue = true;
    const auto readOut = p.render();
    EXPECT_TRUE (isNear (pixelAt (readOut, 80.0f + 62.0f + 20.0f, 33.0f), juce::Colours::black, 2));
}
