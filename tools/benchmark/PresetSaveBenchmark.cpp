// Saving a user preset under a huge name, as a paste gone wrong would give: all of it runs on the
// host's message thread, so a million characters must still cost far less than a frame of hesitation.

#include "engine/ZevraAudioProcessor.h"
#include "presets/PresetFileNames.h"
#include "presets/PresetManager.h"
#include "tests/support/UniqueTempFolder.h"

#include <benchmark/benchmark.h>

namespace
{
juce::String nameOfLength (benchmark::State& state)
{
    return juce::String::repeatedString ("Pad ", (int) state.range (0) / 4);
}

// The file name alone, from names of growing length: the cost stays flat.
void BM_PresetFileName (benchmark::State& state)
{
    const auto name = nameOfLength (state);

    for (auto _ : state)
        benchmark::DoNotOptimize (presetFileNameFor (name));
}

// The whole save: the file name, the preset file with the name in it, the list and the snapshot.
// Argument 1: a new preset every time; 0: the same preset saved again over its file.
void BM_SaveUserPreset (benchmark::State& state)
{
    const auto folder = zevratest::createUniqueTempFolder ("zevra-benchmark");

    {
        ZevraAudioProcessor processor;
        PresetManager manager (processor.apvts, folder.getChildFile ("Presets"));
        const auto name = nameOfLength (state);
        const auto newPresetEachTime = state.range (1) != 0;

        for (auto _ : state)
        {
            if (! manager.saveUserPreset (name))
            {
                state.SkipWithError ("the preset was not saved");
                break;
            }

            if (newPresetEachTime)
            {
                state.PauseTiming();
                manager.presets[(size_t) manager.getCurrentIndex()].file.deleteFile();
                manager.removeEntry (manager.getCurrentIndex());
                state.ResumeTiming();
            }
        }
    }

    folder.deleteRecursively();
}
} // namespace

BENCHMARK (BM_PresetFileName)->ArgName ("characters")->Arg (100)->Arg (1 << 20)->Arg (1 << 22)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_SaveUserPreset)
    ->ArgNames ({ "characters", "new" })
    ->Args ({ 100, 1 })
    ->Args ({ 1000000, 1 })
    ->Args ({ 1000000, 0 })
    ->Unit (benchmark::kMillisecond);
