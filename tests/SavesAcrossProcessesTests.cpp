// Instances that save or import presets into one folder at the same moment, where different names make the
// same file name ("Pad/1" and "Pad:1" both make "Pad_1.xml"): a file found free may be written by another
// process before this one's write lands there, and is then kept. Another process's write is played in this
// one, at the flush of the writer's temporary file, so the clash happens on every run; and real processes save
// and import clashing names as fast as they can. Both also where the file system cannot refuse to replace in a
// rename, and where it has no hard links either.

#include "support/FileSyncLog.h"
#include "support/PresetTestSupport.h"
#include "support/RenameRefusalCases.h"
#include "support/WorkerProcesses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <map>

using namespace zevratest;

namespace
{
constexpr const char* kWorkerRole = "ZEVRA_SAVE_WORKER_ROLE";
constexpr const char* kWorkerFolder = "ZEVRA_SAVE_WORKER_FOLDER";
constexpr const char* kWorkerRefusal = "ZEVRA_SAVE_WORKER_REFUSAL";
constexpr int kWorkers = 8;
constexpr int kSavesPerWorker = 150;
constexpr int kBankSubFolders = 40;

std::string pathOf (const juce::File& folder) { return folder.getFullPathName().toStdString(); }

// The workers' names make the same file names, "Pad_1.xml" to "Pad_150.xml"; every save has values of its own,
// its worker's ratio and its own feedback.
juce::String workerPresetName (int role, int i) { return "Pad" + juce::String::charToString ("/:*?\"<>|"[role]) + juce::String (i); }

std::map<juce::String, float> workerPresetValues (int role, int i)
{
    return { { "ratio", (float) (role + 1) / 10.0f }, { "feedback", (float) i / 1000.0f } };
}

// The bank every worker imports: sub-folders that each hold "x.xml", a preset of a name and ratio of its own.
juce::String bankPresetName (int i) { return "S" + juce::String (i).paddedLeft ('0', 2); }
float bankPresetRatio (int i) { return 0.9f - (float) i / 100.0f; }

// The entry of that name and bank loads the values it was saved with.
void expectLoads (PresetManager& manager, ZevraAudioProcessor& processor, const juce::String& name, const juce::String& bank,
                  const std::map<juce::String, float>& values)
{
    SCOPED_TRACE (bank + "/" + name);
    const auto index = indexOfName (manager, name, bank);
    ASSERT_GE (index, 0);

    for (const auto& value : values)
        setValue (processor, value.first, 1.0f);

    manager.loadPreset (index);
    EXPECT_EQ (manager.getCurrentIndex(), index);

    for (const auto& [id, value] : values)
        EXPECT_NEAR (valueOf (processor, id), value, 1.0e-4f) << id;
}

void expectLoadsRatio (PresetManager& manager, ZevraAudioProcessor& processor, const juce::String& name,
                       const juce::String& bank, float ratio)
{
    expectLoads (manager, processor, name, bank, { { "ratio", ratio } });
}

int entriesNamed (const PresetManager& manager, const juce::String& name)
{
    return (int) std::count_if (manager.presets.begin(), manager.presets.end(),
                                [&name] (const PresetEntry& entry) { return entry.name == name; });
}

// What the other process saved in the middle of this one's save.
struct SaveMeanwhile
{
    juce::String name;
    float ratio;
};

// This instance saves "Pad/1"; at the flush of its temporary file, another instance saves the other preset,
// which it finds the file "Pad_1.xml" free for.
void saveWhileAnotherSaves (ManagerRig& rig, const SaveMeanwhile& other)
{
    auto otherProcessor = makeProcessor();
    PresetManager otherManager (otherProcessor->apvts, rig.presetsFolder());
    setValue (*otherProcessor, "ratio", other.ratio);
    setValue (*rig.processor, "ratio", 0.25f);

    const ScopedActionAtTemporaryFlush meanwhile (pathOf (rig.userFolder()), [&]
    {
        ASSERT_TRUE (otherManager.saveUserPreset (other.name));
        EXPECT_EQ (otherManager.presets[(size_t) otherManager.getCurrentIndex()].file, rig.userFolder().getChildFile ("Pad_1.xml"));
    });

    ASSERT_TRUE (rig.manager->saveUserPreset ("Pad/1"));
    ASSERT_TRUE (meanwhile.hasRun());

    // The saving instance lists the file it wrote.
    const auto& saved = rig.manager->presets[(size_t) rig.manager->getCurrentIndex()];
    EXPECT_EQ (saved.name, "Pad/1");
    EXPECT_EQ (attributeIn (saved.file, "name"), "Pad/1");
}

// Saves its presets, then imports the bank, as fast as it can once all workers are ready; every save and
// import says it succeeded.
void runWorker (int role, const juce::File& temp, const RenameRefusalCase& refusal)
{
    auto processor = makeProcessor();
    PresetManager manager (processor->apvts, temp.getChildFile ("Presets"));
    waitForTheOtherWorkers (temp, role);

    whileRefusing (refusal, [&]
    {
        for (int i = 1; i <= kSavesPerWorker; ++i)
        {
            for (const auto& [id, value] : workerPresetValues (role, i))
                setValue (*processor, id, value);

            ASSERT_TRUE (manager.saveUserPreset (workerPresetName (role, i))) << i;
        }

        EXPECT_EQ (manager.importBank (temp.getChildFile ("Bank")), kBankSubFolders);
    });
}

// In a worker process: does its part and returns true.
bool ranAsWorker()
{
    const auto* role = std::getenv (kWorkerRole);

    if (role == nullptr)
        return false;

    runWorker (std::atoi (role), juce::File (std::getenv (kWorkerFolder)), kRenameRefusalCases[std::atoi (std::getenv (kWorkerRefusal))]);
    return true;
}
} // namespace

TEST (SavesAcrossProcesses, APresetAnotherProcessSavedAtTheChosenFileMeanwhileIsKept)
{
    forEachRenameRefusal ([]
    {
        ManagerRig rig;
        saveWhileAnotherSaves (rig, { "Pad:1", 0.75f });

        rig.reopen();
        expectLoadsRatio (*rig.manager, *rig.processor, "Pad/1", "User", 0.25f);
        expectLoadsRatio (*rig.manager, *rig.processor, "Pad:1", "User", 0.75f);
        EXPECT_EQ (rig.userFolder().getNumberOfChildFiles (juce::File::findFiles, "*.xml"), 2);
    });
}

TEST (SavesAcrossProcesses, ASaveOfTheSamePresetMeanwhileIsReplaced)
{
    forEachRenameRefusal ([]
    {
        ManagerRig rig;
        saveWhileAnotherSaves (rig, { "Pad/1", 0.75f });

        // Saved last, this one's values hold, in the one file of the name.
        rig.reopen();
        EXPECT_EQ (entriesNamed (*rig.manager, "Pad/1"), 1);
        expectLoadsRatio (*rig.manager, *rig.processor, "Pad/1", "User", 0.25f);
        EXPECT_EQ (rig.userFolder().getNumberOfChildFiles (juce::File::findFiles, "*.xml"), 1);
    });
}

TEST (SavesAcrossProcesses, AnImportKeepsAFileAnotherProcessImportedMeanwhile)
{
    forEachRenameRefusal ([]
    {
        ManagerRig rig;
        const auto bankFolder = rig.presetsFolder().getChildFile ("Pack");
        ASSERT_TRUE (bankFolder.createDirectory());
        writeText (rig.temp / "Pack/a.xml", presetText ("A", R"(<PARAMETERS><PARAM id="ratio" value="0.25"/></PARAMETERS>)"));
        writeText (rig.temp / "elsewhere/Pack/a.xml", presetText ("B", R"(<PARAMETERS><PARAM id="ratio" value="0.75"/></PARAMETERS>)"));

        auto otherProcessor = makeProcessor();
        PresetManager otherManager (otherProcessor->apvts, rig.presetsFolder());

        {
            // The import writes "bank.xml" first, then its copy of "a.xml": the other one comes at the copy's flush.
            const ScopedActionAtTemporaryFlush meanwhile (pathOf (bankFolder), [&]
            {
                ASSERT_TRUE (bankFolder.getChildFile ("bank.xml").existsAsFile());
                EXPECT_EQ (otherManager.importBank (rig.temp / "elsewhere/Pack"), 1);
                EXPECT_EQ (attributeIn (bankFolder.getChildFile ("a.xml"), "name"), "B");
            }, 1);

            EXPECT_EQ (rig.manager->importBank (rig.temp / "Pack"), 1);
            ASSERT_TRUE (meanwhile.hasRun());
        }

        rig.reopen();
        expectLoadsRatio (*rig.manager, *rig.processor, "A", "Pack", 0.25f);
        expectLoadsRatio (*rig.manager, *rig.processor, "B", "Pack", 0.75f);
    });
}

TEST (SavesAcrossProcesses, ProcessesSavingAndImportingNamesOfOneFileNameKeepEveryPreset)
{
    if (ranAsWorker())
        return;

    for (size_t c = 0; c < std::size (kRenameRefusalCases); ++c)
    {
        SCOPED_TRACE (kRenameRefusalCases[c].label);
        TempFolder temp;

        for (int i = 1; i <= kBankSubFolders; ++i)
            writeText (temp / ("Bank/" + bankPresetName (i) + "/x.xml"),
                       presetText (bankPresetName (i), R"(<PARAMETERS><PARAM id="ratio" value=")" + juce::String (bankPresetRatio (i)) + R"("/></PARAMETERS>)"));

        ASSERT_NO_FATAL_FAILURE (runWorkersTogether (temp.get(), kWorkers, kWorkerRole,
                                                     { { kWorkerFolder, temp.get().getFullPathName() }, { kWorkerRefusal, juce::String ((int) c) } }));

        auto processor = makeProcessor();
        PresetManager after (processor->apvts, temp / "Presets");

        for (int role = 0; role < kWorkers; ++role)
            for (int i = 1; i <= kSavesPerWorker; ++i)
                expectLoads (after, *processor, workerPresetName (role, i), "User", workerPresetValues (role, i));

        EXPECT_EQ ((temp / "Presets/User").getNumberOfChildFiles (juce::File::findFiles, "*.xml"), kWorkers * kSavesPerWorker);

        // Every worker's copy of each bank preset is listed once and loads that preset's values.
        std::map<juce::String, int> copies;

        for (int index = 0; index < after.getNumPresets(); ++index)
        {
            if (after.getPresetBank (index) != "Bank")
                continue;

            const auto name = after.getPresetName (index);
            ++copies[name];
            setValue (*processor, "ratio", 1.0f);
            after.loadPreset (index);
            EXPECT_NEAR (valueOf (*processor, "ratio"), bankPresetRatio (name.getTrailingIntValue()), 1.0e-4f) << name;
        }

        for (int i = 1; i <= kBankSubFolders; ++i)
            EXPECT_EQ (copies[bankPresetName (i)], kWorkers) << bankPresetName (i);

        EXPECT_EQ (copies.size(), (size_t) kBankSubFolders);
    }
}
