// What the window asks to redraw: a moving modulation ring repaints its knob, a steady one nothing; a host
// change of a parameter repaints its control while the window shows (within one refresh where nothing but the
// window's poll sees it), and nothing while it does not, after which the whole window is redrawn once it shows
// again; a preset step from the window's own button repaints what it changed at once; and a repaint of part of
// the page draws the pixels of the whole page there.

#include "EditorTestSupport.h"
#include "support/ComponentImages.h"
#include "support/MessagePump.h"
#include "support/MouseDriver.h"
#include "support/RepaintRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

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

TEST (EditorRepaints, TheWindowTellsItsAnimatedDisplaysWhetherItShows)
{
    RecordedEditor w;
    auto& visualizer = w.editor->getCentreVisualizer();
    auto& envelope = w.editor->getEnvelopeDisplay();

    for (const bool showing : { true, false })
    {
        SCOPED_TRACE (showing ? "showing" : "hidden");
        w.editor->setWindowShowing (showing);
        const auto phase = visualizer.getPhase();
        w.setRaw ("modSustain", envelope.sustainValue > 0.5f ? 0.1f : 0.9f);
        pumpMessages (4 * ZevraEnvelopeDisplay::kTickMilliseconds);

        EXPECT_EQ (visualizer.getPhase() > phase, showing);
        EXPECT_EQ (std::abs (envelope.sustainValue - w.normalised ("modSustain")) < 1.0e-6f, showing);
    }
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

namespace
{
using Editor = ZevraAudioProcessorEditor;

void runRefresh (Editor& editor)
{
    for (int i = 0; i < Editor::kTicksPerRefresh; ++i)
        editor.tick();
}

juce::Rectangle<int> octaveButtons()
{
    return Editor::getOctaveButtonArea (-2).getUnion (Editor::getOctaveButtonArea (2));
}

// A value the window draws with no listener of its own, the page area (design units) that shows it, and what
// must be open or set for it to show.
struct DrawnValue
{
    const char* parameterID;
    std::function<juce::Rectangle<int> (Editor&)> area;
    std::function<void (OpenEditor&)> setUp = [] (OpenEditor&) {};
};

juce::Rectangle<int> boundsOf (const juce::Component& c) { return c.getBoundsInParent(); }

const std::vector<DrawnValue>& drawnValues()
{
    static const std::vector<DrawnValue> values {
        { "octaveTranspose", [] (Editor&) { return octaveButtons(); } },
        { "monoMode", [] (Editor&) { return Editor::getVoiceModeArea(); } },
        { "legato", [] (Editor&) { return Editor::getLegatoArea(); }, [] (OpenEditor& w) { w.setRaw ("monoMode", 1.0f); } },
        { "distBypass", [] (Editor&) { return Editor::getEffectToggleArea (0); } },
        { "reverbBypass", [] (Editor&) { return Editor::getEffectToggleArea (3); } },
        { "lfoShape", [] (Editor& e) { return boundsOf (e.getLfoDisplay()); } },
        { "osc1Waveform", [] (Editor& e) { return boundsOf (e.getOsc1Selector()); } },
        { "osc2Waveform", [] (Editor& e) { return boundsOf (e.getOsc2Selector()); } },
        // The open modulation popup shows its route's amounts.
        { "lfoToRatio", [] (Editor& e) { return boundsOf (e.getModPopup()); },
          [] (OpenEditor& w) { w.editor->getModPopup().showFor ("Ratio", "lfoToRatio", "ratio_lfoMult", "modToRatio", { 330, 300 }); } },
        { "ratio_lfoMult", [] (Editor& e) { return boundsOf (e.getModPopup()); },
          [] (OpenEditor& w) { w.editor->getModPopup().showFor ("Ratio", "lfoToRatio", "ratio_lfoMult", "modToRatio", { 330, 300 }); } },
        { "modToRatio", [] (Editor& e) { return boundsOf (e.getModPopup()); },
          [] (OpenEditor& w) { w.editor->getModPopup().showFor ("Ratio", "lfoToRatio", "ratio_lfoMult", "modToRatio", { 330, 300 }); } },
    };
    return values;
}

// A normalised value for the parameter that differs from its current one and shows differently.
float anotherValue (juce::RangedAudioParameter& parameter)
{
    return parameter.getValue() > 0.5f ? 0.0f : 1.0f;
}
} // namespace

TEST (EditorRepaints, AnOutsideChangeOfAValueDrawnWithoutAListenerRepaintsItWithinOneRefresh)
{
    for (const auto& drawn : drawnValues())
    {
        SCOPED_TRACE (drawn.parameterID);
        RecordedEditor w;
        drawn.setUp (w);
        pumpMessages();
        runRefresh (*w.editor);
        w.repaints.clear();

        // Nothing moved: a refresh repaints nothing.
        runRefresh (*w.editor);
        EXPECT_EQ (w.repaints.requests, 0);

        auto& parameter = w.parameter (drawn.parameterID);
        parameter.setValueNotifyingHost (anotherValue (parameter));
        pumpMessages();
        runRefresh (*w.editor);

        const auto area = w.editor->getLocalArea (&w.editor->getContent(), drawn.area (*w.editor));
        EXPECT_TRUE (w.repaints.areas.containsRectangle (area)) << area.toString() << " in " << w.repaints.areas.getBounds().toString();

        w.repaints.clear();
        runRefresh (*w.editor);
        EXPECT_EQ (w.repaints.requests, 0) << "once shown, a value is not drawn again";
    }
}

TEST (EditorRepaints, AStateRestoreThatMovesTheCurrentPresetRepaintsTheOpenBrowser)
{
    RecordedEditor w;
    auto& browser = w.editor->getPresetBrowser();
    w.editor->openPresetBrowser();
    pumpMessages();
    runRefresh (*w.editor);
    w.repaints.clear();

    // A restored state names another preset, which the list marks as current.
    ZevraAudioProcessor other;
    other.presetManager->setCurrentIndex (3);
    juce::MemoryBlock state;
    other.getStateInformation (state);
    w.processor->setStateInformation (state.getData(), (int) state.getSize());
    ASSERT_EQ (w.processor->presetManager->getCurrentIndex(), 3);
    w.repaints.clear();

    runRefresh (*w.editor);
    EXPECT_TRUE (w.repaints.areas.containsRectangle (w.areaOf (browser)));
}

TEST (EditorRepaints, SteppingToAPresetWhereADrawnValueDiffersRepaintsItAtOnce)
{
    RecordedEditor w;
    auto& presets = *w.processor->presetManager;
    int stepped = 0;

    for (const auto& drawn : drawnValues())
    {
        if (juce::String (drawn.parameterID).contains ("Ratio") || juce::String (drawn.parameterID).contains ("ratio"))
            continue; // the popup closes on a click of the page's buttons

        const auto shown = [&] (int index, const char* id)
        {
            auto& parameter = w.parameter (id);
            const auto& values = presets.presets[(size_t) index].values;
            const auto found = values.find (id);
            return found == values.end() ? parameter.getDefaultValue() : parameter.convertTo0to1 (found->second);
        };

        // A switched effect repaints the whole window, which holds every area: the two presets differ in no effect
        // switch but the drawn value's own.
        const auto sameEffectSwitches = [&] (int a, int b)
        {
            for (const auto& toggle : Editor::kEffectToggles)
                if (juce::String (toggle.bypassParameterID) != drawn.parameterID
                    && std::abs (shown (a, toggle.bypassParameterID) - shown (b, toggle.bypassParameterID)) > 1.0e-3f)
                    return false;
            return true;
        };

        // Legato shows only where both play mono.
        const auto legatoShows = [&] (int a, int b)
        {
            return juce::String (drawn.parameterID) != "legato" || (shown (a, "monoMode") > 0.5f && shown (b, "monoMode") > 0.5f);
        };

        // Two neighbouring built-in presets that differ in the value.
        int from = -1;
        for (int i = 0; i + 1 < presets.getNumPresets() && from < 0; ++i)
            if (presets.getPresetBank (i) == "Factory" && presets.getPresetBank (i + 1) == "Factory"
                && std::abs (shown (i, drawn.parameterID) - shown (i + 1, drawn.parameterID)) > 1.0e-3f
                && sameEffectSwitches (i, i + 1) && legatoShows (i, i + 1))
                from = i;

        if (from < 0)
            continue;

        SCOPED_TRACE (drawn.parameterID + juce::String (" from ") + presets.getPresetName (from));
        presets.loadPreset (from);
        pumpMessages();
        runRefresh (*w.editor);
        w.repaints.clear();

        // The window's own ">" repaints at once, before any refresh or posted message.
        MouseDriver (*w.editor).click (w.onWindow ({ 449.0f, 31.0f }));
        ASSERT_EQ (presets.getCurrentIndex(), from + 1);

        const auto area = w.editor->getLocalArea (&w.editor->getContent(), drawn.area (*w.editor));
        EXPECT_TRUE (w.repaints.areas.containsRectangle (area)) << area.toString();

        const bool ownSwitchRepaintsAll = juce::String (drawn.parameterID).endsWith ("Bypass");
        if (! ownSwitchRepaintsAll)
        {
            EXPECT_FALSE (w.repaints.areas.containsRectangle (w.editor->getLocalBounds())) << "only what changed";
        }

        ++stepped;
    }

    // The built-in bank differs in most of them from one preset to the next.
    EXPECT_GE (stepped, 5);
}
