// Importing a bank whose sub-folders each hold a preset file of the same name (a pack sorted into one
// folder per preset): every copy after the first takes a numbered name. The import runs on the host's
// message thread, so its cost must grow with the number of files, not with its square.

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

    for (int i = 0; i < files; ++i)
    {
        const auto preset = source.getChildFile (juce::String (i).paddedLeft ('0', 5) + "/preset.xml");
        preset.getParentDirectory().createDirectory();
        preset.replaceWithText ("<ZevraPreset name=\"Preset " + juce::String (i) + "\"><State><PARAMETERS/></State></ZevraPreset>");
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

BENCHMARK (BM_ImportBankSameNames)->ArgName ("folders")->Arg (1000)->Arg (3000)->Arg (10000)->Unit (benchmark::kMillisecond);
