#include "ui/ZevraAudioProcessorEditor.h"

#include "engine/ZevraAudioProcessor.h"

ZevraAudioProcessorEditor::ZevraAudioProcessorEditor (ZevraAudioProcessor& processorToEdit)
    : juce::AudioProcessorEditor (processorToEdit), zevraProcessor (processorToEdit)
{
    setSize (kDesignWidth, kDesignHeight);
}

ZevraAudioProcessorEditor::~ZevraAudioProcessorEditor() = default;

void ZevraAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff1e162d));
}
