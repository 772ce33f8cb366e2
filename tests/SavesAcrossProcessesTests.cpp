// Instances that save or import presets into one folder at the same moment, where different names make the
// same file name ("Pad/1" and "Pad:1" both make "Pad_1.xml"): a file found free may be written by another
// process before this one's write lands there, and is then kept. Another process's write is played in this
// one, at the flush of the writer's temporary file, so the clash happens on every run; and two real
// processes save clashing names as fast as they can.

#include "support/FileSyncLog.h"
#include "support/PresetTestSupport.h"
#include "support/WorkerProcesses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace zevratest;

namespace
{
constexpr const char* kWorkerRole = "ZEVRA_SAVE_WORKER_ROLE";
constexpr const char* kWorkerFolder = "ZEVRA_SAVE_WORKER_FOLDER";
constexpr int kSavesPerWorker = 150;

std::string pathOf (const juce::File& folder) { return folder.getFullPathName().toStdString(); }

// The workers' names make the same file names, "Pad_1.xml" to "Pad_150.xml"; every save has a ratio of its own.
juce::String workerPresetName (int role, int i) { return (role == 0 ? "Pad/" : "Pad:") + juce::String (i); }
float workerPresetRatio (int role, int i) { return (float) (role * kSavesPerWorker + i) / 1000.0f; }

// The entry of that name and bank loads the "ratio" it was saved with.
void expectLoadsRatio (PresetManager& manager, ZevraAudioProcessor& processor, const juce::String& name,
                       const juce::String& bank, float ratio)
{
    SCOPED_TRACE (bank + "/" + name);
    const auto index = indexOfName (manager, name, bank);
    ASSERT_GE (index, 0);

    setValue (processor, "ratio", 1.0f);
    manager.loadPreset (index);
    EXPECT_EQ (manager.getCurrentIndex(), index);
    EXPECT_NEAR (valueOf (processor, "ratio"), ratio, 1.0e-4f);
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

void runWorker (int role, const juce::File& temp)
{
    auto processor = makeProcessor();
    PresetManager manager (processor->apvts, temp.getChildFile ("Presets"));
    waitForTheOtherWorkers (temp, role);

    for (int i = 1; i <= kSavesPerWorker; ++i)
    {
        setValue (*processor, "ratio", workerPresetRatio (role, i));
        ASSERT_TRUE (manager.saveUserPreset (workerPresetName (role, i))) << i;
    }
}

// In a worker process: does its part and returns true.
bool ranAsWorker()
{
    const auto* role = std::getenv (kWorkerRole);

    if (role == nullptr)
        return false;

    runWorker (std::atoi (role), juce::File (std::getenv (kWorkerFolder)));
    return true;
}
} // namespace

TEST (SavesAcrossProcesses, APresetAnotherProcessSavedAtTheChosenFileMeanwhileIsKept)
{
    ManagerRig rig;
    saveWhileAnotherSaves (rig, { "Pad:1", 0.75f });

    rig.reopen();
    expectLoadsRatio (*rig.manager, *rig.processor, "Pad/1", "User", 0.25f);
    expectLoadsRatio (*rig.manager, *rig.processor, "Pad:1", "User", 0.75f);
    EXPECT_EQ (rig.userFolder().getNumberOfChildFiles (juce::File::findFiles, "*.xml"), 2);
}

TEST (SavesAcrossProcesses, ASaveOfTheSamePresetMeanwhileIsReplaced)
{
    ManagerRig rig;
    saveWhileAnotherSaves (rig, { "Pad/1", 0.75f });

    // Saved last, this one's values hold, in the one file of the name.
    rig.reopen();
    EXPECT_EQ (entriesNamed (*rig.manager, "Pad/1"), 1);
    expectLoadsRatio (*rig.manager, *rig.processor, "Pad/1", "User", 0.25f);
    EXPECT_EQ (rig.userFolder().getNumberOfChildFiles (juce::File::findFiles, "*.xml"), 1);
}

TEST (SavesAcrossProcesses, AnImportKeepsAFileAnotherProcessImportedMeanwhile)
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
}

TEST (SavesAcrossProcesses, TwoProcessesSavingNamesOfOneFileNameKeepEveryPreset)
{
    if (ranAsWorker())
        return;

    TempFolder temp;
    ASSERT_NO_FATAL_FAILURE (runWorkersTogether (temp.get(), 2, kWorkerRole, { { kWorkerFolder, temp.get().getFullPathName() } }));

    auto processor = makeProcessor();
    PresetManager after (processor->apvts, temp / "Presets");

    for (int role = 0; role < 2; ++role)
        for (int i = 1; i <= kSavesPerWorker; ++i)
            expectLoadsRatio (after, *processor, workerPresetName (role, i), "User", workerPresetRatio (role, i));

    EXPECT_EQ ((temp / "Presets/User").getNumberOfChildFiles (juce::File::findFiles, "*.xml"), 2 * kSavesPerWorker);
}
