// The window where its controls draw past their own bounds or keep their painting to them: a knob's text field
// open, and a help bubble over the centre display. Drawn to check that keeping painting to what each control
// covers leaves the picture as it was.

#include "EditorSnapshot.h"
#include "ScreenshotRegistry.h"
#include "ui/editor/ZevraAudioProcessorEditor.h"

namespace
{
// A knob with the pointer on it, as the framework reports it.
void hover (ZevraKnob& knob)
{
    const juce::Point<float> position { 20.0f, 20.0f };
    knob.mouseEnter (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                       &knob, &knob, {}, position, {}, 1, false));
}

ScreenshotRenderer editorWith (std::function<void (ZevraAudioProcessorEditor&)> setUp)
{
    return [setUp = std::move (setUp)] (const ScreenshotContext& context)
    {
        ZevraAudioProcessor processor;
        return snapshotEditor (processor, context.scale, [&] (juce::AudioProcessorEditor& editor) { setUp (zevraEditor (editor)); });
    };
}

// The text fields reach past their knobs: the Feedback knob's over the display, the delay time's among its row.
const ScreenshotRegistration textEntries ("editor-knob-text-entries", editorWith ([] (ZevraAudioProcessorEditor& editor)
{
    editor.getKnob ("feedback").showTextEntry();
    editor.getKnob ("delayTime").showTextEntry();
}));

// Typing into a small knob's field, on a screen so that it has the keyboard focus: its gold caret, and its ends over
// the neighbouring knobs.
const ScreenshotRegistration focusedTextEntry ("editor-knob-text-entry-focused", editorWith ([] (ZevraAudioProcessorEditor& editor)
{
    putOnScreen (editor);
    editor.getKnob ("modDecay").showTextEntry();
}));

// Info mode with the pointer on the Ratio knob: its help bubble over the display, with a ring on the knob.
const ScreenshotRegistration helpOverDisplay ("editor-help-over-display", editorWith ([] (ZevraAudioProcessorEditor& editor)
{
    editor.handleHeaderClick (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(),
                                                ZevraAudioProcessorEditor::getInfoButtonArea().getCentre().toFloat(), {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                                &editor.getContent(), &editor.getContent(), {},
                                                ZevraAudioProcessorEditor::getInfoButtonArea().getCentre().toFloat(), {}, 1, false));
    auto& ratio = editor.getKnob ("ratio");
    ratio.modAmount = 0.2f;
    hover (ratio);
}));
} // namespace
