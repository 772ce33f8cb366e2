/*
 * Sets the window up at its design size with its own look-and-feel, and paints the page's
 * backdrop, its rounded panel and its outline.
 */
#include "ui/ZevraAudioProcessorEditor.h"

#include "engine/ZevraAudioProcessor.h"
#include "ui/PanelFills.h"
#include "ui/ZevraColours.h"

ZevraAudioProcessorEditor::ZevraAudioProcessorEditor (ZevraAudioProcessor& processorToEdit)
    : juce::AudioProcessorEditor (processorToEdit), zevraProcessor (processorToEdit)
{
    setLookAndFeel (&windowLookAndFeel);
    setSize (kDesignWidth, kDesignHeight);
}

ZevraAudioProcessorEditor::~ZevraAudioProcessorEditor()
{
    // Cleared before the windowLookAndFeel member is destroyed, so nothing is left pointing at it.
    setLookAndFeel (nullptr);
}

void ZevraAudioProcessorEditor::paint (juce::Graphics& g)
{
    const juce::Rectangle<float> page (0.0f, 0.0f, (float) getWidth(), (float) getHeight());
    fillDarkPanelBackground (g, page);
    fillPanelBackground (g, page, 16.0f);
    g.setColour (kOutline);
    g.drawRoundedRectangle (page, 16.0f, 1.0f);
}
