/*
 * Opens the processor's editor at a size scaled from 660 by 750, runs the caller's set-up, lets
 * queued messages run, and draws it at scale 1 since the size already carries the scale; the
 * editor is then handed back to the processor and destroyed, with a second message pump after.
 */
#include "EditorSnapshot.h"

#include "ScreenshotRegistry.h"
#include "tests/support/MessagePump.h"

juce::Image snapshotEditor (ZevraAudioProcessor& processor, float scale,
                            const std::function<void (juce::AudioProcessorEditor&)>& setUp)
{
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    editor->setVisible (true);

    // Drawn as the user sees the window once it shows: its displays read the sound as they do then.
    zevraEditor (*editor).setWindowShowing (true);
    // At scale 0.8 this is 528 by 600.
    editor->setSize (juce::roundToInt (660.0f * scale), juce::roundToInt (750.0f * scale));

    if (setUp)
        setUp (*editor);

    zevratest::pumpMessages();
    auto image = snapshotAtScale (*editor, 1.0f);

    processor.editorBeingDeleted (editor.get());
    editor.reset();
    zevratest::pumpMessages();
    return image;
}

void putOnScreen (juce::Component& window)
{
    if (juce::Desktop::getInstance().getDisplays().displays.isEmpty())
        return;

    window.addToDesktop (0);

    for (int attempt = 0; attempt < 100 && ! window.isShowing(); ++attempt)
        zevratest::pumpMessages (10);
}

ZevraAudioProcessorEditor& zevraEditor (juce::AudioProcessorEditor& editor)
{
    return dynamic_cast<ZevraAudioProcessorEditor&> (editor);
}
