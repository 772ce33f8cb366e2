// Importing a bank whose sub-folders each hold a preset file of the same name (a pack sorted into one
// folder per preset): every copy after the first takes a numbered name, cut to fit when the name is as long
// as a file name may be. The import runs on the host's message thread, so its cost must grow with the
// number of files, not with its square.

#include "engine/ZevraAudioProcessor.h"
#include "presets/PresetManager.h"
#include "tests/support/UniqueTempFolder.h"

#include <benchmark/benchmark.h>

namespace
{
void BM_ImportBankSameNames (benchmark::State& state)
{
    const auto folder = zevratest::createUniqueTempFolder ("zevra-benchmark");
    const auto source = folder.getChildFile ("Pack");
    const auto bank = folder.getChildFile ("Presets/Pack");
    const auto files = (int) state.range (0);
    const auto nameBytes = (int) state.range (1);
    const auto fileName = juce::String::repeatedString ("p", nameBytes - 4) + ".xml";

    for (int i = 0; i < files; ++i)
    {
        const auto preset = source.getChildFile (juce::String (i).paddedLeft ('0', 5) + "/" + fileName);
        preset.getParentDirectory().createDirectory();
        // Written in place: the framework's replacing write goes through a temporary file of a longer name.
        juce::FileOutputStream (preset).writeText ("<ZevraPreset name=\"Preset " + juce::String (i) + "\"><State><PARAMETERS/></State></ZevraPreset>",
                                                   false, false, nullptr);
    }

    {
        ZevraAudioProcessor processor;
        PresetManager manager (processor.apvts, folder.getChildFile ("Presets"));

        for (auto _ : state)
        {
            if (manager.importBank (source) != files)
            {
                state.SkipWithError ("not every preset was imported");
                break;
            }

            state.PauseTiming();
            bank.deleteRecursively();
            state.ResumeTiming();
        }
    }

    folder.deleteRecursively();
}
} // namespace

// Short names, and names of 255 bytes, whose numbered copies are cut.
BENCHMARK (BM_ImportBankSameNames)
    ->ArgNames ({ "folders", "name_bytes" })
    ->ArgsProduct ({ { 1000, 3000, 10000 }, { 10, 255 } })
    ->Unit (benchmark::kMillisecond);
