// Cost of the open window's frames at a window scale, with a busy built-in preset sounding through the real
// processor and everything animating: the centre visualizer, the envelope display and a modulation ring on
// every routed knob. Each frame runs what the window's timers run every 33 ms and then draws; only that is
// timed, not the audio. Reported as the share of one core the window takes at 30 frames a second.
//
// Argument "region": 0 draws the whole page every frame (the worst case); 1 draws only the areas the frame's
// timers asked to repaint, as the window's peer would (the visualizer, the knobs whose ring moved, ...).

#include "tests/support/PresetPlayer.h"
#include "tests/support/RepaintRecorder.h"
#include "ui/editor/ZevraAudioProcessorEditor.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{
constexpr double kFrameSeconds = ZevraAudioProcessorEditor::kTickMilliseconds / 1000.0;
constexpr double kFramesPerSecond = 30.0;

void BM_EditorFrame_BusyPreset (benchmark::State& state)
{
    const float scale = (float) state.range (0) / 100.0f;
    const bool onlyAnimatedArea = state.range (1) != 0;

    ZevraAudioProcessor processor;
    zevratest::PresetPlayer player (processor);

    if (! player.load ("Textures - Turbulence"))
    {
        state.SkipWithError ("no such built-in preset");
        return;
    }

    // Every route's LFO on, so every ring moves.
    for (const auto& route : kModRouteTable)
    {
        auto* depth = processor.apvts.getParameter (route.lfoDepthParamID);
        depth->setValueNotifyingHost (depth->convertTo0to1 (0.5f));
    }

    player.hold ({ 48, 55, 60, 63, 67 });
    player.advance (1.0);

    ZevraAudioProcessorEditor editor (processor);
    editor.setSize (juce::roundToInt (660.0f * scale), juce::roundToInt (750.0f * scale));
    juce::Image window (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);
    editor.setVisible (true); // as the host shows it: a hidden component passes no repaint on
    auto& repaints = zevratest::RepaintRecorder::attachTo (editor);

    std::chrono::duration<double> busy {};
    double repaintedPixels = 0.0;
    int frame = 0;

    const auto runTimers = [&]
    {
        repaints.clear();
        editor.tick();
        editor.getCentreVisualizer().tick();

        if (frame % 2 == 0)
            editor.getEnvelopeDisplay().refresh();
    };

    for (int warmUp = 0; warmUp < 30; ++warmUp, ++frame)
    {
        player.advance (kFrameSeconds);
        runTimers();
    }

    for (auto _ : state)
    {
        state.PauseTiming();
        player.advance (kFrameSeconds);
        state.ResumeTiming();

        const auto start = std::chrono::steady_clock::now();
        runTimers();
        {
            juce::Graphics g (window);

            if (onlyAnimatedArea)
                g.reduceClipRegion (repaints.areas);

            editor.paintEntireComponent (g, true);
        }
        busy += std::chrono::steady_clock::now() - start;
        ++frame;

        for (const auto& r : repaints.areas)
            repaintedPixels += (double) r.getIntersection (window.getBounds()).getWidth() * r.getIntersection (window.getBounds()).getHeight();

        benchmark::DoNotOptimize (window.getPixelAt (0, 0));
    }

    const auto secondsPerFrame = busy.count() / (double) state.iterations();
    state.counters["frame_ms"] = 1000.0 * secondsPerFrame;
    state.counters["core_share_percent_at_30fps"] = 100.0 * kFramesPerSecond * secondsPerFrame;

    state.counters["repainted_share_percent"] = 100.0 * repaintedPixels / (double) state.iterations()
                                              / ((double) window.getWidth() * window.getHeight());
}
} // namespace

BENCHMARK (BM_EditorFrame_BusyPreset)->ArgNames ({ "scale_percent", "region" })->ArgsProduct ({ { 100, 125 }, { 0, 1 } })->Unit (benchmark::kMillisecond);
