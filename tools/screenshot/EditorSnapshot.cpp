#include "EditorSnapshot.h"

#include "ScreenshotRegistry.h"

namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
void runPendingMessages()
{
    juce::Timer::callPendingTimersSynchronously();
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
}
} // namespace

juce::Image snapshotEditor (ZevraAudioProcessor& processor, float scale,
                            const std::function<void (juce::AudioProcessorEditor&)>& setUp)
{
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    editor->setVisible (true);
    editor->setSize (juce::roundToInt (660.0f * scale), juce::roundToInt (750.0f * scale));

    if (setUp)
        setUp (*editor);

    runPendingMessages();
    auto image = snapshotAtScale (*editor, 1.0f);

    processor.editorBeingDeleted (editor.get());
    editor.reset();
    runPendingMessages();
    return image;
}
