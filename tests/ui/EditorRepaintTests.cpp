// What the window asks to redraw: a moving modulation ring repaints its knob, a steady one nothing; a host
// change of a parameter repaints its control while the window shows, and nothing while it does not, after
// which the whole window is redrawn once it shows again; and a repaint of part of the page draws the pixels
// of the whole page there.

#include "EditorTestSupport.h"
#include "support/ComponentImages.h"
#include "support/MessagePump.h"
#include "support/MouseDriver.h"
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

TEST (EditorRepaints, TheWindowsTimerTellsItWhetherItShows)
{
    OpenEditor w;
    w.editor->setVisible (true);
    EXPECT_TRUE (w.editor->isWindowShowing()) << "until the timer has looked";

    // Headless, the window is never on a screen.
    pumpMessages (3 * ZevraAudioProcessorEditor::kTickMilliseconds);
    EXPECT_FALSE (w.editor->isWindowShowing());
}

TEST (EditorRepaints, ARepaintOfPartOfThePageGivesThePixelsOfTheWholePage)
{
    for (const bool busyFooter : { false, true })
    {
        for (const float scale : { 0.8f, 1.0f, 1.25f })
        {
            OpenEditor w;
            w.editor->setSize (juce::roundToInt (660.0f * scale), juce::roundToInt (750.0f * scale));

            if (busyFooter)
            {
                w.setRaw ("monoMode", 1.0f);
                w.setRaw ("reverbBypass", 1.0f);
                w.editor->updateEffectBypassStates();
                MouseDriver (*w.editor).move (w.onWindow ({ 253.0f, 637.0f }));
                ASSERT_EQ (w.editor->getHeaderHover().effect, 1);
            }

            const auto whole = w.editor->createComponentSnapshot (w.editor->getLocalBounds());

            // Thin strips across the whole width, but not over the constellation, which moves with the clock. (The
            // renderer itself shades a shape cut by a clip's edge by one step on that edge: strips span the width, and
            // a difference of one step is the renderer's.)
            juce::RectangleList<int> strips;
            const auto constellation = (juce::Rectangle<float> (0.0f, 100.0f, 660.0f, 265.0f) * scale).getSmallestIntegerContainer();
            for (int y = 0; y < whole.getHeight(); y += 7)
                if (! constellation.intersects (juce::Rectangle<int> (0, y, whole.getWidth(), 2)))
                    strips.add ({ 0, y, whole.getWidth(), 2 });

            // Each strip repainted on its own, as a window repaints a small area.
            juce::Image part (juce::Image::ARGB, whole.getWidth(), whole.getHeight(), true);
            for (const auto& strip : strips)
            {
                juce::Graphics g (part);
                g.reduceClipRegion (strip);
                w.editor->paintEntireComponent (g, true);
            }

            int differing = 0;
            for (const auto& r : strips)
                for (int y = r.getY(); y < r.getBottom(); ++y)
                    for (int x = r.getX(); x < r.getRight(); ++x)
                        differing += isNear (part.getPixelAt (x, y), whole.getPixelAt (x, y), 1) ? 0 : 1;

            EXPECT_EQ (differing, 0) << "scale " << scale << (busyFooter ? ", hovered toggle, mono, a bypassed effect" : "");
        }
    }
}
