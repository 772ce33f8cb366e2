// What the window asks to redraw: a moving modulation ring repaints its knob, a steady one nothing; a host
// change of a parameter repaints its control while the window shows, and nothing while it does not, after
// which the whole window is redrawn once it shows again.

#include "EditorTestSupport.h"
#include "support/MessagePump.h"
#include "support/RepaintRecorder.h"

#include <gtest/gtest.h>

using namespace zevratest;

namespace
{
// The window visible, as a host shows it, with its own timer stopped so that the test decides whether it shows.
struct RecordedEditor : OpenEditor
{
    RepaintRecorder& repaints;

    RecordedEditor() : repaints ((editor->setVisible (true), RepaintRecorder::attachTo (*editor)))
    {
        editor->stopTimer();
        editor->setSize (825, 938);
        pumpMessages();
        repaints.clear();
    }

    // A control's area in the window's pixels.
    juce::Rectangle<int> areaOf (const juce::Component& control) const
    {
        return editor->getLocalArea (&control, control.getLocalBounds());
    }

    bool repainted (const juce::Component& control) const { return repaints.areas.intersects (areaOf (control)); }
};
} // namespace

TEST (EditorRepaints, OnlyKnobsWhoseRingMovedAreRepainted)
{
    RecordedEditor w;
    auto& tone = w.editor->getKnob ("tone");
    auto& tame = w.editor->getKnob ("tame");

    // The LFOs reaching tone only, at a known phase.
    const auto setLfos = [&] (float value)
    {
        for (auto& lfo : w.processor->lfoDisplayValues)
            lfo.store (value);
    };

    w.setRaw ("lfoToTone", 0.5f);
    setLfos (0.0f);
    w.editor->updateModulationRings();
    w.repaints.clear();

    w.editor->updateModulationRings();
    EXPECT_EQ (w.repaints.requests, 0) << "a ring that stands still";

    setLfos (0.8f);
    w.editor->updateModulationRings();
    EXPECT_TRUE (w.repainted (tone));
    EXPECT_FALSE (w.repainted (tame));
    EXPECT_EQ (w.repaints.areas.getBounds(), w.areaOf (tone));

    // At the top of its travel, a ring pushing further up looks the same whatever its amount.
    w.parameter ("tone").setValueNotifyingHost (1.0f);
    pumpMessages();
    w.editor->updateModulationRings();
    w.repaints.clear();
    setLfos (0.3f);
    w.editor->updateModulationRings();
    EXPECT_GT (tone.modAmount, 0.0f);
    EXPECT_EQ (w.repaints.requests, 0) << "a ring held at the end";

    setLfos (-0.3f);
    w.editor->updateModulationRings();
    EXPECT_TRUE (w.repainted (tone)) << "a ring back inside the travel";
}

TEST (EditorRepaints, AHiddenWindowDrawsNothingForHostChangesAndIsRedrawnWholeWhenShownAgain)
{
    RecordedEditor w;
    auto& chaos = w.editor->getKnob ("chaos");

    w.setRaw ("chaos", 0.25f);
    pumpMessages();
    EXPECT_NEAR (chaos.value, 0.25f, 1.0e-3f);
    EXPECT_TRUE (w.repainted (chaos)) << "a showing window redraws the knob";

    w.editor->setWindowShowing (false);
    w.repaints.clear();
    w.setRaw ("chaos", 0.75f);
    w.setRaw ("master", -6.0f);
    pumpMessages (150); // past the output slider's poll
    EXPECT_NEAR (chaos.value, 0.75f, 1.0e-3f) << "the knob still follows";
    EXPECT_EQ (w.repaints.requests, 0);

    w.editor->setWindowShowing (true);
    EXPECT_EQ (w.repaints.areas.getBounds(), w.editor->getLocalBounds());
}
