// The window's controls bound to the real engine: the knob and route tables against the parameter layout,
// what each knob edits and where it sits, bypass dimming, the sync labels, the modulation rings from the
// engine's display values, the modulation popup on a right press, info mode and the preset browser.

#include "EditorTestSupport.h"
#include "support/GestureRecorder.h"
#include "support/MessagePump.h"
#include "support/MouseDriver.h"
#include "support/ScopedHome.h"
#include "support/UniqueTempFolder.h"
#include "presets/PresetsLocation.h"
#include "ui/controls/KnobValueText.h"
#include "ui/look/ZevraColours.h"

#include <gtest/gtest.h>

#include <set>

using namespace zevratest;
using Editor = ZevraAudioProcessorEditor;

namespace
{
// Runs timer ticks until the shared refresh has come round to this window.
void runRefresh (Editor& editor)
{
    // Calls tick() directly instead of waiting on the editor's timer, so a test decides when host
    // changes reach the window. Several tests check that nothing changed before this call and that
    // it did after.
    for (int i = 0; i < Editor::kTicksPerRefresh; ++i)
        editor.tick();
}

// The knob's bounds are in the content's coordinates; onWindow turns their centre into a window
// point the MouseDriver can press on.
juce::Point<float> knobCentre (OpenEditor& w, const char* parameterID)
{
    return w.onWindow (w.editor->getKnob (parameterID).getBoundsInParent().toFloat().getCentre());
}

// A point on the knob's label strip, in window coordinates.
juce::Point<float> knobLabel (OpenEditor& w, const char* parameterID)
{
    // getLabelArea is relative to the knob itself, so the knob's position is added to bring it
    // into the content's coordinates before the conversion to the window.
    auto& knob = w.editor->getKnob (parameterID);
    const auto label = knob.getLabelArea() + knob.getPosition().toFloat();
    return w.onWindow (label.getCentre());
}
} // namespace

// Collects every parameter ID the editor's tables and constants name and looks each one up in a
// fresh processor's layout. A name the layout lacks gives a null from getParameter and fails with
// that ID printed.
TEST (EditorTables, EveryIdTheWindowNamesIsAParameterOfTheLayout)
{
    ZevraAudioProcessor processor;
    std::vector<juce::String> ids { Editor::kOutputParameterID, Editor::kOscMixParameterID, Editor::kOctaveParameterID,
                                    Editor::kMonoParameterID, Editor::kLegatoParameterID,
                                    Editor::kOsc1WaveformParameterID, Editor::kOsc2WaveformParameterID };

    for (const auto* id : RadialVisualizer::kParameterIDs)
        ids.push_back (id);

    for (const auto& tableRow : kKnobTable)
        ids.push_back (tableRow.parameterID);

    for (const auto& route : kModRouteTable)
    {
        ids.push_back (route.knobParameterID);
        ids.push_back (route.lfoDepthParamID);
        ids.push_back (route.lfoMultParamID);
        // Routes without an envelope depth carry an empty modDepthParamID (distAmount and
        // reverbMix in the ring test below), so only non-empty ones are looked up.
        if (juce::String (route.modDepthParamID).isNotEmpty())
            ids.push_back (route.modDepthParamID);
    }

    for (const auto& toggle : Editor::kEffectToggles)
        ids.push_back (toggle.bypassParameterID);

    for (const auto& sync : Editor::kSyncKnobs)
        ids.push_back (sync.syncParameterID);

    for (const auto& id : ids)
        EXPECT_NE (processor.apvts.getParameter (id), nullptr) << id;
}

// Checks the static tables against each other: unique knob IDs, routes that point at real knobs,
// the large/small split, the page positions and a binding order that covers every row.
TEST (EditorTables, TheTablesHoldTogether)
{
    // Each parameter has one knob; each route names a knob of the table, and no knob has two routes.
    std::set<std::string> knobIDs, routedKnobs;
    // set::insert returns false in .second for an ID already present, so a parameter with two knob
    // rows fails here.
    for (const auto& tableRow : kKnobTable)
        EXPECT_TRUE (knobIDs.insert (tableRow.parameterID).second) << tableRow.parameterID;

    for (const auto& route : kModRouteTable)
    {
        // knobRowOf gives a row of zero or more for an ID of the knob table, so a route naming any
        // other ID fails here.
        EXPECT_GE (knobRowOf (route.knobParameterID), 0) << route.knobParameterID;
        EXPECT_TRUE (routedKnobs.insert (route.knobParameterID).second) << route.knobParameterID;
    }

    // The large knobs come first, in the order and colours of the knob accents the page draws with.
    for (int row = 0; row < kNumKnobs; ++row)
    {
        const auto& tableRow = kKnobTable[(size_t) row];
        // All rows below kNumLargeKnobs must be large and all rows from there on small, so the
        // large knobs form one block at the front of the table.
        EXPECT_EQ (tableRow.size, row < kNumLargeKnobs ? KnobSize::large : KnobSize::small) << tableRow.parameterID;

        if (row < kNumLargeKnobs)
        {
            EXPECT_EQ (juce::Colour (tableRow.accent), kKnobAccents[row]) << tableRow.parameterID;
        }
    }

    // The rows of the page: the LFO row 62 apart, the envelope row 49 apart, the effects in groups of three.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (kKnobTable[(size_t) (8 + i)].x, 24 + 62 * i);
    // Envelope rows 13 to 18 start at x 340 and step by 49: 340, 389, 438, 487, 536, 585.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (kKnobTable[(size_t) (13 + i)].x, 340 + 49 * i);
    for (int g = 0; g < 4; ++g)
    {
        for (int j = 0; j < 3; ++j)
        {
            // Effect knobs start at row 19, three per effect; for example group 1, knob 2 is row
            // 24 at x 26 + 153 + 100 = 279.
            const auto& tableRow = kKnobTable[(size_t) (19 + 3 * g + j)];
            EXPECT_EQ (tableRow.x, 26 + 153 * g + 50 * j) << tableRow.parameterID;
            EXPECT_EQ (juce::Colour (tableRow.accent), kLavender) << tableRow.parameterID;
            EXPECT_EQ (tableRow.y, 650);
        }
    }

    // Bound in table order with the distortion type last.
    std::set<int> bound (kKnobBindingOrder.begin(), kKnobBindingOrder.end());
    // Duplicates collapse in the set, so a size of kNumKnobs needs that many distinct rows in the
    // binding order.
    EXPECT_EQ ((int) bound.size(), kNumKnobs);
    EXPECT_EQ (kKnobBindingOrder.back(), knobRowOf ("distType"));
}

// For every row, checks the knob's name, format, help, size, accent, steps and bounds against the
// table, that host automation reaches it, and that a wheel notch on it writes only its own
// parameter in a single gesture.
TEST (EditorBinding, EveryKnobEditsItsRowsParameterWhereTheTablePutsIt)
{
    OpenEditor w;
    MouseDriver mouse (*w.editor);
    GestureRecorder recorder (*w.processor);

    for (int row = 0; row < kNumKnobs; ++row)
    {
        const auto& tableRow = kKnobTable[(size_t) row];
        SCOPED_TRACE (tableRow.parameterID);
        auto& knob = w.editor->getKnob (row);

        EXPECT_EQ (knob.name, tableRow.label);
        EXPECT_EQ (knob.formatCode, tableRow.formatCode);
        EXPECT_EQ (knob.helpText, tableRow.helpText);
        EXPECT_EQ (knob.size, tableRow.size);
        // A row whose accent is kKeepAccent keeps the gold default; every other row takes its
        // table colour.
        EXPECT_EQ (knob.accent, tableRow.accent == kKeepAccent ? kGold : juce::Colour (tableRow.accent));
        EXPECT_EQ (knob.steps, row == knobRowOf ("distType") ? 5 : 0);
        const bool large = tableRow.size == KnobSize::large;
        // Large knobs take a 62 by 74 box and small ones 48 by 58, both placed at the table's x
        // and y.
        EXPECT_EQ (knob.getBoundsInParent(), juce::Rectangle<int> (tableRow.x, tableRow.y, large ? 62 : 48, large ? 74 : 58));

        // The host moves the parameter: the knob follows; the knob's range is the parameter's.
        auto& parameter = w.parameter (tableRow.parameterID);
        EXPECT_EQ (knob.valueRange.start, parameter.getNormalisableRange().start);
        EXPECT_EQ (knob.valueRange.end, parameter.getNormalisableRange().end);
        // The message pump lets the parameter change reach the knob before its value is compared;
        // knob.value is in the same normalised units as getValue.
        parameter.setValueNotifyingHost (0.75f);
        pumpMessages();
        EXPECT_NEAR (knob.value, parameter.getValue(), 1.0e-6f);
    }

    // Every knob that is not dimmed takes a wheel notch at its centre and writes its own parameter.
    w.setRaw ("delayBypass", 0.0f);
    // Applies the bypass states at once rather than through a refresh, so the delay knobs,
    // switched on just above, are live for the wheel.
    w.editor->updateEffectBypassStates();

    for (int row = 0; row < kNumKnobs; ++row)
    {
        const auto& tableRow = kKnobTable[(size_t) row];
        recorder.clear();
        const auto before = w.normalised (tableRow.parameterID);
        // A negative vertical wheel delta of one notch must lower the value.
        mouse.wheel (knobCentre (w, tableRow.parameterID), 0.0f, -MouseDriver::notch);
        EXPECT_LT (w.normalised (tableRow.parameterID), before) << tableRow.parameterID;
        // One gesture on this parameter and one gesture in total: the wheel touched nothing else.
        EXPECT_EQ (recorder.gestures (tableRow.parameterID), 1) << tableRow.parameterID;
        EXPECT_EQ (recorder.gestures(), 1) << tableRow.parameterID;
    }

    // Over all the wheel moves, the recorder must report none of the gesture problems it tracks.
    EXPECT_TRUE (recorder.isBalanced()) << recorder.problems();
}

// Checks that the distortion type reads as five named kinds and that the knobs' stacking order
// matches the binding order, with the output slider and popup above them.
TEST (EditorBinding, TheDistortionTypeSnapsToItsFiveKindsAndLiesOnTop)
{
    OpenEditor w;
    auto& knob = w.editor->getKnob ("distType");

    const char* kinds[] { "TUBE", "TAPE", "FUZZ", "BIT", "FOLD" };
    for (int i = 0; i < 5; ++i)
    {
        // Values sit 0.05 past each of the five positions spaced 0.25 apart; for example i = 1
        // gives 0.3, which must still read TAPE.
        knob.setValue ((float) i / 4.0f + 0.05f, true);
        EXPECT_EQ (formatKnobValue (knob.value, knob.formatCode, knob.valueRange), kinds[i]);
    }

    // Knobs lie on the page in binding order, under the output slider and the modulation popup.
    const auto& children = w.editor->getContent().getChildren();
    // Walks the content's children back to front and records the knob rows in the order they
    // appear.
    std::vector<int> knobOrder;
    for (auto* child : children)
        for (int row = 0; row < kNumKnobs; ++row)
            if (child == &w.editor->getKnob (row))
                knobOrder.push_back (row);

    EXPECT_EQ (knobOrder, std::vector<int> (kKnobBindingOrder.begin(), kKnobBindingOrder.end()));
    // The output slider sits directly above distType, the last knob bound, so it is above every
    // knob.
    EXPECT_EQ (children.indexOf (&w.editor->getOutputSlider()), children.indexOf (&knob) + 1);
    // The modulation popup is the last child, in front of everything else on the page.
    EXPECT_EQ (children.getLast(), &w.editor->getModPopup());
}

// For each of the four effects: automation of its bypass dims exactly its three knobs at the next
// refresh, presses pass through them, and the page toggle restores them immediately.
TEST (EditorBinding, ABypassedEffectsKnobsAreDimmedAndLetClicksThrough)
{
    struct Case
    {
        const char* bypassID;
        std::array<const char*, 3> knobs;
    };

    const Case cases[] {
        { "distBypass", { "distType", "distAmount", "distMix" } },
        { "chorusBypass", { "chorusRate", "chorusDepth", "chorusMix" } },
        { "delayBypass", { "delayTime", "delayFeedback", "delayMix" } },
        { "reverbBypass", { "reverbSize", "reverbDamping", "reverbMix" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.bypassID);
        OpenEditor w;
        MouseDriver mouse (*w.editor);
        // Every effect is switched on first, so the only knobs that can be dimmed are those of the
        // bypass this case sets.
        for (const auto& other : cases)
            w.setRaw (other.bypassID, 0.0f);
        runRefresh (*w.editor);

        // Dimmed means all three together: alpha below one half, no clicks taken by the knob or
        // its children, and a hit test at its centre landing on the content behind it.
        const auto dimmed = [&] (const char* id)
        {
            auto& knob = w.editor->getKnob (id);
            bool self = true, children = true;
            knob.getInterceptsMouseClicks (self, children);
            return knob.getAlpha() < 0.5f && ! self && ! children
                && mouse.componentAt (knobCentre (w, id)) == &w.editor->getContent();
        };

        const auto dimmedKnobs = [&]
        {
            std::vector<juce::String> found;
            for (const auto& tableRow : kKnobTable)
                if (dimmed (tableRow.parameterID))
                    found.emplace_back (tableRow.parameterID);
            return found;
        };

        // The expected list is in table order, as dimmedKnobs walks the table.
        const std::vector<juce::String> ownKnobs (c.knobs.begin(), c.knobs.end());
        EXPECT_TRUE (dimmedKnobs().empty());

        // Host automation reaches the knobs at the next refresh, not at once.
        w.setRaw (c.bypassID, 1.0f);
        EXPECT_TRUE (dimmedKnobs().empty());
        runRefresh (*w.editor);
        EXPECT_EQ (dimmedKnobs(), ownKnobs);
        // Dimmed knobs are drawn at about 0.35 alpha.
        EXPECT_NEAR (w.editor->getKnob (c.knobs[0]).getAlpha(), 0.35f, 0.005f);

        // A press on a dimmed knob reaches the page under it and moves nothing.
        const auto before = w.normalised (c.knobs[1]);
        // A press and an upward drag of 30 pixels that would move the knob if it took the mouse;
        // the parameter must stay where it was.
        mouse.press (knobCentre (w, c.knobs[1]));
        mouse.drag (knobCentre (w, c.knobs[1]) - juce::Point<float> (0.0f, 30.0f));
        mouse.release (knobCentre (w, c.knobs[1]) - juce::Point<float> (0.0f, 30.0f));
        EXPECT_EQ (w.normalised (c.knobs[1]), before);

        // The page's own toggle switches the effect on and brings the knobs back at once.
        const auto toggle = Editor::getEffectToggleArea ((int) (&c - cases));
        // The case's index, from its address minus the array start, is the toggle index:
        // distortion, chorus, delay and reverb in that order.
        mouse.click (w.onWindow (toggle.getCentre().toFloat()));
        EXPECT_EQ (w.normalised (c.bypassID), 0.0f);
        EXPECT_TRUE (dimmedKnobs().empty());
        // Unlike host automation, the page's own toggle restores full alpha without waiting for a
        // refresh.
        EXPECT_FLOAT_EQ (w.editor->getKnob (c.knobs[2]).getAlpha(), 1.0f);
        EXPECT_EQ (mouse.componentAt (knobCentre (w, c.knobs[2])), &w.editor->getKnob (c.knobs[2]));
    }
}

// For the LFO rate and delay time, checks that the sync switch changes the knob's name, format and
// steps at the next refresh, while the parameter value stays and the knob shows the nearest
// division.
TEST (EditorBinding, SyncLabelsFollowTheSyncSwitches)
{
    struct Case
    {
        const char* knob;
        const char* syncID;
        const char* freeLabel;
        const char* freeFormat;
    };

    for (const auto& c : { Case { "lfoRate", "lfoSync", "Rate", "hz" }, Case { "delayTime", "delaySync", "Time", "dltime" } })
    {
        SCOPED_TRACE (c.knob);
        OpenEditor w;
        // Delay is switched on so the delay time knob is not dimmed while it is tested.
        w.setRaw ("delayBypass", 0.0f);
        runRefresh (*w.editor);
        auto& knob = w.editor->getKnob (c.knob);

        const auto expectShows = [&] (bool synced)
        {
            EXPECT_EQ (knob.synced, synced);
            EXPECT_EQ (knob.name, synced ? "Sync" : c.freeLabel);
            EXPECT_EQ (knob.formatCode, synced ? "sync" : c.freeFormat);
            // Synced knobs have 15 steps; free knobs are continuous, with 0 steps.
            EXPECT_EQ (knob.steps, synced ? 15 : 0);
        };

        expectShows (false);

        // Automation switches the label at the window's next refresh, not at once; the parameter's value stays,
        // and the knob shows it at the nearest division.
        const auto value = w.normalised (c.knob);
        // setRaw changes the switch behind the window's back; expectShows(false) right after
        // proves the label waits for the refresh.
        w.setRaw (c.syncID, 1.0f);
        expectShows (false);
        runRefresh (*w.editor);
        expectShows (true);
        EXPECT_EQ (w.normalised (c.knob), value);
        // Fifteen steps put the divisions at multiples of 1/14. For example, 0.4877 times 14 is
        // 6.83, which rounds to 7, so the knob shows 0.5.
        EXPECT_FLOAT_EQ (knob.value, std::round (value * 14.0f) / 14.0f);

        // Synced, the same value reads as a division and the knob snaps to the fifteen of them.
        knob.setValue (0.5f, true);
        // 0.5 is division 7 of 0 to 14, which reads 1/4.
        EXPECT_EQ (formatKnobValue (knob.value, knob.formatCode, knob.valueRange), "1/4");
        knob.setValue (0.52f, true);
        // 0.52 times 14 is 7.28, which rounds to division 7, so the knob snaps back to 0.5.
        EXPECT_FLOAT_EQ (knob.value, 0.5f);

        w.setRaw (c.syncID, 0.0f);
        runRefresh (*w.editor);
        expectShows (false);
        // The free format hz ends its text in Hz and dltime in ms.
        EXPECT_TRUE (formatKnobValue (knob.value, knob.formatCode, knob.valueRange).endsWith (juce::String (c.freeFormat) == "hz" ? "Hz" : "ms"));
    }
}

namespace
{
// The plug-in state of a processor whose named parameters hold the given normalised values.
juce::MemoryBlock stateWith (std::initializer_list<std::pair<const char*, float>> values)
{
    // A separate processor with default values, with only the named parameters moved, serialised
    // into the same form a host would hand to setStateInformation.
    ZevraAudioProcessor source;
    for (const auto& [id, value] : values)
        source.apvts.getParameter (id)->setValueNotifyingHost (value);

    juce::MemoryBlock state;
    source.getStateInformation (state);
    return state;
}

// Where a knob with the given steps stands for a normalised value.
float snapped (float value, int steps)
{
    ZevraKnob knob ("", KnobSize::small);
    knob.steps = steps;
    // Starting at -1, outside 0 to 1, the result comes only from what setValue makes of the input
    // and the steps.
    knob.value = -1.0f;
    knob.setValue (value, false);
    return knob.value;
}
} // namespace

// 2 knobs times 2 sync states before, 2 after, 2 values before and 3 after gives 48 restores, each
// checking that the knob ends at its parameter's value snapped the way its final sync state
// requires.
TEST (EditorBinding, ARestoreThatSwitchesSyncLeavesTheKnobAtItsParametersValue)
{
    // 0.5 lies on the fifteen divisions (1/4), 0.4877 between two of them (3.33 Hz free).
    for (const auto& [knobID, syncID] : { std::pair { "lfoRate", "lfoSync" }, std::pair { "delayTime", "delaySync" } })
        for (const bool syncedBefore : { false, true })
            for (const bool syncedAfter : { false, true })
                for (const float before : { 0.5f, 0.4877f })
                    for (const float after : { 0.5f, 0.4877f, 0.93f })
                    {
                        SCOPED_TRACE (juce::String (knobID) + (syncedBefore ? " synced" : " free") + " at " + juce::String (before)
                                      + " to" + (syncedAfter ? " synced" : " free") + " at " + juce::String (after));
                        OpenEditor w;
                        auto& knob = w.editor->getKnob (knobID);

                        // Two restores in turn, each pumped and refreshed, so the second lands on
                        // a window already showing the first one's sync state.
                        for (const auto& [synced, value] : { std::pair { syncedBefore, before }, std::pair { syncedAfter, after } })
                        {
                            const auto state = stateWith ({ { syncID, synced ? 1.0f : 0.0f }, { knobID, value } });
                            w.processor->setStateInformation (state.getData(), (int) state.getSize());
                            pumpMessages();
                            runRefresh (*w.editor);
                        }

                        ASSERT_EQ (knob.synced, syncedAfter);
                        // With sync on, the expected value is the parameter snapped to fifteen
                        // steps; with sync off it is the parameter's own value.
                        EXPECT_FLOAT_EQ (knob.value, snapped (w.normalised (knobID), syncedAfter ? 15 : 0));
                    }
}

// For every built-in preset with either sync switch on, steps to the next and previous preset and
// checks that each sync knob shows the new preset's sync state and value.
TEST (EditorBinding, SteppingFromATempoSyncedPresetLeavesTheKnobsAtTheirParametersValues)
{
    OpenEditor w;
    auto& presets = *w.processor->presetManager;
    int synced = 0;

    for (int i = 0; i < presets.getNumPresets(); ++i)
    {
        const auto& values = presets.presets[(size_t) i].values;
        // A preset that lacks the ID counts as off; a stored value above 0.5 counts as on.
        const auto isOn = [&] (const char* id) { return values.count (id) != 0 && values.at (id) > 0.5f; };

        if (! isOn ("lfoSync") && ! isOn ("delaySync"))
            continue;

        ++synced;
        presets.loadPreset (i);
        runRefresh (*w.editor);

        for (const int step : { 1, -1 })
        {
            SCOPED_TRACE (presets.getPresetName (i) + (step > 0 ? " then next" : " then previous"));
            // Reloaded for each direction, so both steps start from the same synced preset.
            presets.loadPreset (i);
            runRefresh (*w.editor);
            // (449, 31) and (211, 31) are header points the test uses for next and previous, as
            // the trace text names them.
            MouseDriver (*w.editor).click (w.onWindow ({ step > 0 ? 449.0f : 211.0f, 31.0f }));
            pumpMessages();

            for (const auto& sync : Editor::kSyncKnobs)
            {
                const auto& knob = w.editor->getKnob (sync.row);
                const auto* id = kKnobTable[(size_t) sync.row].parameterID;
                // The knob's sync state must match the new preset's switch, read as on above 0.5.
                EXPECT_EQ (knob.synced, w.normalised (sync.syncParameterID) > 0.5f) << id;
                EXPECT_FLOAT_EQ (knob.value, snapped (w.normalised (id), knob.synced ? 15 : 0)) << id;
            }
        }
    }

    // At least one synced preset must exist, otherwise the loop above checked nothing.
    EXPECT_GT (synced, 0) << "the built-in bank has tempo-synced presets";
}

// A click on a sync knob's label toggles its sync switch directly, without a refresh, as one
// complete gesture, and leaves the knob's own parameter alone.
TEST (EditorBinding, AClickOnASyncLabelSwitchesSyncInOneGestureAtOnce)
{
    OpenEditor w;
    w.setRaw ("delayBypass", 0.0f);
    runRefresh (*w.editor);
    MouseDriver mouse (*w.editor);
    GestureRecorder recorder (*w.processor);

    for (const auto& [knobID, syncID] : { std::pair { "lfoRate", "lfoSync" }, std::pair { "delayTime", "delaySync" } })
    {
        auto& knob = w.editor->getKnob (knobID);
        const auto value = w.normalised (knobID);

        // The label strip lies below the knob's dial, so this click reaches the label handler
        // rather than the dial drag.
        mouse.click (knobLabel (w, knobID));
        EXPECT_EQ (w.normalised (syncID), 1.0f) << knobID;
        EXPECT_TRUE (knob.synced) << knobID;
        EXPECT_EQ (knob.name, "Sync") << knobID;

        // Clears the driver's record of the last click before a second click on the same spot.
        mouse.forgetClicks();
        mouse.click (knobLabel (w, knobID));
        EXPECT_EQ (w.normalised (syncID), 0.0f) << knobID;
        EXPECT_FALSE (knob.synced) << knobID;

        // Two clicks, two complete gestures on the switch, and the knob's own value untouched.
        EXPECT_EQ (recorder.gestures (syncID), 2) << knobID;
        // One write per click: each gesture sets the switch once.
        EXPECT_EQ (recorder.writes (syncID), 2) << knobID;
        EXPECT_EQ (recorder.gestures (knobID), 0) << knobID;
        EXPECT_EQ (w.normalised (knobID), value) << knobID;
    }

    EXPECT_TRUE (recorder.isBalanced()) << recorder.problems();
}

// Checks each routed knob's ring against the engine's display values and its route depths, a small
// threshold before a ring moves, and that every route is attached to its knob.
TEST (EditorBinding, ModulationRingsFollowTheEnginesDisplayValues)
{
    OpenEditor w;
    auto& processor = *w.processor;
    // Display values per LFO multiplier index: a route whose mult is n reads lfoDisplayValues[n].
    const float lfo[5] { 0.1f, -0.2f, 0.3f, -0.4f, 0.5f };
    for (size_t i = 0; i < 5; ++i)
        processor.lfoDisplayValues[i] = lfo[i];
    // The envelope level that every envelope depth is scaled by.
    processor.modEnvDisplayLevel = 0.8f;

    struct Case
    {
        const char* knob;
        const char* depthID;
        float depth;
        const char* multID;
        float mult;
        const char* modID; // empty: no envelope depth
        float modDepth;
        float ring;
    };

    // Each ring is the LFO depth times lfoDisplayValues[mult] plus the envelope depth times 0.8.
    // For example, ratio gives 0.5 × 0.5 + 0.25 × 0.8 = 0.45, and feedback gives -1 × 0.1 + 0 =
    // -0.1.
    const Case cases[] {
        { "ratio", "lfoToRatio", 0.5f, "ratio_lfoMult", 4.0f, "modToRatio", 0.25f, 0.5f * 0.5f + 0.25f * 0.8f },
        { "feedback", "lfoToFeedback", -1.0f, "feedback_lfoMult", 0.0f, "modToFeedback", 0.0f, -0.1f },
        { "chaos", "lfoToChaos", 0.0f, "chaos_lfoMult", 2.0f, "chaos_modDepth", -0.5f, -0.4f },
        { "tame", "tame_lfoDepth", 1.0f, "tame_lfoMult", 3.0f, "tame_modDepth", 0.0f, -0.4f },
        { "detune", "detune_lfoDepth", 0.2f, "detune_lfoMult", 1.0f, "detune_modDepth", 1.0f, 0.2f * -0.2f + 0.8f },
        { "distAmount", "distAmount_lfoDepth", 0.6f, "distAmount_lfoMult", 2.0f, "", 0.0f, 0.18f },
        { "reverbMix", "reverbMix_lfoDepth", -0.5f, "reverbMix_lfoMult", 4.0f, "", 0.0f, -0.25f },
    };

    for (const auto& c : cases)
    {
        w.setRaw (c.depthID, c.depth);
        w.setRaw (c.multID, c.mult);
        if (juce::String (c.modID).isNotEmpty())
            w.setRaw (c.modID, c.modDepth);
    }

    w.editor->updateModulationRings();

    for (const auto& c : cases)
        EXPECT_NEAR (w.editor->getKnob (c.knob).modAmount, c.ring, 1.0e-5f) << c.knob;

    // Knobs without a route never show a ring.
    for (const auto* id : { "attack", "release", "lfoRate", "modAttack", "distType", "chorusRate" })
        EXPECT_EQ (w.editor->getKnob (id).modAmount, 0.0f) << id;

    // A move of 0.0004 leaves the ring where it was; one of 0.0006 moves it.
    auto& ratio = w.editor->getKnob ("ratio");
    const auto shown = ratio.modAmount;
    // With ratio's envelope depth at 0.25, raising the level by 0.0004 / 0.25 lifts the ring's
    // target by 0.0004, which is below the step the ring needs to move.
    processor.modEnvDisplayLevel = 0.8f + 0.0004f / 0.25f;
    w.editor->updateModulationRings();
    EXPECT_EQ (ratio.modAmount, shown);
    // The same reasoning with 0.0006, which is enough to move the ring by that amount.
    processor.modEnvDisplayLevel = 0.8f + 0.0006f / 0.25f;
    w.editor->updateModulationRings();
    EXPECT_NEAR (ratio.modAmount, shown + 0.0006f, 1.0e-5f);

    // Every route of the table is in the window, on its knob.
    ASSERT_EQ (w.editor->getModRoutes().size(), kModRouteTable.size());
    // Routes are kept in table order, each attached to the knob its table row names.
    for (size_t i = 0; i < kModRouteTable.size(); ++i)
        EXPECT_EQ (w.editor->getModRoutes()[i].knob, &w.editor->getKnob (kModRouteTable[i].knobParameterID));
}

// A right press on a routed knob opens, or moves, the popup with that knob's label, shows the
// envelope row only for routes that have one, and places the panel above the knob.
TEST (EditorBinding, ARightPressOnARoutedKnobOpensItsPopupAboveIt)
{
    OpenEditor w;
    MouseDriver mouse (*w.editor);
    auto& popup = w.popup();

    struct Case
    {
        const char* knob;
        const char* label;
        bool envelopeRow;
    };

    for (const auto& c : { Case { "ratio", "Ratio", true }, Case { "tone", "Tone", true }, Case { "distAmount", "Dist Amt", false },
                           Case { "reverbDamping", "Reverb Damp", false } })
    {
        // Pressed while the popup shows for another knob: it moves to this one.
        mouse.press (knobCentre (w, c.knob), MouseDriver::right);
        // The popup opens on the press; the release only finishes the gesture.
        mouse.release (knobCentre (w, c.knob));
        ASSERT_TRUE (popup.isVisible()) << c.knob;
        EXPECT_EQ (popup.getLabel(), c.label);
        // Ratio and Tone have envelope depths; the two effect knobs' routes do not, so they show
        // no envelope row.
        EXPECT_EQ (popup.hasEnvelopeRow(), c.envelopeRow) << c.knob;

        // Centred over the knob unless the page edge pushes it aside, and above it.
        const auto knob = w.editor->getKnob (c.knob).getBoundsInParent();
        // The panel area is in the popup's own coordinates; adding the popup's position moves it
        // into the content's.
        const auto panel = popup.getPanelArea() + popup.getPosition().toFloat();
        // Near the 660-wide page's edges the panel is pushed aside, so centring is checked only
        // when it keeps 4 pixels clear of both sides.
        if (panel.getX() > 4.0f && panel.getRight() < 656.0f)
        {
            EXPECT_NEAR (panel.getCentreX(), (float) knob.getCentreX(), 1.0f) << c.knob;
        }
        if (panel.getY() > 4.0f)
        {
            EXPECT_LT (panel.getBottom(), (float) knob.getCentreY()) << c.knob;
        }
    }

    // A routed knob's depths are what the popup edits.
    const auto& route = w.editor->getModRoutes().front();
    // The first route is ratio's, and its three depth IDs are what the popup edits.
    EXPECT_EQ (route.lfoDepthParamID, "lfoToRatio");
    EXPECT_EQ (route.lfoMultParamID, "ratio_lfoMult");
    EXPECT_EQ (route.modDepthParamID, "modToRatio");

    // An unrouted knob opens nothing and leaves an open popup alone; a left press on the page closes it.
    for (const auto* id : { "attack", "lfoRate", "distType" })
    {
        // The label stays Reverb Damp from the loop's last case, so an unrouted knob neither
        // opened another popup nor closed this one.
        mouse.press (knobCentre (w, id), MouseDriver::right);
        mouse.release (knobCentre (w, id));
        EXPECT_EQ (popup.getLabel(), "Reverb Damp") << id;
    }

    // A left click on an empty part of the page closes the popup.
    mouse.click (w.onWindow ({ 330.0f, 600.0f }));
    EXPECT_FALSE (popup.isVisible());
}

TEST (EditorBinding, InfoModeReachesEveryKnob)
{
    OpenEditor w;
    MouseDriver mouse (*w.editor);
    const auto info = w.onWindow (Editor::getInfoButtonArea().getCentre().toFloat());

    for (const bool on : { true, false })
    {
        // Each click on the info button flips the mode, first on and then off, and every knob's
        // help flag follows.
        mouse.click (info);
        mouse.forgetClicks();
        EXPECT_EQ (w.editor->isInfoModeOn(), on);
        for (int row = 0; row < kNumKnobs; ++row)
            EXPECT_EQ (w.editor->getKnob (row).showHelp, on) << kKnobTable[(size_t) row].parameterID;
    }
}

// Each large knob's parameter drives the constellation value at the same index.
TEST (EditorBinding, TheConstellationFollowsTheLargeKnobs)
{
    OpenEditor w;

    for (int i = 0; i < kNumLargeKnobs; ++i)
    {
        auto& parameter = w.parameter (kKnobTable[(size_t) i].parameterID);
        parameter.setValueNotifyingHost (0.1f * (float) (i + 1));
        pumpMessages();
        // The constellation shows the parameter's normalised value exactly, and that value is
        // within 0.001 of the 0.1 steps that were set.
        EXPECT_NEAR (w.editor->getConstellationValue (i), parameter.getValue(), 1.0e-6f) << i;
        EXPECT_NEAR (w.editor->getConstellationValue (i), 0.1f * (float) (i + 1), 0.001f) << i;
    }
}

// The preset name button opens a full-page browser above the knobs; a click on a row loads that
// preset, names it in the header and closes the browser.
TEST (EditorBinding, TheNameButtonOpensTheBrowserWhoseChoiceLoadsAndNamesThePreset)
{
    OpenEditor w;
    MouseDriver mouse (*w.editor);
    auto& browser = w.editor->getPresetBrowser();
    auto& presets = *w.processor->presetManager;
    // Preset 0 is loaded first, so choosing a different row visibly changes the current preset.
    presets.loadPreset (0);
    w.editor->updatePresetNameLabel();

    EXPECT_FALSE (browser.isVisible());
    mouse.click (w.onWindow ({ 330.0f, 31.0f }));
    ASSERT_TRUE (browser.isBrowserOpen());
    EXPECT_TRUE (browser.isVisible());
    // The open browser covers the whole 660 by 750 page.
    EXPECT_EQ (browser.getBounds(), juce::Rectangle<int> (0, 0, 660, 750));
    // It covers the knobs.
    EXPECT_GT (w.editor->getContent().getChildren().indexOf (&browser),
               w.editor->getContent().getChildren().indexOf (&w.editor->getKnob ("distType")));

    // A click on the fourth row shown loads that row's preset and closes the browser.
    const auto list = browser.getListArea();
    // 10 pixels into the fourth visible row. Adding the scroll offset and dividing by the row
    // height gives the entry under that point, so with no scroll it is entry 3.
    const auto y = 3 * ZevraPresetBrowser::kRowHeight + 10;
    const auto shownRow = (size_t) ((browser.getScrollOffset() + y) / ZevraPresetBrowser::kRowHeight);
    ASSERT_LT (shownRow, browser.getEntries().size());
    const auto chosen = browser.getEntries()[shownRow].presetIndex;
    // The chosen entry must differ from preset 0, already loaded, for the load to show.
    ASSERT_NE (chosen, 0);

    // 60 pixels in from the list's left edge, at the same height the row was computed for.
    mouse.click (w.onWindow (juce::Point<int> (list.getX() + 60, list.getY() + y).toFloat()));
    EXPECT_FALSE (browser.isVisible());
    EXPECT_EQ (presets.getCurrentIndex(), chosen);
    EXPECT_EQ (w.editor->getPresetNameText(), presets.getPresetName (chosen));
}

// Checks the bounds and stacking of the displays, selectors and sliders, and that each reads the
// parameters it names.
TEST (EditorBinding, TheDisplaysAndSelectorsShowTheirParametersWhereTheLayoutPutsThem)
{
    OpenEditor w;
    auto& e = *w.editor;

    EXPECT_EQ (e.getCentreVisualizer().getBounds(), juce::Rectangle<int> (24, 77, 612, 350));
    EXPECT_EQ (e.getOsc1Selector().getBounds(), juce::Rectangle<int> (248, 79, 78, 14));
    EXPECT_EQ (e.getOsc2Selector().getBounds(), juce::Rectangle<int> (334, 79, 78, 14));
    EXPECT_EQ (e.getOscMixSlider().getBounds(), juce::Rectangle<int> (248, 97, 164, 12));
    EXPECT_EQ (e.getLfoDisplay().getBounds(), juce::Rectangle<int> (24, 448, 296, 77));
    EXPECT_EQ (e.getEnvelopeDisplay().getBounds(), juce::Rectangle<int> (340, 448, 296, 77));
    EXPECT_EQ (e.getOutputSlider().getBounds(), juce::Rectangle<int> (566, 18, 70, 30));
    EXPECT_EQ (e.getSaveOverlay().getBounds(), juce::Rectangle<int> (0, 0, 660, 750));

    // Back to front: the visualizer, the selectors, the mix slider, the displays, then the header buttons.
    const auto& children = e.getContent().getChildren();
    // These six are the first children, back to front, so everything else on the page draws over
    // them.
    juce::Component* front[] { &e.getCentreVisualizer(), &e.getOsc1Selector(), &e.getOsc2Selector(), &e.getOscMixSlider(),
                               &e.getLfoDisplay(), &e.getEnvelopeDisplay() };
    for (int i = 0; i < (int) std::size (front); ++i)
        EXPECT_EQ (children.indexOf (front[i]), i);

    // Each reads the parameters it names.
    w.setRaw (Editor::kOsc1WaveformParameterID, 2.0f);
    // setRaw writes in the parameter's own units here, so the waveform index read back is 3 as
    // written.
    w.setRaw (Editor::kOsc2WaveformParameterID, 3.0f);
    EXPECT_EQ (e.getOsc1Selector().getWaveformIndex(), 2);
    EXPECT_EQ (e.getOsc2Selector().getWaveformIndex(), 3);

    w.setRaw ("lfoShape", 3.0f);
    EXPECT_EQ (e.getLfoDisplay().getShape(), 3);

    w.parameter ("modAttack").setValueNotifyingHost (0.2f);
    w.parameter ("modRelease").setValueNotifyingHost (0.9f);
    // The envelope display is refreshed by hand, then its two values must match the normalised
    // parameters.
    e.getEnvelopeDisplay().refresh();
    EXPECT_NEAR (e.getEnvelopeDisplay().attackValue, w.normalised ("modAttack"), 1.0e-6f);
    EXPECT_NEAR (e.getEnvelopeDisplay().releaseValue, w.normalised ("modRelease"), 1.0e-6f);

    for (int i = 0; i < VisualizerFrame::kNumValues; ++i)
        w.parameter (RadialVisualizer::kParameterIDs[i]).setValueNotifyingHost (0.1f * (float) (i + 1));
    // One visualizer tick copies every named parameter into its values.
    e.getCentreVisualizer().tick();
    for (int i = 0; i < VisualizerFrame::kNumValues; ++i)
        EXPECT_NEAR (e.getCentreVisualizer().getValues()[i], w.normalised (RadialVisualizer::kParameterIDs[i]), 1.0e-6f) << i;
}

// Saving from the overlay names a new User preset and closes it; a save that cannot write keeps
// the overlay open with a failure shown and leaves the current preset unchanged.
TEST (EditorBinding, SaveNamesThePresetInTheOverlayAndAFailedSaveKeepsItOpen)
{
    // A fresh home folder keeps the saved presets out of any real user folder.
    const auto home = createUniqueTempFolder ("zevra-editor-save");
    {
        // Scoped inside the block so the home override ends before the folder is deleted at the
        // end.
        const ScopedHome scopedHome (home.getFullPathName());
        OpenEditor w;
        MouseDriver mouse (*w.editor);
        auto& presets = *w.processor->presetManager;
        auto& overlay = w.editor->getSaveOverlay();
        const auto save = w.onWindow (Editor::getSaveButtonArea().toFloat().getCentre());
        // The overlay's save button area is in overlay coordinates; adding the overlay's position
        // gives content coordinates.
        const auto overlaySave = w.onWindow (overlay.getSaveButtonArea().getCentre() + overlay.getPosition().toFloat());

        // With nothing loaded the overlay offers a name of its own, and covers every control.
        presets.currentIndex = -1;
        mouse.click (save);
        ASSERT_TRUE (overlay.isVisible());
        EXPECT_EQ (overlay.nameEditor.getText(), "My Preset");
        EXPECT_EQ (w.editor->getContent().getChildren().getLast(), &overlay);
        // (179, 116) lies inside the centre visualizer, yet the hit test lands on the overlay.
        EXPECT_EQ (mouse.componentAt (w.onWindow ({ 179.0f, 116.0f })), &overlay);

        overlay.nameEditor.setText ("Night Pad");
        mouse.forgetClicks();
        mouse.click (overlaySave);
        EXPECT_FALSE (overlay.isVisible());
        const auto saved = presets.getCurrentIndex();
        ASSERT_GE (saved, 0);
        EXPECT_EQ (presets.getPresetName (saved), "Night Pad");
        // A preset saved from the window goes to the User bank.
        EXPECT_EQ (presets.getPresetBank (saved), "User");
        EXPECT_EQ (w.editor->getPresetNameText(), "Night Pad");

        // Loaded, the preset's own name is offered. A folder that cannot take the file: the overlay stays
        // open with the name and says the preset was not saved.
        const auto userFolder = defaultPresetsFolderLocation().getChildFile ("User");
        // Replaces the User folder with a plain file of the same name, so the next save cannot
        // write into it.
        ASSERT_TRUE (userFolder.deleteRecursively());
        ASSERT_TRUE (userFolder.replaceWithText ("not a folder"));

        mouse.forgetClicks();
        mouse.click (save);
        ASSERT_TRUE (overlay.isVisible());
        EXPECT_EQ (overlay.nameEditor.getText(), "Night Pad");
        overlay.nameEditor.setText ("Lost Pad");
        mouse.forgetClicks();
        mouse.click (overlaySave);
        EXPECT_TRUE (overlay.isVisible());
        EXPECT_TRUE (overlay.hasSaveFailed());
        EXPECT_EQ (overlay.nameEditor.getText(), "Lost Pad");
        // The failed save leaves the current preset and the header name at the earlier Night Pad.
        EXPECT_EQ (presets.getCurrentIndex(), saved);
        EXPECT_EQ (w.editor->getPresetNameText(), "Night Pad");
    }
    home.deleteRecursively();
}
