#pragma once

// The plug-in window, designed at 660 x 750 units.

#include <juce_audio_processors/juce_audio_processors.h>

#include "ui/ZevraLookAndFeel.h"

class ZevraAudioProcessor;

class ZevraAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    static constexpr int kDesignWidth = 660;
    static constexpr int kDesignHeight = 750;

    explicit ZevraAudioProcessorEditor (ZevraAudioProcessor& processorToEdit);
    ~ZevraAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;

private:
    ZevraAudioProcessor& zevraProcessor;
    ZevraLookAndFeel windowLookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZevraAudioProcessorEditor)
};
