// Reading large XML within the reader's size bound: host state blobs, preset files, the tags file and a bank,
// shaped as nothing this program writes, or as large as what it writes can get, in UTF-8 or, as a Windows
// editor saves "Unicode", in UTF-16. All of it runs on the host's message thread, so the cost must grow with
// the size of the text alone, whatever its shape and encoding.

#include "engine/ZevraAudioProcessor.h"
#include "presets/PresetManager.h"
#include "presets/SafeXmlReader.h"
#include "tests/support/UniqueTempFolder.h"
#include "tests/support/Utf16FileBytes.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
enum Shape
{
    rootAttributesOneName,       // <root a="" a="" ...>
    rootAttributesDistinctNames, // <root a0="" a1="" ...>
    childAttributesDistinctNames,// <root><child a0=""/><child a1=""/>...
    childNamesDistinct,          // <root><c0/><c1/>...
    childrenSameId,              // <root><child id="ratio" value="0.1"/>... with alternating values
    childAttributesAtBound,      // <root><child a0="" ... a63=""/>... as many attributes as the reader lets through
    tagEntries,                  // <root><child name="User/Preset 0" colour="2"/>... as the tags file holds them
    valueOfReferences,           // <root a="&#12354;&#12354;..."/>: a long name of characters the writer escapes
};

// Names that sort in falling order: each new one goes to the front of the framework's sorted pool of names.
std::string hexName (const char* prefix, size_t i)
{
    return prefix + juce::String::toHexString ((juce::int64) (0xfffffff - i)).toStdString();
}

std::string unitOf (Shape shape, const std::string& child, size_t i)
{
    switch (shape)
    {
        case rootAttributesOneName:        return " a=\"\"";
        case rootAttributesDistinctNames:  return " " + hexName ("a", i) + "=\"\"";
        case childAttributesDistinctNames: return "<" + child + " " + hexName ("a", i) + "=\"\"/>";
        case childNamesDistinct:           return "<" + hexName ("c", i) + "/>";
        case childrenSameId:               return "<" + child + " id=\"ratio\" value=\"0." + std::to_string (1 + i % 2) + "\"/>";
        case tagEntries:                   return "<" + child + " name=\"User/Preset " + std::to_string (i) + "\" colour=\"2\"/>";
        case valueOfReferences:            return "&#12354;";
        case childAttributesAtBound:
        {
            auto unit = "<" + child;

            for (int k = 0; k < safexml::kMaxAttributes; ++k)
                unit += " a" + std::to_string (k) + "=\"\"";

            return unit + "/>";
        }
    }

    return {};
}

// The root, then units of the shape up to about the given size in bytes.
std::string documentOf (Shape shape, const std::string& root, const std::string& child, size_t bytes)
{
    const auto inRootTag = shape == rootAttributesOneName || shape == rootAttributesDistinctNames;
    const auto inValue = shape == valueOfReferences;
    auto text = "<" + root + (inValue ? " a=\"" : inRootTag ? "" : ">");
    const std::string tail = inValue ? "\"/>" : inRootTag ? "/>" : "</" + root + ">";

    for (size_t i = 0; text.size() + tail.size() < bytes; ++i)
        text += unitOf (shape, child, i);

    return text + tail;
}

// Between iterations: the parameter state as a fresh instance has it, and names no longer used dropped from
// the framework's pool of names, so that every iteration pays for the names it brings, as the first does.
void forgetEarlierIterations (ZevraAudioProcessor& processor, const juce::ValueTree& freshState)
{
    processor.apvts.replaceState (freshState.createCopy());
    juce::StringPool::getGlobalPool().garbageCollect();
}

void BM_HostileXmlState (benchmark::State& state, Shape shape)
{
    const auto text = documentOf (shape, "PARAMETERS", "PARAM", (size_t) state.range (0));
    juce::MemoryBlock blob;
    {
        juce::MemoryOutputStream out (blob, false);
        out.writeInt (0x21324356); // "VC2!"
        out.writeInt ((int) text.size());
        out.write (text.data(), text.size());
        out.writeByte (0);
    }

    ZevraAudioProcessor processor;
    const auto freshState = processor.apvts.copyState();

    for (auto _ : state)
    {
        state.PauseTiming();
        forgetEarlierIterations (processor, freshState);
        state.ResumeTiming();

        processor.setStateInformation (blob.getData(), (int) blob.getSize());
    }

    state.counters["bytes"] = (double) blob.getSize();
}

// A folder under the system temporary folder, removed with its content at the end.
struct ScratchFolder
{
    juce::File folder = zevratest::createUniqueTempFolder ("zevra-benchmark");
    ~ScratchFolder() { folder.deleteRecursively(); }
};

int indexOfPresetNamed (const PresetManager& manager, const juce::String& name)
{
    for (int i = 0; i < manager.getNumPresets(); ++i)
        if (manager.getPresetName (i) == name)
            return i;

    return -1;
}

void BM_HostileXmlPresetFile (benchmark::State& state, Shape shape)
{
    // Each time the file is listed as a plain preset and then replaced: a reader may refuse the hostile one,
    // and a load that fails takes it off the list.
    const ScratchFolder scratch;
    const auto file = scratch.folder.getChildFile ("Presets/User/Hostile.xml");
    file.getParentDirectory().createDirectory();
    const std::string start = "<ZevraPreset name=\"Hostile\" category=\"User\" version=\"1\"><State>";
    const auto plain = start + "<PARAMETERS/></State></ZevraPreset>";
    const auto hostile = start + documentOf (shape, "PARAMETERS", "PARAM", (size_t) state.range (0)) + "</State></ZevraPreset>";

    ZevraAudioProcessor processor;
    const auto freshState = processor.apvts.copyState();
    PresetManager manager (processor.apvts, scratch.folder.getChildFile ("Presets"));

    for (auto _ : state)
    {
        state.PauseTiming();
        file.replaceWithData (plain.data(), plain.size());
        manager.rescanPresets();
        const auto index = indexOfPresetNamed (manager, "Hostile");
        file.replaceWithData (hostile.data(), hostile.size());
        forgetEarlierIterations (processor, freshState);
        state.ResumeTiming();

        if (index < 0)
        {
            state.SkipWithError ("the preset file was not listed");
            break;
        }

        manager.loadPreset (index);
    }

    state.counters["bytes"] = (double) hostile.size();
}

// The whole start of a preset library on the folder, every time without the names earlier starts left in
// the framework's pool.
void timeLibraryStarts (benchmark::State& state, const juce::File& presetsFolder)
{
    ZevraAudioProcessor processor;

    for (auto _ : state)
    {
        state.PauseTiming();
        juce::StringPool::getGlobalPool().garbageCollect();
        state.ResumeTiming();

        PresetManager manager (processor.apvts, presetsFolder);
        benchmark::DoNotOptimize (manager.getNumPresets());
    }
}

// A tags file of the shape: it is read twice (the earlier key format is looked for, then the tags are loaded).
void BM_HostileXmlTagsFile (benchmark::State& state, Shape shape)
{
    const ScratchFolder scratch;
    const auto text = documentOf (shape, "ZevraTags", "Tag", (size_t) state.range (0));
    const auto tagsFile = scratch.folder.getChildFile ("Presets/tags.xml");
    tagsFile.getParentDirectory().createDirectory();
    tagsFile.replaceWithData (text.data(), text.size());

    timeLibraryStarts (state, tagsFile.getParentDirectory());
    state.counters["bytes"] = (double) text.size();
}

// A bank of small preset files, each with element names of its own within the reader's bound: the names of
// every file pass through the framework's pool of names.
void BM_HostileXmlBank (benchmark::State& state)
{
    constexpr size_t namesPerFile = 200;
    const ScratchFolder scratch;
    const auto bank = scratch.folder.getChildFile ("Presets/Hostile");
    bank.createDirectory();

    for (size_t f = 0; f < (size_t) state.range (0); ++f)
    {
        std::string text = "<ZevraPreset name=\"P" + std::to_string (f) + "\">";

        for (size_t k = 0; k < namesPerFile; ++k)
            text += "<" + hexName ("c", f * namesPerFile + k) + "/>";

        text += "</ZevraPreset>";
        bank.getChildFile ("P" + juce::String ((int) f) + ".xml").replaceWithData (text.data(), text.size());
    }

    timeLibraryStarts (state, bank.getParentDirectory());
}

// UTF-16 with its byte-order mark, as a Windows editor saves "Unicode".
enum Encoding { utf8, utf16LittleEndian, utf16BigEndian };

std::string inEncoding (const std::string& utf8Text, Encoding encoding)
{
    return encoding == utf8 ? utf8Text : zevratest::utf16FileBytes (utf8Text, encoding == utf16BigEndian);
}

// A bank of one preset file of about the given size in bytes in UTF-16, in the encoding: its bulk a comment
// of characters of one to four bytes in UTF-8 (two or four in UTF-16). The library's start reads it whole.
void BM_HostileXmlWidePresetFile (benchmark::State& state, Encoding encoding)
{
    const ScratchFolder scratch;
    std::string text = "<?xml version=\"1.0\"?>\r\n<ZevraPreset name=\"Wide\" category=\"User\" version=\"1\">"
                       "<State><PARAMETERS/></State><!--";
    const std::string tail = "--></ZevraPreset>\r\n";
    const std::string unit = "Zevra \xc3\xbc \xf0\x9f\x94\x94 \xe3\x81\x82\r\n";
    const auto unitSize = zevratest::utf16ByteCount (unit);

    for (auto size = 2 + zevratest::utf16ByteCount (text) + zevratest::utf16ByteCount (tail); size + unitSize <= (size_t) state.range (0);
         size += unitSize)
        text += unit;

    const auto bytes = inEncoding (text + tail, encoding);
    const auto bank = scratch.folder.getChildFile ("Presets/Wide");
    bank.createDirectory();
    bank.getChildFile ("wide.xml").replaceWithData (bytes.data(), bytes.size());

    timeLibraryStarts (state, bank.getParentDirectory());
    state.counters["bytes"] = (double) bytes.size();
}

// A tags file of entries as the program writes them, of about the given size in bytes in UTF-16, in the
// encoding: a library's start reads it twice, as BM_HostileXmlTagsFile says.
void BM_HostileXmlWideTagsFile (benchmark::State& state, Encoding encoding)
{
    const ScratchFolder scratch;
    const auto bytes = inEncoding (documentOf (tagEntries, "ZevraTags", "Tag", (size_t) state.range (0) / 2 - 1), encoding);
    const auto tagsFile = scratch.folder.getChildFile ("Presets/tags.xml");
    tagsFile.getParentDirectory().createDirectory();
    tagsFile.replaceWithData (bytes.data(), bytes.size());

    timeLibraryStarts (state, tagsFile.getParentDirectory());
    state.counters["bytes"] = (double) bytes.size();
}

constexpr int kBlobBytes = 2000013; // as 400,000 root attributes of one name take
constexpr int kPresetFileBytes = 200013; // 40,000 such attributes
constexpr int kListFileBytes = (int) safexml::kMaxListFileBytes - 1024; // the units of a shape may pass the size a little
constexpr int kWidePresetFileBytes = (int) safexml::kMaxBytes;
} // namespace

BENCHMARK_CAPTURE (BM_HostileXmlState, rootAttributesOneName, rootAttributesOneName)->Arg (kBlobBytes)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (BM_HostileXmlState, rootAttributesDistinctNames, rootAttributesDistinctNames)->Arg (kBlobBytes)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (BM_HostileXmlState, childAttributesDistinctNames, childAttributesDistinctNames)->Arg (kBlobBytes)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (BM_HostileXmlState, childNamesDistinct, childNamesDistinct)->Arg (kBlobBytes)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (BM_HostileXmlState, childrenSameId, childrenSameId)->Arg (kBlobBytes)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (BM_HostileXmlState, childAttributesAtBound, childAttributesAtBound)->Arg (kBlobBytes)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (BM_HostileXmlState, valueOfReferences, valueOfReferences)->Arg (kBlobBytes)->Unit (benchmark::kMillisecond);

BENCHMARK_CAPTURE (BM_HostileXmlPresetFile, rootAttributesOneName, rootAttributesOneName)->Arg (kPresetFileBytes)->Arg (kBlobBytes)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (BM_HostileXmlPresetFile, childAttributesAtBound, childAttributesAtBound)->Arg (kBlobBytes)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (BM_HostileXmlPresetFile, valueOfReferences, valueOfReferences)->Arg (kBlobBytes)->Unit (benchmark::kMillisecond);

BENCHMARK_CAPTURE (BM_HostileXmlTagsFile, tagEntries, tagEntries)->Arg (kBlobBytes)->Arg (kListFileBytes)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (BM_HostileXmlTagsFile, childAttributesDistinctNames, childAttributesDistinctNames)->Arg (kListFileBytes)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (BM_HostileXmlTagsFile, childNamesDistinct, childNamesDistinct)->Arg (kListFileBytes)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (BM_HostileXmlTagsFile, valueOfReferences, valueOfReferences)->Arg (kBlobBytes)->Arg (kListFileBytes)->Unit (benchmark::kMillisecond);

BENCHMARK_CAPTURE (BM_HostileXmlWidePresetFile, utf8, utf8)->Arg (kWidePresetFileBytes)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (BM_HostileXmlWidePresetFile, utf16LittleEndian, utf16LittleEndian)->Arg (kWidePresetFileBytes)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (BM_HostileXmlWidePresetFile, utf16BigEndian, utf16BigEndian)->Arg (kWidePresetFileBytes)->Unit (benchmark::kMillisecond);

BENCHMARK_CAPTURE (BM_HostileXmlWideTagsFile, utf16LittleEndian, utf16LittleEndian)->Arg (kBlobBytes)->Arg (kListFileBytes)->Unit (benchmark::kMillisecond);

BENCHMARK (BM_HostileXmlBank)->ArgName ("files")->Arg (250)->Arg (500)->Arg (1000)->Unit (benchmark::kMillisecond);
