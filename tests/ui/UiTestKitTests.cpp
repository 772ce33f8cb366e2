// The UI test kit itself: the gesture recorder catches what a host would refuse, and the mouse
// driver routes events as the framework does.

#include "engine/ZevraAudioProcessor.h"
#include "support/GestureRecorder.h"
#include "support/MessagePump.h"
#include "support/MouseDriver.h"

#include <gtest/gtest.h>

using namespace zevratest;

// Each case runs its actions under a fresh recorder and checks its verdict. A recorder is made
// after setup, so it only sees the calls that follow it.
TEST (GestureRecorder, PassesBalancedGesturesAndNamesEachFault)
{
    ZevraAudioProcessor processor;
    auto& ratio = *processor.apvts.getParameter ("ratio");
    auto& tone = *processor.apvts.getParameter ("tone");

    struct Case
    {
        const char* name;
        std::function<void()> actions;
        // An empty problem means the recorder must call the sequence balanced; otherwise this text
        // must appear somewhere in its problem report.
        const char* problem; // empty: balanced
    };

    const Case cases[] {
        { "one gesture", [&] { ratio.beginChangeGesture(); ratio.setValueNotifyingHost (0.3f); ratio.setValueNotifyingHost (0.4f); ratio.endChangeGesture(); }, "" },
        { "two parameters at once", [&] { ratio.beginChangeGesture(); tone.beginChangeGesture(); tone.setValueNotifyingHost (0.2f); ratio.setValueNotifyingHost (0.1f); tone.endChangeGesture(); ratio.endChangeGesture(); }, "" },
        { "nested gesture", [&] { ratio.beginChangeGesture(); ratio.beginChangeGesture(); ratio.setValueNotifyingHost (0.3f); ratio.endChangeGesture(); ratio.endChangeGesture(); }, "begun while one was open" },
        { "write outside", [&] { ratio.setValueNotifyingHost (0.6f); }, "outside a gesture" },
        { "write to another parameter", [&] { ratio.beginChangeGesture(); tone.setValueNotifyingHost (0.6f); ratio.endChangeGesture(); }, "write to tone outside" },
        { "unended", [&] { ratio.beginChangeGesture(); ratio.setValueNotifyingHost (0.7f); }, "never ended" },
        { "end without begin", [&] { ratio.endChangeGesture(); }, "ended without a begin" },
    };

    for (const auto& c : cases)
    {
        GestureRecorder recorder (processor);
        c.actions();
        const auto problems = recorder.problems();

        // The problem is wrapped in a String so an empty literal is tested by content rather than
        // by pointer.
        if (juce::String (c.problem).isEmpty())
            EXPECT_TRUE (recorder.isBalanced()) << c.name << ": " << problems;
        else
            EXPECT_TRUE (problems.contains (c.problem)) << c.name << ": " << problems;

        // Every case makes at least one call, so an empty event list would mean the recorder heard
        // nothing.
        EXPECT_GT (recorder.events().size(), 0u) << c.name;
    }

    GestureRecorder recorder (processor);
    ratio.beginChangeGesture();
    ratio.setValueNotifyingHost (0.25f);
    ratio.endChangeGesture();
    // One begin/end pair with one write counts as one gesture and one write for ratio; tone,
    // untouched, has no writes.
    EXPECT_EQ (recorder.gestures ("ratio"), 1);
    EXPECT_EQ (recorder.writes ("ratio"), 1);
    EXPECT_EQ (recorder.writes ("tone"), 0);
    EXPECT_FLOAT_EQ (recorder.lastWrite ("ratio"), 0.25f);
    // This holds only for the parameter and the value of the recording's single write, so another
    // value or another parameter fails.
    EXPECT_TRUE (recorder.opensWithGestureWriting ("ratio", 0.25f));
    EXPECT_FALSE (recorder.opensWithGestureWriting ("ratio", 0.3f));
    EXPECT_FALSE (recorder.opensWithGestureWriting ("tone", 0.25f));

    // Opened by anything else, or by a gesture with two writes, it does not.
    GestureRecorder later (processor);
    tone.beginChangeGesture();
    tone.endChangeGesture();
    ratio.beginChangeGesture();
    ratio.setValueNotifyingHost (0.25f);
    ratio.endChangeGesture();
    // The tone gesture comes first here, so the recording does not open with the ratio gesture,
    // even though that gesture matches.
    EXPECT_FALSE (later.opensWithGestureWriting ("ratio", 0.25f));

    GestureRecorder twice (processor);
    ratio.beginChangeGesture();
    ratio.setValueNotifyingHost (0.2f);
    ratio.setValueNotifyingHost (0.25f);
    ratio.endChangeGesture();
    // With two writes inside the gesture, even the first written value does not match.
    EXPECT_FALSE (twice.opensWithGestureWriting ("ratio", 0.2f));
}

namespace
{
// Each mouse callback becomes one line naming the component, the event, its local position, the
// shift and right-button flags and the click count, so a test can compare a whole sequence as one
// joined string.
struct LoggingComponent : juce::Component
{
    juce::StringArray log;
    juce::String name;

    explicit LoggingComponent (juce::String n) : name (std::move (n)) {}

    void note (const juce::String& what, const juce::MouseEvent& e)
    {
        log.add (name + " " + what + " " + juce::String (e.position.x) + "," + juce::String (e.position.y)
                 + (e.mods.isShiftDown() ? " shift" : "") + (e.mods.isRightButtonDown() ? " right" : "")
                 + " clicks " + juce::String (e.getNumberOfClicks()));
    }

    void mouseEnter (const juce::MouseEvent& e) override { note ("enter", e); }
    void mouseExit (const juce::MouseEvent& e) override { note ("exit", e); }
    void mouseDown (const juce::MouseEvent& e) override { note ("down", e); }
    void mouseDrag (const juce::MouseEvent& e) override { note ("drag", e); }
    void mouseUp (const juce::MouseEvent& e) override { note ("up", e); }
    void mouseDoubleClick (const juce::MouseEvent& e) override { note ("double", e); }
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& w) override
    {
        note ("wheel " + juce::String (w.deltaX) + "/" + juce::String (w.deltaY), e);
    }
};
} // namespace

TEST (MouseDriver, RoutesThroughTransformsAndDeliversTheDoubleClickAfterTheSecondRelease)
{
    LoggingComponent root ("root"), page ("page"), child ("child");
    root.setBounds (0, 0, 200, 200);
    page.setBounds (0, 0, 100, 100);
    page.setTransform (juce::AffineTransform::scale (2.0f));
    child.setBounds (10, 10, 20, 20);
    root.addAndMakeVisible (page);
    page.addAndMakeVisible (child);

    MouseDriver mouse (root);

    // (40, 40) on the root is (20, 20) on the scaled page, (10, 10) inside the child.
    mouse.press ({ 40.0f, 40.0f }, MouseDriver::left.withFlags (juce::ModifierKeys::shiftModifier));
    // The drag ends at (50, 20) on the page, which is (40, 10) in the child, outside its 20-wide
    // bounds. The child still receives it, because a drag stays with the component that was
    // pressed.
    mouse.drag ({ 100.0f, 40.0f });
    mouse.release ({ 100.0f, 40.0f });
    EXPECT_EQ (child.log.joinIntoString ("|"),
               "child enter 10,10 clicks 1|child down 10,10 shift clicks 1|child drag 40,10 shift clicks 1|child up 40,10 shift clicks 1");
    // Nothing reaches the page, since the child lies under every point of the press.
    EXPECT_TRUE (page.log.isEmpty());

    child.log.clear();
    // The log shows the click count rising to 2 on the second press and the double-click coming
    // only after the second release.
    mouse.doubleClick ({ 40.0f, 40.0f });
    EXPECT_EQ (child.log.joinIntoString ("|"),
               "child down 10,10 clicks 1|child up 10,10 clicks 1|child down 10,10 clicks 2|child up 10,10 clicks 2|child double 10,10 clicks 2");

    // The events keep their own time: however slowly a loaded machine runs the test between two presses, they are
    // a quick hand's.
    child.log.clear();
    // Clearing the click history keeps the earlier double-click from counting toward this pair.
    mouse.forgetClicks();
    mouse.click ({ 40.0f, 40.0f });
    juce::Thread::sleep (juce::MouseEvent::getDoubleClickTimeout() + 100);
    mouse.click ({ 40.0f, 40.0f });
    EXPECT_TRUE (child.log.contains ("child double 10,10 clicks 2")) << child.log.joinIntoString ("|");

    // A child that takes no clicks lets them through to what lies under it.
    child.setInterceptsMouseClicks (false, false);
    mouse.forgetClicks();
    // With the child passing clicks through, (40, 40) lands on the page at (20, 20). The child
    // gets an exit because the mouse now counts as over the page.
    mouse.click ({ 40.0f, 40.0f }, MouseDriver::right);
    EXPECT_TRUE (page.log.contains ("page down 20,20 right clicks 1"));
    EXPECT_TRUE (child.log.contains ("child exit 10,10 clicks 1"));

    // (150, 150) is (75, 75) on the scaled page, outside the child, so only the page logs the
    // wheel.
    mouse.wheel ({ 150.0f, 150.0f }, 0.0f, -MouseDriver::notch);
    EXPECT_TRUE (page.log[page.log.size() - 1].startsWith ("page wheel 0/-0.195"));
}

TEST (MessagePump, RunsPostedCallbacksAndDueTimers)
{
    int posted = 0;
    juce::MessageManager::callAsync ([&] { ++posted; });
    // callAsync only queues the callback, so nothing runs until the pump dispatches it.
    EXPECT_EQ (posted, 0);
    pumpMessages();
    EXPECT_EQ (posted, 1);

    struct CountingTimer : juce::Timer
    {
        int ticks = 0;
        void timerCallback() override { ++ticks; }
    } timer;

    // However late a loaded machine runs the framework's timers, a timer of the pump's own length has fired by
    // the time the pump returns.
    timer.startTimer (100);
    pumpMessages (100);
    timer.stopTimer();
    EXPECT_GE (timer.ticks, 1);
}
