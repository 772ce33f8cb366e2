// "tags.xml" and "hidden.xml" just under the size their reader accepts (a folder shared for years, or a
// hostile one): opening the library, a tag click and a delete all run on the host's message thread.

#include "engine/ZevraAudioProcessor.h"
#include "presets/PresetManager.h"
#include "presets/SafeXmlReader.h"
#include "tests/support/UniqueTempFolder.h"

#include <benchmark/benchmark.h>

namespace
{
// Entries of the given element until the text is within a few hundred bytes of the bound.
void writeListAtBound (const juce::File& file, const char* root, const char* entryStart, const char* entryEnd)
{
    juce::MemoryOutputStream text;
    text << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<" << root << ">\r\n";
    const juce::String end = juce::String ("</") + root + ">\r\n";

    for (int i = 0;; ++i)
    {
        const auto entry = juce::String ("  ") + entryStart + "Pack " + juce::String (i % 997) + "/Preset number " + juce::String (i)
                           + entryEnd + "\r\n";

        if (text.getDataSize() + (size_t) entry.getNumBytesAsUTF8() + (size_t) end.getNumBytesAsUTF8() > safexml::kMaxListFileBytes - 256)
            break;

        text << entry;
    }

    text << end;
    file.replaceWithData (text.getData(), text.getDataSize());
}

enum class Action { open, tag, deleteBuiltIn };

// Argument: 0 opens the library; 1 opens it, then tags a preset; 2 opens it, then deletes a built-in preset.
void BM_ListFilesAtBound (benchmark::State& state)
{
    const auto action = (Action) state.range (0);
    const auto folder = zevratest::createUniqueTempFolder ("zevra-benchmark");
    const auto presetsFolder = folder.getChildFile ("Presets");
    presetsFolder.createDirectory();

    {
        ZevraAudioProcessor processor;
        writeListAtBound (presetsFolder.getChildFile ("tags.xml"), "ZevraTags", "<Tag name=\"", "\" colour=\"2\"/>");
        writeListAtBound (presetsFolder.getChildFile ("hidden.xml"), "HiddenPresets", "<Preset key=\"", "\"/>");
        const auto tags = presetsFolder.getChildFile ("tags.xml").loadFileAsString();
        const auto hidden = presetsFolder.getChildFile ("hidden.xml").loadFileAsString();

        for (auto _ : state)
        {
            state.PauseTiming();
            presetsFolder.getChildFile ("tags.xml").replaceWithText (tags);
            presetsFolder.getChildFile ("hidden.xml").replaceWithText (hidden);
            std::unique_ptr<PresetManager> manager;

            if (action != Action::open)
                manager = std::make_unique<PresetManager> (processor.apvts, presetsFolder);

            state.ResumeTiming();

            if (action == Action::open)
                manager = std::make_unique<PresetManager> (processor.apvts, presetsFolder);
            else if (action == Action::tag)
                manager->setPresetTag (1, 3);
            else if (! manager->deletePreset (1))
                state.SkipWithError ("nothing was deleted");

            state.PauseTiming();
            manager.reset();
            state.ResumeTiming();
        }
    }

    folder.deleteRecursively();
}
} // namespace

BENCHMARK (BM_ListFilesAtBound)->ArgNames ({ "action" })->Arg (0)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond)->Iterations (3);
