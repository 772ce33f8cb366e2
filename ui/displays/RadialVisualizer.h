#pragma once

// The animated display in the middle of the window: spokes, wobbling rings, a centre glow and a ring
// traced by the last 512 output samples, driven by eight sound parameters and the processor's output.

#include <juce_audio_processors/juce_audio_processors.h>

#include "engine/EngineConstants.h"
#include "ui/displays/VisualizerFrame.h"

#include <vector>

class ZevraAudioProcessor;

class RadialVisualizer : public juce::Component, private juce::Timer
{
public:
    static constexpr int kTickMilliseconds = 33;

    explicit RadialVisualizer (ZevraAudioProcessor& processorToShow);
    ~RadialVisualizer() override;

    void paint (juce::Graphics& g) override;

    // One step of the animation: reads the parameters and the processor's output, advances the phase and
    // the level, and repaints.
    void tick();

    // Its window tells it whether it shows: the timer runs the animation only then, and not before it is told.
    void setWindowShowing (bool showing);

    double getPhase() const noexcept { return phase; }
    float getLevel() const noexcept { return level; }
    const float (&getValues() const noexcept)[VisualizerFrame::kNumValues] { return paramValues; }
    const float (&getScope() const noexcept)[kScopeSize] { return scope; }

    // The IDs behind the values, in their order.
    static const char* const kParameterIDs[VisualizerFrame::kNumValues];

private:
    void timerCallback() override;

    // The drawing's angles never change: every ring's points sit at its own rotation plus 2-degree steps and the
    // output ring's at 512 even steps, so their sines and cosines are worked out once.
    struct Angles
    {
        std::vector<float> theta, cosine, sine;
        void add (float angle);
    };

    const Angles& ringAngles (int ring);

    // A closed path through the points at the given angles and radii round the frame's centre.
    template <typename RadiusFunction>
    static void addPolarLoop (juce::Path& path, const VisualizerFrame& frame, const Angles& angles, RadiusFunction&& radiusAt);

    void buildBlobPath (juce::Path& path, const VisualizerFrame& frame, int ring);
    void drawScopeRing (juce::Graphics& g, const VisualizerFrame& frame);

    juce::AudioProcessorValueTreeState& apvts;
    ZevraAudioProcessor& processor;
    double phase = 0.0;
    float paramValues[VisualizerFrame::kNumValues] {};
    float level = 0.0f;
    float scope[kScopeSize] {};

    juce::Path shape, outline; // reused by every frame
    std::vector<Angles> blobAngles;
    Angles scopeAngles;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RadialVisualizer)
};
