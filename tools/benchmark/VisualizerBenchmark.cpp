// Cost of one frame of the centre visualizer as the window draws it at a window scale, with a busy built-in
// preset sounding through the real processor: the animation and the output ring move between frames as they
// do every 33 ms in the window, and only the drawing is timed.

#include "tests/support/LiteralVisualizerFrame.h"
#include "tests/support/PresetPlayer.h"
#include "ui/look/PanelFills.h"
#include "ui/displays/RadialVisualizer.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int kDesignWidth = 612, kDesignHeight = 350;

// Arguments: the window scale in percent, and 1 to draw the plain way instead (for comparison).
void drawFrames (benchmark::State& state, const char* presetName, std::initializer_list<int> chord, bool valuesFull = false)
{
    const float scale = (float) state.range (0) / 100.0f;
    const bool plainDrawing = state.range (1) != 0;

    ZevraAudioProcessor processor;
    zevratest::PresetPlayer player (processor);

    if (! player.load (presetName))
    {
        state.SkipWithError ("no such built-in preset");
        return;
    }

    if (valuesFull)
        for (auto* id : RadialVisualizer::kParameterIDs)
            processor.apvts.getParameter (id)->setValueNotifyingHost (1.0f);

    player.hold (chord);
    player.advance (1.0);

    RadialVisualizer visualizer (processor);
    visualizer.setBounds (0, 0, kDesignWidth, kDesignHeight);

    for (int t = 0; t < 30; ++t)
    {
        player.advance (RadialVisualizer::kTickMilliseconds / 1000.0);
        visualizer.tick();
    }

    // The window draws into an opaque page that already holds its background.
    juce::Image page (juce::Image::ARGB, juce::roundToInt (kDesignWidth * scale), juce::roundToInt (kDesignHeight * scale), true);
    {
        juce::Graphics g (page);
        fillDarkPanelBackground (g, page.getBounds().toFloat());
    }

    for (auto _ : state)
    {
        state.PauseTiming();
        player.advance (RadialVisualizer::kTickMilliseconds / 1000.0);
        visualizer.tick();
        state.ResumeTiming();

        juce::Graphics g (page);
        g.addTransform (juce::AffineTransform::scale (scale));
        if (plainDrawing)
            zevratest::paintVisualizerFrameLiterally (g, visualizer, (float) kDesignWidth, (float) kDesignHeight);
        else
            visualizer.paint (g);
        benchmark::DoNotOptimize (page.getPixelAt (0, 0));
    }

    state.counters["level"] = visualizer.getLevel();
}

void BM_VisualizerFrame_BusyPreset (benchmark::State& state)
{
    drawFrames (state, "Textures - Turbulence", { 48, 55, 60, 63, 67 });
}

// Every value at its largest: 48 spokes, 14 rings, both extra wobble terms and the widest glow.
void BM_VisualizerFrame_AllValuesFull (benchmark::State& state)
{
    drawFrames (state, "Textures - Turbulence", { 48, 55, 60, 63, 67 }, true);
}
} // namespace

BENCHMARK (BM_VisualizerFrame_BusyPreset)->ArgNames ({ "scale_percent", "plain" })->ArgsProduct ({ { 100, 125 }, { 0, 1 } })->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_VisualizerFrame_AllValuesFull)->ArgNames ({ "scale_percent", "plain" })->ArgsProduct ({ { 100, 125 }, { 0, 1 } })->Unit (benchmark::kMicrosecond);
