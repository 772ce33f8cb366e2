#pragma once

// Chooses the waveform of one oscillator parameter: its label and a drawing of the current waveform, and on a
// click a list of the four waveforms under it. It reads the parameter whenever it paints.

#include <juce_audio_processors/juce_audio_processors.h>

#include "ui/controls/SeenValue.h"

#include <memory>

class ZevraWaveformSelector : public juce::Component
{
public:
    class WaveformPopup;

    ZevraWaveformSelector (juce::AudioProcessorValueTreeState& apvts, const juce::String& parameterID, const juce::String& label);
    ~ZevraWaveformSelector() override;

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    // The parameter's waveform: 0 sine, 1 triangle, 2 saw, 3 square; 0 when the parameter does not exist.
    int getWaveformIndex() const;

    // The list is a child of this selector's parent, 2 units below the selector and kept inside the parent.
    void openPopup();
    void closePopup();
    WaveformPopup* getPopup() const noexcept { return popup.get(); }

    // Writes the chosen waveform (one host gesture) and closes the list.
    void onWaveformChosen (int row);

    // Repaints when the waveform changed since the last look (automation, presets, state restores): the
    // selector has no listener of its own, so its window calls this on its refresh.
    void refresh();

private:
    juce::AudioProcessorValueTreeState& apvts;
    const juce::String parameterID;
    const juce::String label;
    bool hovered = false;
    SeenValue<int> seenWaveform;
    std::unique_ptr<WaveformPopup> popup;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZevraWaveformSelector)
};

// One period of a waveform in the area (2 units inside it), stroked in the context's current colour; values
// other than 1 to 3 draw a sine.
void drawWaveformGlyph (juce::Graphics& g, juce::Rectangle<float> area, int waveform);
