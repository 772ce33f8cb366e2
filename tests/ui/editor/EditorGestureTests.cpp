// Every way the whole window writes a parameter, driven through the window's own mouse input on the real
// processor: each user action is one host gesture on the parameter it edits, and no write lies outside one,
// also when a preset is loaded from the window while a control is held or a knob's field is open.

#include "EditorTestSupport.h"
#include "support/GestureRecorder.h"
#include "support/MessagePump.h"
#include "support/MouseDriver.h"
#include "ui/controls/KnobValueText.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zevratest;
using Editor = ZevraAudioProcessorEditor;

namespace
{
struct GestureRig : OpenEditor
{
    MouseDriver mouse { *editor };
    GestureRecorder recorder { *processor };

    // Base members are built before these two fields, so `editor` and `processor` already exist
    // when the mouse and recorder attach to them.
    GestureRig()
    {
        // Not at the design size, so every position passes through the page's scale.
        editor->setSize (726, 825);
        // The delay's bypass is written to 0 and the editor rereads its bypass states, so what the
        // page shows agrees with the parameter before any action runs.
        setRaw ("delayBypass", 0.0f);
        editor->updateEffectBypassStates();
        // Clearing here drops the setup writes above, so a test counts only events from its own
        // actions.
        recorder.clear();
    }

    // Points are given in design units and mapped through `onWindow`, because the window is
    // deliberately not at the design size.
    juce::Point<float> page (juce::Point<float> designPoint) const { return onWindow (designPoint); }
    juce::Point<float> pageArea (juce::Rectangle<int> area) const { return onWindow (area.toFloat().getCentre()); }

    // The component's bounds in its parent are treated as design units and mapped like any other
    // page area.
    juce::Point<float> centreOf (const juce::Component& c) const { return pageArea (c.getBoundsInParent()); }
    juce::Point<float> knob (const char* id) const { return centreOf (editor->getKnob (id)); }

    // The label area is in the knob's own coordinates. Adding the knob's position moves it into
    // the page's design coordinates before the mapping.
    juce::Point<float> knobLabel (const char* id) const
    {
        auto& k = editor->getKnob (id);
        return page ((k.getLabelArea() + k.getPosition().toFloat()).getCentre());
    }

    // A point of the open modulation popup, from its own coordinates.
    juce::Point<float> inPopup (juce::Point<float> local) const
    {
        // The popup reports areas in its own coordinates. Its position shifts them onto the page,
        // the same way `knobLabel` does for a knob.
        return page (local + editor->getModPopup().getPosition().toFloat());
    }

    // `forgetClicks` comes first, as in `click`. The drag passes through the midpoint, so the
    // control sees two movement steps rather than one jump to the end point.
    void drag (juce::Point<float> from, juce::Point<float> to)
    {
        mouse.forgetClicks();
        mouse.press (from);
        mouse.drag ((from + to) / 2.0f);
        mouse.drag (to);
        mouse.release (to);
    }

    void click (juce::Point<float> p)
    {
        mouse.forgetClicks();
        mouse.click (p);
    }
};
} // namespace

TEST (EditorGestures, EveryUserActionIsOneGestureOnTheParameterItEdits)
{
    GestureRig r;
    // Screen y grows downward, so subtracting `up` moves 40 units down and adding it moves 40
    // units up. For example, `tone` is dragged 40 below its centre and `reverbMix` 40 above its
    // centre.
    const auto up = juce::Point<float> (0.0f, -40.0f);

    struct Action
    {
        const char* name;
        const char* parameterID;
        std::function<void()> perform;
    };

    // The last three actions share one modulation popup. Only the depth-bar action opens it, so
    // the envelope-bar and speed actions depend on running after it in this order.
    const Action actions[] {
        { "drag a large knob", "tone", [&] { r.drag (r.knob ("tone"), r.knob ("tone") - up); } },
        { "drag an effect knob", "reverbMix", [&] { r.drag (r.knob ("reverbMix"), r.knob ("reverbMix") + up); } },
        { "wheel on a knob", "modDecay", [&] { r.mouse.wheel (r.knob ("modDecay"), 0.0f, MouseDriver::notch); } },
        { "drag the synced delay time", "delayTime", [&]
          {
              // The label click happens before the recorder is cleared, so whatever it writes is
              // not counted against the drag that follows.
              r.click (r.knobLabel ("delayTime"));
              r.recorder.clear();
              r.drag (r.knob ("delayTime"), r.knob ("delayTime") + up);
          } },
        { "press the output slider", "master", [&] { r.click (r.centreOf (r.editor->getOutputSlider())); } },
        { "drag the output slider", "master", [&]
          {
              const auto slider = r.centreOf (r.editor->getOutputSlider());
              r.drag (slider, slider - juce::Point<float> (20.0f, 0.0f));
          } },
        { "drag the oscillator mix", "oscMix", [&]
          {
              const auto slider = r.centreOf (r.editor->getOscMixSlider());
              r.drag (slider, slider + juce::Point<float> (40.0f, 0.0f));
          } },
        { "click the LFO rate label", "lfoSync", [&] { r.click (r.knobLabel ("lfoRate")); } },
        { "click an effect toggle", "chorusBypass", [&] { r.click (r.pageArea (Editor::getEffectToggleArea (1))); } },
        { "click an octave button", "octaveTranspose", [&] { r.click (r.pageArea (Editor::getOctaveButtonArea (2))); } },
        { "click the voice mode", "monoMode", [&] { r.click (r.pageArea (Editor::getVoiceModeArea())); } },
        { "click legato in mono", "legato", [&] { r.click (r.pageArea (Editor::getLegatoArea())); } },
        { "drag the popup's depth bar", "lfoToFeedback", [&]
          {
              // A right press and release on the feedback knob opens the popup. Because this
              // action must still show exactly one gesture, on `lfoToFeedback`, opening the popup
              // must write nothing.
              r.mouse.press (r.knob ("feedback"), MouseDriver::right);
              r.mouse.release (r.knob ("feedback"));
              const auto bar = r.editor->getModPopup().getDepthBarArea();
              r.drag (r.inPopup (bar.getCentre()), r.inPopup (bar.getCentre() + juce::Point<float> (30.0f, 4.0f)));
          } },
        { "drag the popup's envelope bar", "modToFeedback", [&]
          {
              // Nothing opens the popup here. It is still open from the previous action, which is
              // why reordering the list would break this step.
              const auto bar = r.editor->getModPopup().getModBarArea();
              r.drag (r.inPopup (bar.getCentre()), r.inPopup (bar.getCentre() - juce::Point<float> (30.0f, 0.0f)));
          } },
        { "click a popup speed", "feedback_lfoMult", [&]
          {
              r.click (r.inPopup (r.editor->getModPopup().getSpeedButtonArea (4).getCentre()));
          } },
    };

    // Each action starts from a cleared recorder. `pumpMessages` delivers any posted work first,
    // so writes made later on the message thread are still counted.
    for (const auto& action : actions)
    {
        r.recorder.clear();
        action.perform();
        pumpMessages();

        // The checks, in order: exactly one gesture on the edited parameter, one gesture overall,
        // at least one write to that parameter, and no write to any other parameter.
        EXPECT_EQ (r.recorder.gestures (action.parameterID), 1) << action.name;
        EXPECT_EQ (r.recorder.gestures(), 1) << action.name;
        EXPECT_GE (r.recorder.writes (action.parameterID), 1) << action.name;
        EXPECT_EQ (r.recorder.writes(), r.recorder.writes (action.parameterID)) << action.name;
        EXPECT_TRUE (r.recorder.isBalanced()) << action.name << ":\n" << r.recorder.problems();
    }
}

TEST (EditorGestures, PresetStepsAndTheBrowsersChoiceAreOneGesturePerParameter)
{
    GestureRig r;
    // The number of parameters is the gesture total a preset load is expected to produce.
    const auto numParameters = r.processor->getParameters().size();

    const std::pair<const char*, std::function<void()>> actions[] {
        { "next", [&] { r.click (r.page ({ 449.0f, 31.0f })); } },
        { "previous", [&] { r.click (r.page ({ 211.0f, 31.0f })); } },
        { "a browser row", [&]
          {
              // The header's middle (330, 31) opens the browser. The row is then picked 60 units
              // right of and 40 units below the list's top-left corner.
              r.click (r.page ({ 330.0f, 31.0f }));
              const auto list = r.editor->getPresetBrowser().getListArea();
              r.click (r.page (juce::Point<float> ((float) list.getX() + 60.0f, (float) list.getY() + 40.0f)));
          } },
    };

    for (const auto& [name, perform] : actions)
    {
        r.recorder.clear();
        // The current index is compared afterwards, so an action that loads nothing fails even if
        // it produces no gestures.
        const auto before = r.processor->presetManager->getCurrentIndex();
        perform();
        pumpMessages();

        EXPECT_NE (r.processor->presetManager->getCurrentIndex(), before) << name;
        // Only the total is checked: it must equal the parameter count, alongside the balance
        // check.
        EXPECT_EQ (r.recorder.gestures(), numParameters) << name;
        EXPECT_TRUE (r.recorder.isBalanced()) << name << ":\n" << r.recorder.problems();
    }
}

TEST (EditorGestures, APresetLoadedDuringADragEndsTheDragsGestureFirst)
{
    struct Hold
    {
        const char* name;
        const char* parameterID;
        std::function<juce::Point<float> (GestureRig&)> open; // opens what it needs; returns where to press
    };

    const Hold holds[] {
        { "a large knob", "tone", [] (GestureRig& r) { return r.knob ("tone"); } },
        { "an effect knob", "reverbMix", [] (GestureRig& r) { return r.knob ("reverbMix"); } },
        { "the output slider", "master", [] (GestureRig& r) { return r.centreOf (r.editor->getOutputSlider()); } },
        { "the oscillator mix", "oscMix", [] (GestureRig& r) { return r.centreOf (r.editor->getOscMixSlider()); } },
        { "the popup's depth bar", "lfoToFeedback", [] (GestureRig& r)
          {
              r.mouse.press (r.knob ("feedback"), MouseDriver::right);
              r.mouse.release (r.knob ("feedback"));
              return r.inPopup (r.editor->getModPopup().getDepthBarArea().getCentre());
          } },
    };

    // The header's buttons press themselves through a posted message, as Return on them does.
    const auto press = [] (GestureRig& r, const juce::String& text)
    {
        // `pumpMessages` delivers the posted click, so the preset load happens inside this call,
        // while the drag is still held.
        headerButton (*r.editor, text).triggerClick();
        pumpMessages();
    };

    const std::pair<const char*, std::function<void (GestureRig&)>> loads[] {
        { "<", [&] (GestureRig& r) { press (r, "<"); } },
        { ">", [&] (GestureRig& r) { press (r, ">"); } },
        { "the browser's choice", [] (GestureRig& r) { r.editor->getPresetBrowser().onPresetSelected (5); } },
    };

    for (const auto& hold : holds)
    {
        for (const auto& [loadName, load] : loads)
        {
            const auto name = juce::String (hold.name) + ", " + loadName;
            // Each hold-and-load pair gets a fresh rig, so no popup, press or preset state carries
            // over between cases.
            GestureRig r;
            // Preset 1 gives a known starting index. Loading index 5, or stepping with `<` or `>`,
            // must move away from it, which the assertion below requires.
            r.processor->presetManager->loadPreset (1);
            // Anything `open` writes, such as opening the popup, happens before the clear and is
            // not counted.
            const auto at = hold.open (r);
            const auto before = r.processor->presetManager->getCurrentIndex();
            r.recorder.clear();

            // The press plus a step of (12, −12) must already hold one open gesture on the
            // parameter before the load interrupts it.
            r.mouse.forgetClicks();
            r.mouse.press (at);
            r.mouse.drag (at + juce::Point<float> (12.0f, -12.0f));
            ASSERT_EQ (r.recorder.gestures (hold.parameterID), 1) << name;

            load (r);
            ASSERT_NE (r.processor->presetManager->getCurrentIndex(), before) << name;
            // The value right after the load is the reference. The remaining drag, release and
            // move must leave it unchanged and the gestures balanced.
            const auto loadedValue = r.normalised (hold.parameterID);

            // The rest of the press changes nothing.
            r.mouse.drag (at + juce::Point<float> (24.0f, -30.0f));
            r.mouse.release (at + juce::Point<float> (24.0f, -30.0f));
            r.mouse.move (at);
            pumpMessages();

            EXPECT_TRUE (r.recorder.isBalanced()) << name << ":\n" << r.recorder.problems();
            EXPECT_FLOAT_EQ (r.normalised (hold.parameterID), loadedValue) << name;
        }
    }
}

TEST (EditorGestures, AValueTypedIntoAKnobGoesToItsSoundBeforeAPresetLoadsFromTheWindow)
{
    // The field is left open, no Return: the click that loads is the next thing the user does.
    const std::pair<const char*, std::function<void (GestureRig&)>> loads[] {
        { ">", [] (GestureRig& r) { r.click (r.page ({ 449.0f, 31.0f })); } },
        { "<", [] (GestureRig& r) { r.click (r.page ({ 211.0f, 31.0f })); } },
        { "a browser row", [] (GestureRig& r)
          {
              r.click (r.page ({ 330.0f, 31.0f }));
              ASSERT_TRUE (r.editor->getPresetBrowser().isBrowserOpen());
              const auto list = r.editor->getPresetBrowser().getListArea();
              r.click (r.page (juce::Point<float> ((float) list.getX() + 60.0f, (float) list.getY() + 40.0f)));
          } },
    };

    for (const auto& [name, load] : loads)
    {
        SCOPED_TRACE (name);
        GestureRig r;
        // Preset 3 is loaded and pumped first, so the window shows a saved state before the knob's
        // field is opened.
        auto& presets = *r.processor->presetManager;
        auto& ratio = r.editor->getKnob ("ratio");
        presets.loadPreset (3);
        pumpMessages();

        r.mouse.doubleClick (r.knob ("ratio"));
        ASSERT_NE (ratio.textEntry, nullptr);
        // The second argument makes the field send its text-changed message, as real typing would,
        // but Return is never pressed.
        ratio.textEntry->setText ("3.1", true);
        // `typed` is compared with normalised parameter values below, so it is in normalised form.
        const auto typed = parseKnobText (ratio, "3.1");
        // Clearing after typing leaves only the events caused by the load click in the record.
        r.recorder.clear();

        load (r);
        pumpMessages();
        const auto loaded = presets.getCurrentIndex();
        ASSERT_NE (loaded, 3);
        // The load must also close the knob's field.
        EXPECT_EQ (ratio.textEntry, nullptr);

        // The typed value is written first, in a gesture of its own, and the load then writes over it.
        EXPECT_TRUE (r.recorder.opensWithGestureWriting ("ratio", typed));
        EXPECT_TRUE (r.recorder.isBalanced()) << r.recorder.problems();

        // The loaded preset is as it was saved: its own ratio, unmarked.
        const auto afterLoad = r.normalised ("ratio");
        EXPECT_FALSE (presets.isModified());
        EXPECT_EQ (r.editor->getPresetNameText(), presets.getPresetName (loaded));
        // The knob's displayed value must match the parameter after the load.
        EXPECT_FLOAT_EQ (ratio.value, afterLoad);

        // Reloading the same preset gives its own ratio, untouched by the typed text, to compare
        // against `afterLoad`.
        presets.loadPreset (loaded);
        pumpMessages();
        const auto own = r.normalised ("ratio");
        // If the preset's own ratio equalled the typed one, the two checks could not tell the
        // typed value from the loaded one.
        ASSERT_GT (std::abs (own - typed), 1.0e-3f) << "a preset whose own ratio tells it from the typed one";
        EXPECT_FLOAT_EQ (afterLoad, own);
    }
}
