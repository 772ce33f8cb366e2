// Instances in processes of their own (hosts that run each plug-in apart) start on one presets folder, then
// tag and delete presets there at the same moment: every loose file they move, every tag and every delete
// of each is on disk afterwards, also when a folder, a link or another user's file stands where an earlier
// version kept its lock file. What each process does is fixed before either starts, so the outcome depends
// on the library alone, never on which process gets further first.

#include "support/PresetTestSupport.h"
#include "support/UnprivilegedFileAccess.h"
#include "support/WorkerProcesses.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using namespace zevratest;

namespace
{
constexpr const char* kWorkerRole = "ZEVRA_LIST_WORKER_ROLE";
constexpr const char* kWorkerFolder = "ZEVRA_LIST_WORKER_FOLDER";
constexpr const char* kWorkerAsNobody = "ZEVRA_LIST_WORKER_AS_NOBODY";
constexpr int kPresetsPerWorker = 60;

juce::String presetName (int i) { return "P" + juce::String (i).paddedLeft ('0', 3); }

juce::File shareOf (const juce::File& temp, int role) { return temp.getChildFile ("share-" + juce::String (role)); }

// One worker: tags its half of the bank's presets and deletes its share of the built-in presets, as fast as
// it can, once both workers are ready.
void runWorker (int role, const juce::File& temp, bool asNobody)
{
    juce::StringArray share;
    shareOf (temp, role).readLines (share);
    share.removeEmptyStrings();

    auto processor = makeProcessor();
    const auto access = asNobody ? std::make_unique<ScopedUnprivilegedFileAccess> (std::initializer_list<juce::File> {}) : nullptr;
    waitForTheOtherWorkers (temp, role);

    PresetManager manager (processor->apvts, temp.getChildFile ("Presets"));

    for (int i = role; i < 2 * kPresetsPerWorker; i += 2)
        manager.setPresetTag (indexOfName (manager, presetName (i), "Many"), 1 + role);

    // On a machine busy enough, the other process can hold the lock past the wait: a delete then changes
    // nothing and says so, and a tag stays pending. Either is asked for again, as a user would, so that only
    // a change lost or one reported done and not stored fails the test.
    constexpr int kMaxTries = 100;

    for (const auto& name : share)
    {
        bool deleted = false;

        for (int tries = 0; ! deleted && tries < kMaxTries; ++tries)
            deleted = manager.deletePreset (indexOfName (manager, name, "Factory"));

        ASSERT_TRUE (deleted) << name;
    }

    bool stored = false;

    for (int tries = 0; ! stored && tries < kMaxTries; ++tries)
        stored = manager.storeListChanges();

    ASSERT_TRUE (stored);
}

// In a worker process: does its part and returns true.
bool ranAsWorker()
{
    const auto* role = std::getenv (kWorkerRole);

    if (role == nullptr)
        return false;

    runWorker (std::atoi (role), juce::File (std::getenv (kWorkerFolder)), std::getenv (kWorkerAsNobody) != nullptr);
    return true;
}

// Two workers on one presets folder with loose files and a bank of presets; afterwards, every tag, every
// delete and every moved file of each is there.
void expectTwoProcessesKeepEverything (const TempFolder& temp, bool workersAsNobody)
{
    const auto presets = temp / "Presets";

    for (int i = 0; i < 2 * kPresetsPerWorker; ++i)
        writeText (presets.getChildFile ("Many/" + presetName (i) + ".xml"), presetText (presetName (i)));

    auto processor = makeProcessor();
    const PresetManager before (processor->apvts, presets);

    // Loose files of the earlier layout, which both move into "User" as they start.
    for (int i = 0; i < 20; ++i)
        writeText (presets.getChildFile ("Loose " + juce::String (i) + ".xml"), presetText ("Loose " + juce::String (i)));

    // The built-in presets, dealt out in turn.
    juce::StringArray shares[2];
    int builtIn = 0;

    for (const auto& entry : before.presets)
        if (entry.bank == "Factory")
            shares[builtIn++ % 2].add (entry.name);

    for (int role = 0; role < 2; ++role)
        ASSERT_TRUE (shareOf (temp.get(), role).replaceWithText (shares[role].joinIntoString ("\n")));

    if (workersAsNobody && ::geteuid() == 0)
    {
        ::chmod (temp.get().getFullPathName().toRawUTF8(), 0777);

        for (const auto& entry : juce::RangedDirectoryIterator (temp.get(), true, "*", juce::File::findDirectories))
            ::chmod (entry.getFile().getFullPathName().toRawUTF8(), 0777);
    }

    std::vector<std::pair<const char*, juce::String>> environment { { kWorkerFolder, temp.get().getFullPathName() } };

    if (workersAsNobody)
        environment.push_back ({ kWorkerAsNobody, "1" });

    ASSERT_NO_FATAL_FAILURE (runWorkersTogether (temp.get(), 2, kWorkerRole, environment));

    const PresetManager after (processor->apvts, presets);

    for (int i = 0; i < 2 * kPresetsPerWorker; ++i)
        EXPECT_EQ (after.getPresetTag (indexOfName (after, presetName (i), "Many")), 1 + i % 2) << presetName (i);

    EXPECT_EQ (after.hiddenKeys.size(), builtIn);

    for (const auto& entry : after.presets)
        EXPECT_NE (entry.bank, "Factory") << entry.name;

    for (int i = 0; i < 20; ++i)
        EXPECT_GE (indexOfName (after, "Loose " + juce::String (i), "User"), 0) << i;

    EXPECT_EQ (presets.getChildFile ("User").getNumberOfChildFiles (juce::File::findFiles), 20);
}
} // namespace

TEST (ListFilesAcrossProcesses, KeepEveryTagAndEveryDeleteOfEachProcess)
{
    if (ranAsWorker())
        return;

    TempFolder temp;
    expectTwoProcessesKeepEverything (temp, false);
}

TEST (ListFilesAcrossProcesses, KeepEverythingWhateverStandsAtTheEarlierLockFilesName)
{
    if (ranAsWorker())
        return;

    enum class Obstacle { folder, link, otherUsersFile };

    for (const auto obstacle : { Obstacle::folder, Obstacle::link, Obstacle::otherUsersFile })
    {
        SCOPED_TRACE ((int) obstacle);
        TempFolder temp;
        const auto lockName = temp / "Presets/.zevra-lists.lock";
        const auto outside = temp / "outside.txt";
        ASSERT_TRUE (lockName.getParentDirectory().createDirectory());
        ASSERT_TRUE (outside.replaceWithText ("outside"));

        switch (obstacle)
        {
            case Obstacle::folder: ASSERT_TRUE (lockName.createDirectory()); break;
            case Obstacle::link:   ASSERT_TRUE (outside.createSymbolicLink (lockName, false)); break;

            // Left by a run as another user: root's file is opened by the workers as "nobody"; any other
            // user's own file without write permission can no more be opened for writing.
            case Obstacle::otherUsersFile:
                ASSERT_TRUE (lockName.create());
                ASSERT_EQ (::chmod (lockName.getFullPathName().toRawUTF8(), ::geteuid() == 0 ? 0644 : 0444), 0);
                break;
        }

        expectTwoProcessesKeepEverything (temp, obstacle == Obstacle::otherUsersFile);

        // Nothing is written through whatever stands there.
        EXPECT_EQ (readText (outside), "outside");
        EXPECT_EQ (lockName.isDirectory(), obstacle == Obstacle::folder);
        EXPECT_EQ (lockName.isSymbolicLink(), obstacle == Obstacle::link);

        if (obstacle == Obstacle::otherUsersFile)
        {
            EXPECT_TRUE (lockName.existsAsFile() && lockName.getSize() == 0);
        }
    }
}
