#pragma once

// The modulation envelope panel: attack, decay, sustain and release drawn as one four-segment line from the
// normalised values of their parameters, refreshed by its own 66 ms timer while its window shows.

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

class ZevraEnvelopeDisplay : public juce::Component, private juce::Timer
{
public:
    static constexpr int kTickMilliseconds = 66;

    explicit ZevraEnvelopeDisplay (juce::AudioProcessorValueTreeState& apvts);
    ~ZevraEnvelopeDisplay() override;

    void paint (juce::Graphics& g) override;

    // Reads the four values (0.5 for a parameter that does not exist) and repaints when one of them changed.
    void refresh();

    // Its window tells it whether it shows: the timer polls only then, and not before it is told.
    void setWindowShowing (bool showing);

    // The five corners of the line for a panel of the given size: start, attack peak, decay end, release
    // start and release end.
    static std::array<juce::Point<float>, 5> envelopePoints (float width, float height, float attack, float decay,
                                                             float sustain, float release);

    float attackValue = 0.5f, decayValue = 0.5f, sustainValue = 0.5f, releaseValue = 0.5f;

private:
    void timerCallback() override;

    juce::AudioProcessorValueTreeState& apvts;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZevraEnvelopeDisplay)
};
