// A preset library whose hidden list holds tens of thousands of keys (a folder shared for years, or a
// hostile one): opening it and deleting one built-in preset both run on the host's message thread, and
// must cost time in proportion to the list, not to its square.

#include "engine/ZevraAudioProcessor.h"
#include "presets/PresetManager.h"
#include "tests/support/UniqueTempFolder.h"

#include <benchmark/benchmark.h>

namespace
{
void writeHiddenList (const juce::File& presetsFolder, int keys)
{
    juce::MemoryOutputStream text;
    text << "<HiddenPresets>";

    for (int i = 0; i < keys; ++i)
        text << "<Preset key=\"Pack/Preset " << i << "\"/>";

    text << "</HiddenPresets>";
    presetsFolder.createDirectory();
    presetsFolder.getChildFile ("hidden.xml").replaceWithData (text.getData(), text.getDataSize());
}

// Argument 0: open the library; 1: open it, then delete "Init" (which rewrites the list).
void BM_HiddenList (benchmark::State& state)
{
    const auto folder = zevratest::createUniqueTempFolder ("zevra-benchmark");
    const auto presetsFolder = folder.getChildFile ("Presets");
    const auto keys = (int) state.range (0);
    const auto deletes = state.range (1) != 0;

    {
        ZevraAudioProcessor processor;

        for (auto _ : state)
        {
            state.PauseTiming();
            writeHiddenList (presetsFolder, keys);
            state.ResumeTiming();

            PresetManager manager (processor.apvts, presetsFolder);

            if (deletes && ! manager.deletePreset (0))
            {
                state.SkipWithError ("nothing was deleted");
                break;
            }
        }
    }

    folder.deleteRecursively();
}
} // namespace

BENCHMARK (BM_HiddenList)
    ->ArgNames ({ "keys", "delete" })
    ->Args ({ 10000, 0 })
    ->Args ({ 10000, 1 })
    ->Args ({ 80000, 0 })
    ->Args ({ 80000, 1 })
    ->Unit (benchmark::kMillisecond);
