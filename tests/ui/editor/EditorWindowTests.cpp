// The window itself: the size it opens at and the scale it keeps, the header's preset actions on the
// real preset library, the shared refresh of open windows, and what a closed window leaves behind.

#include "EditorTestSupport.h"
#include "support/GestureRecorder.h"
#include "support/MessagePump.h"
#include "support/MouseDriver.h"
#include "support/HeapHooks.h"
#include "support/PresetTestSupport.h"
#include "support/ScopedHome.h"
#include "ui/controls/CompleteGesture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace zevratest;

namespace
{
juce::MemoryBlock stateOf (ZevraAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

// Runs a timer tick until the shared refresh has come round to this window.
void tickUntilRefreshed (ZevraAudioProcessorEditor& editor, const std::function<bool()>& refreshed)
{
    for (int i = 0; i < 8 && ! refreshed(); ++i)
        editor.tick();
}
} // namespace

TEST (EditorWindow, OpensAtTheSizeOfTheStoredScale)
{
    struct Case
    {
        float storedScale;
        int width, height;
    };

    // Limited to 0.8..1.25; 937.5 rounds to the even 938.
    const Case cases[] {
        { 1.0f, 660, 750 }, { 2.0f, 825, 938 }, { 0.5f, 528, 600 }, { 1.1f, 726, 825 },
        { 1.25f, 825, 938 }, { 0.8f, 528, 600 }, { 0.0f, 528, 600 },
    };

    for (const auto& c : cases)
    {
        ZevraAudioProcessor processor;
        processor.uiScale = c.storedScale;
        ZevraAudioProcessorEditor editor (processor);

        EXPECT_EQ (editor.getWidth(), c.width) << c.storedScale;
        EXPECT_EQ (editor.getHeight(), c.height) << c.storedScale;
        EXPECT_FLOAT_EQ (editor.getScaleFactor(), (float) c.width / 660.0f) << c.storedScale;
        // The page keeps its design size and is scaled as a whole.
        EXPECT_EQ (editor.getContent().getBounds(), juce::Rectangle<int> (0, 0, 660, 750));
        EXPECT_EQ (editor.getContent().getTransform(), juce::AffineTransform::scale (editor.getScaleFactor()));
        // Opening stores the scale it opened at.
        EXPECT_FLOAT_EQ (processor.uiScale.load(), editor.getScaleFactor()) << c.storedScale;
    }
}

TEST (EditorWindow, AResizeStoresTheScaleForTheNextWindowAndTheHostState)
{
    ZevraAudioProcessor processor;
    {
        ZevraAudioProcessorEditor editor (processor);
        editor.setSize (726, 825);
        EXPECT_FLOAT_EQ (editor.getScaleFactor(), 1.1f);
        EXPECT_FLOAT_EQ (processor.uiScale.load(), 1.1f);
        EXPECT_EQ (editor.getContent().getTransform(), juce::AffineTransform::scale (1.1f));
        // Mouse positions reach the page in design units.
        EXPECT_EQ (editor.getContent().getLocalPoint (&editor, juce::Point<float> (726.0f, 825.0f)), juce::Point<float> (660.0f, 750.0f));
    }

    {
        ZevraAudioProcessorEditor editor (processor);
        EXPECT_EQ (editor.getBounds(), juce::Rectangle<int> (0, 0, 726, 825));
    }

    // The scale travels in the host's state to another instance.
    ZevraAudioProcessor restored;
    const auto state = stateOf (processor);
    restored.setStateInformation (state.getData(), (int) state.getSize());
    ZevraAudioProcessorEditor editor (restored);
    EXPECT_EQ (editor.getBounds(), juce::Rectangle<int> (0, 0, 726, 825));

    // A host that ignores the limits: the width is stored as given, the next window is limited.
    editor.setSize (900, 1023);
    EXPECT_FLOAT_EQ (restored.uiScale.load(), 900.0f / 660.0f);
    ZevraAudioProcessorEditor next (restored);
    EXPECT_EQ (next.getBounds(), juce::Rectangle<int> (0, 0, 825, 938));
}

TEST (EditorWindow, ASizeBelowOneUnitChangesNothing)
{
    ZevraAudioProcessor processor;
    processor.uiScale = 1.1f;
    ZevraAudioProcessorEditor editor (processor);

    for (const auto& size : { juce::Point<int> (0, 0), juce::Point<int> (0, 825), juce::Point<int> (726, 0) })
    {
        editor.setSize (size.x, size.y);
        EXPECT_FLOAT_EQ (processor.uiScale.load(), 1.1f);
        EXPECT_FLOAT_EQ (editor.getScaleFactor(), 1.1f);
        EXPECT_EQ (editor.getContent().getTransform(), juce::AffineTransform::scale (1.1f));
    }

    editor.setSize (660, 750);
    EXPECT_FLOAT_EQ (processor.uiScale.load(), 1.0f);
}

TEST (EditorWindow, AWindowWithNoAreaPaintsNothing)
{
    // What the window draws into a host's small drawing area: pixels it covered at all.
    const auto paintedPixels = [] (ZevraAudioProcessorEditor& editor)
    {
        juce::Image image (juce::Image::ARGB, 4, 4, true);
        {
            juce::Graphics g (image);
            editor.paintEntireComponent (g, true);
        }

        int painted = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                painted += image.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;
        return painted;
    };

    for (const auto& empty : { juce::Point<int> (1, 0), juce::Point<int> (0, 1), juce::Point<int> (0, 0) })
    {
        // One pixel first, so the page's scale is as small as it gets.
        OpenEditor w;
        w.editor->setSize (1, 1);
        EXPECT_GT (paintedPixels (*w.editor), 0);

        w.editor->setSize (empty.x, empty.y);
        EXPECT_EQ (paintedPixels (*w.editor), 0) << empty.toString();

        w.editor->setSize (660, 750);
        EXPECT_EQ (paintedPixels (*w.editor), 16) << empty.toString() << ": shown again with an area";
    }
}

TEST (EditorWindow, TheConstrainerKeepsTheAspectAndTheLimits)
{
    ZevraAudioProcessor processor;
    ZevraAudioProcessorEditor editor (processor);
    auto* constrainer = editor.getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    EXPECT_DOUBLE_EQ (constrainer->getFixedAspectRatio(), 0.88);
    EXPECT_EQ (constrainer->getMinimumWidth(), 528);
    EXPECT_EQ (constrainer->getMinimumHeight(), 600);
    EXPECT_EQ (constrainer->getMaximumWidth(), 825);
    EXPECT_EQ (constrainer->getMaximumHeight(), 938);
    EXPECT_TRUE (editor.isResizable());

    // A host dragging the corner out to 726 wide gets the height that keeps the page's shape.
    editor.setBoundsConstrained ({ 0, 0, 726, 750 });
    EXPECT_EQ (editor.getWidth(), 726);
    EXPECT_NEAR (editor.getHeight(), 825, 1);
    EXPECT_NEAR (processor.uiScale.load(), 1.1f, 1.0e-6f);

    editor.setBoundsConstrained ({ 0, 0, 2000, 2000 });
    EXPECT_LE (editor.getWidth(), 825);
    EXPECT_LE (editor.getHeight(), 938);
    EXPECT_NEAR ((double) editor.getWidth() / editor.getHeight(), 0.88, 0.002);
}

TEST (EditorWindow, HeaderButtonsStepThroughThePresetsAndWrapAround)
{
    OpenEditor w;
    auto& presets = *w.processor->presetManager;
    const auto last = presets.getNumPresets() - 1;
    ASSERT_GT (last, 2);
    MouseDriver mouse (*w.editor);

    const auto clickHeader = [&] (const juce::String& text)
    {
        auto& button = headerButton (*w.editor, text);
        mouse.click (w.onWindow (button.getBounds().toFloat().getCentre()));
    };

    presets.loadPreset (0);
    w.editor->updatePresetNameLabel();
    EXPECT_EQ (w.editor->getPresetNameText(), "Init");

    clickHeader ("<");
    EXPECT_EQ (presets.getCurrentIndex(), last);
    EXPECT_EQ (w.editor->getPresetNameText(), presets.getPresetName (last));

    clickHeader (">");
    EXPECT_EQ (presets.getCurrentIndex(), 0);
    EXPECT_EQ (w.editor->getPresetNameText(), "Init");

    clickHeader (">");
    EXPECT_EQ (presets.getCurrentIndex(), 1);
    EXPECT_EQ (w.editor->getPresetNameText(), presets.getPresetName (1));

    // Also at another scale the buttons lie where they are drawn.
    w.editor->setSize (825, 938);
    clickHeader ("<");
    EXPECT_EQ (presets.getCurrentIndex(), 0);
}

TEST (EditorWindow, HeaderStepsStayInsideTheBankFilter)
{
    const auto home = createUniqueTempFolder ("zevra-editor-home");
    {
        const ScopedHome scopedHome (home.getFullPathName());
        OpenEditor w;
        auto& presets = *w.processor->presetManager;

        // A user preset sorted after every built-in one.
        ASSERT_TRUE (presets.saveUserPreset ("zzz Mine"));
        const auto user = presets.getCurrentIndex();
        ASSERT_EQ (user, presets.getNumPresets() - 1);
        const auto lastFactory = user - 1;

        presets.setBankFilter ("Factory");
        presets.loadPreset (0);

        w.editor->selectPreviousPreset();
        EXPECT_EQ (presets.getCurrentIndex(), lastFactory);
        EXPECT_EQ (w.editor->getPresetNameText(), presets.getPresetName (lastFactory));

        w.editor->selectNextPreset();
        EXPECT_EQ (presets.getCurrentIndex(), 0);

        presets.setBankFilter ("User");
        w.editor->selectNextPreset();
        EXPECT_EQ (presets.getCurrentIndex(), user);
        w.editor->selectNextPreset();
        EXPECT_EQ (presets.getCurrentIndex(), user);
        EXPECT_EQ (w.editor->getPresetNameText(), "zzz Mine");

        // A bank with no preset: nothing loads and the name stays.
        presets.setBankFilter ("Nowhere");
        w.editor->selectPreviousPreset();
        EXPECT_EQ (presets.getCurrentIndex(), user);
        EXPECT_EQ (w.editor->getPresetNameText(), "zzz Mine");
    }
    home.deleteRecursively();
}

TEST (EditorWindow, ThePresetNameIsMarkedOnceTheSoundMovesAndLosesItOnLoad)
{
    OpenEditor w;
    auto& presets = *w.processor->presetManager;
    presets.loadPreset (3);
    const auto name = presets.getPresetName (3);
    w.editor->updatePresetNameLabel();
    EXPECT_EQ (w.editor->getPresetNameText(), name);

    struct Case
    {
        float snapshotOffset;
        bool marked;
    };

    // The snapshot against the live value: 0.0001 is the threshold.
    for (const auto& c : { Case { 0.00005f, false }, Case { 0.0002f, true }, Case { -0.0002f, true }, Case { 0.0f, false } })
    {
        presets.captureSnapshot();
        presets.snapshot["ratio"] += c.snapshotOffset;
        tickUntilRefreshed (*w.editor, [&] { return w.editor->getPresetNameText() == name + (c.marked ? " *" : ""); });
        EXPECT_EQ (w.editor->getPresetNameText(), name + (c.marked ? " *" : "")) << c.snapshotOffset;
    }

    // A parameter move marks it from the next refresh on; a load clears it at once.
    w.setRaw ("tone", w.raw ("tone") + 0.25f);
    tickUntilRefreshed (*w.editor, [&] { return w.editor->getPresetNameText().endsWith (" *"); });
    EXPECT_EQ (w.editor->getPresetNameText(), name + " *");

    w.editor->onBrowserPresetSelected (3);
    EXPECT_EQ (w.editor->getPresetNameText(), name);

    // No current preset: never marked.
    presets.currentIndex = -1;
    w.setRaw ("tone", 0.1f);
    w.editor->updatePresetNameLabel();
    EXPECT_EQ (w.editor->getPresetNameText(), "---");
}

TEST (EditorWindow, ARestoredOrFailedSoundNeverCarriesAnotherPresetsName)
{
    const auto home = createUniqueTempFolder ("zevra-editor-restore");
    {
        const ScopedHome scopedHome (home.getFullPathName());
        juce::MemoryBlock onMine, onNone;
        {
            // A project saved on "Mine"; then "Aardvark" is saved, which sorts before it, and a second
            // project is saved on no preset.
            ZevraAudioProcessor source;
            source.apvts.getParameter ("master")->setValueNotifyingHost (source.apvts.getParameter ("master")->convertTo0to1 (-13.0f));
            ASSERT_TRUE (source.presetManager->saveUserPreset ("Mine"));
            source.getStateInformation (onMine);
            ASSERT_TRUE (source.presetManager->saveUserPreset ("Aardvark"));
            source.presetManager->currentIndex = -1;
            source.getStateInformation (onNone);
        }

        OpenEditor w;
        const auto restore = [&w] (const juce::MemoryBlock& state)
        {
            w.processor->setStateInformation (state.getData(), (int) state.getSize());
            tickUntilRefreshed (*w.editor, [] { return false; });
            return w.editor->getPresetNameText();
        };

        EXPECT_EQ (restore (onMine), "Mine");
        EXPECT_EQ (restore (onNone), "---");

        // The user asks for "Mine" after its file was renamed outside the plug-in: nothing loads, and
        // the header keeps the sound's own name, marked, instead of naming it "Mine".
        restore (onMine);
        auto& presets = *w.processor->presetManager;
        const auto mine = presets.getCurrentIndex();
        const auto file = presets.presets[(size_t) mine].file;
        ASSERT_TRUE (file.moveFileTo (file.getSiblingFile ("Renamed.xml")));
        presets.loadPreset (indexOfName (presets, "Init", "Factory"));
        w.setRaw ("master", -2.0f);
        w.editor->onBrowserPresetSelected (mine);
        EXPECT_EQ (w.editor->getPresetNameText(), "Init *");
        EXPECT_NEAR (w.raw ("master"), -2.0f, 1.0e-5f);
    }
    home.deleteRecursively();
}

TEST (EditorWindow, OpenWindowsShareOneRefreshCount)
{
    OpenEditor a, b;
    auto& presetsA = *a.processor->presetManager;
    auto& presetsB = *b.processor->presetManager;

    // Bring the shared count to a known point: the tick that refreshes a.
    presetsA.loadPreset (1);
    tickUntilRefreshed (*a.editor, [&] { return a.editor->getPresetNameText() == presetsA.getPresetName (1); });
    ASSERT_EQ (a.editor->getPresetNameText(), presetsA.getPresetName (1));

    presetsA.loadPreset (2);
    presetsB.loadPreset (2);

    // Seven ticks of a and the eighth of b: only b refreshes.
    for (int i = 0; i < 7; ++i)
        a.editor->tick();
    EXPECT_EQ (a.editor->getPresetNameText(), presetsA.getPresetName (1));

    b.editor->tick();
    EXPECT_EQ (b.editor->getPresetNameText(), presetsB.getPresetName (2));
    EXPECT_EQ (a.editor->getPresetNameText(), presetsA.getPresetName (1));

    // The count starts over: a refreshes at its eighth own tick.
    for (int i = 0; i < 7; ++i)
        a.editor->tick();
    EXPECT_EQ (a.editor->getPresetNameText(), presetsA.getPresetName (1));
    a.editor->tick();
    EXPECT_EQ (a.editor->getPresetNameText(), presetsA.getPresetName (2));

    EXPECT_TRUE (a.editor->isTimerRunning());
    EXPECT_EQ (a.editor->getTimerInterval(), 33);
}

TEST (EditorWindow, ClosingAWindowMidEditLeavesNothingBehindWhileAudioRuns)
{
    ZevraAudioProcessor processor;
    processor.setRateAndBufferSizeDetails (48000.0, 256);
    processor.prepareToPlay (48000.0, 256);
    GestureRecorder recorder (processor);

    std::atomic<bool> playing { true };
    std::atomic<int> blocks { 0 };
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);

        while (playing)
        {
            buffer.clear();
            processor.processBlock (buffer, midi);
            midi.clear();
            ++blocks;
        }
    });

    constexpr int rounds = 3;

    for (int round = 0; round < rounds; ++round)
    {
        recorder.clear();
        auto editor = std::make_unique<ZevraAudioProcessorEditor> (processor);
        const auto onWindow = [&] (juce::Point<float> p) { return p * editor->getScaleFactor(); };

        // One driver per control, so that several presses are under way at once.
        MouseDriver knobMouse (*editor), sliderMouse (*editor), popupMouse (*editor), entryMouse (*editor);

        // A knob drag, an output slider drag and a depth drag in the modulation popup, all unfinished; a
        // typed value waiting on a knob; the popup's outside-press listener pending; the other popups and
        // the browser open.
        const auto ratio = onWindow (editor->getKnob ("ratio").getBoundsInParent().toFloat().getCentre());
        knobMouse.press (ratio);
        knobMouse.drag (ratio - juce::Point<float> (0.0f, 25.0f));

        const auto output = onWindow (editor->getOutputSlider().getBoundsInParent().toFloat().getCentre());
        sliderMouse.press (output);
        sliderMouse.drag (output - juce::Point<float> (10.0f, 0.0f));

        auto& popup = editor->getModPopup();
        popup.showFor ("Ratio", "lfoToRatio", "ratio_lfoMult", "modToRatio", { 330, 300 });
        const auto bar = onWindow ((popup.getDepthBarArea() + popup.getPosition().toFloat()).getCentre());
        popupMouse.press (bar);
        popupMouse.drag (bar + juce::Point<float> (20.0f, 0.0f));

        auto& tone = editor->getKnob ("tone");
        tone.showTextEntry();
        tone.textEntry->setText ("50");
        tone.textEntry->onReturnKey();

        // The small popups of the selectors and the LFO display open too.
        editor->getOsc1Selector().openPopup();
        editor->getLfoDisplay().openShapePicker();
        editor->openPresetBrowser();
        pumpMessages (40);
        tone.showTextEntry();
        tone.textEntry->onFocusLost();

        // Deleted with all that under way: whatever it left pointing into its memory would crash below.
        {
            const ScopedFreedMemoryPoison poison;
            editor.reset();

            // Each unfinished drag was ended once, by the window's going.
            for (const auto* id : { "ratio", "master", "lfoToRatio" })
                EXPECT_EQ (recorder.gestures (id), 1) << id;
            EXPECT_TRUE (recorder.isBalanced()) << recorder.problems();

            // The host moves every parameter and time passes for every timer the window had.
            for (auto* parameter : processor.getParameters())
                setParameterAsCompleteGesture (*parameter, parameter->getValue() > 0.5f ? 0.25f : 0.75f);

            pumpMessages (150);
        }
    }

    const auto before = blocks.load();
    pumpMessages (20);
    while (blocks.load() < before + 5)
        std::this_thread::yield();

    playing = false;
    audio.join();

    EXPECT_TRUE (recorder.isBalanced()) << recorder.problems();
}
