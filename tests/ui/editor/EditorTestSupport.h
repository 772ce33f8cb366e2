#pragma once

// The real processor with its window, opened as a host opens it, for the window's tests.

#include "engine/ZevraAudioProcessor.h"
#include "ui/editor/ZevraAudioProcessorEditor.h"

#include <memory>
#include <stdexcept>

namespace zevratest
{
// One of the header's text buttons ("<", ">", or the preset name's), found by its text.
inline juce::TextButton& headerButton (ZevraAudioProcessorEditor& editor, const juce::String& text)
{
    for (auto* child : editor.getContent().getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child); button != nullptr && button->getButtonText() == text)
            return *button;

    throw std::runtime_error ("no header button " + text.toStdString());
}

struct OpenEditor
{
    std::unique_ptr<ZevraAudioProcessor> processor = std::make_unique<ZevraAudioProcessor>();
    std::unique_ptr<ZevraAudioProcessorEditor> editor = std::make_unique<ZevraAudioProcessorEditor> (*processor);

    ModulationPopup& popup() { return editor->getModPopup(); }

    juce::RangedAudioParameter& parameter (const char* id) { return *processor->apvts.getParameter (id); }
    float normalised (const char* id) { return parameter (id).getValue(); }
    float raw (const char* id) { return processor->apvts.getRawParameterValue (id)->load(); }
    void setRaw (const char* id, float value) { parameter (id).setValueNotifyingHost (parameter (id).convertTo0to1 (value)); }

    // A point of the page (design units) in the window's own coordinates.
    juce::Point<float> onWindow (juce::Point<float> designPoint) const
    {
        return designPoint * editor->getScaleFactor();
    }
};
} // namespace zevratest
