// Instances in processes of their own (hosts that run each plug-in apart) start on one presets folder, then
// tag and delete presets there at the same moment: every loose file they move, every tag and every delete
// of each is on disk afterwards. What each process does is fixed before either starts, so the outcome
// depends on the library alone, never on which process gets further first.

#include "support/PresetTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace zevratest;

namespace
{
constexpr const char* kWorkerRole = "ZEVRA_LIST_WORKER_ROLE";
constexpr const char* kWorkerFolder = "ZEVRA_LIST_WORKER_FOLDER";
constexpr int kPresetsPerWorker = 60;

juce::String presetName (int i) { return "P" + juce::String (i).paddedLeft ('0', 3); }

juce::File shareOf (const juce::File& temp, int role) { return temp.getChildFile ("share-" + juce::String (role)); }

// One worker: tags its half of the bank's presets and deletes its share of the built-in presets, as fast as
// it can, once both workers are ready.
void runWorker (int role, const juce::File& temp)
{
    juce::StringArray share;
    shareOf (temp, role).readLines (share);
    share.removeEmptyStrings();

    auto processor = makeProcessor();
    temp.getChildFile ("ready-" + juce::String (role)).create();

    for (int waited = 0; ! temp.getChildFile ("go").exists() && waited < 20000; waited += 2)
        juce::Thread::sleep (2);

    PresetManager manager (processor->apvts, temp.getChildFile ("Presets"));

    for (int i = role; i < 2 * kPresetsPerWorker; i += 2)
        manager.setPresetTag (indexOfName (manager, presetName (i), "Many"), 1 + role);

    for (const auto& name : share)
        ASSERT_TRUE (manager.deletePreset (indexOfName (manager, name, "Factory"))) << name;
}
} // namespace

TEST (ListFilesAcrossProcesses, KeepEveryTagAndEveryDeleteOfEachProcess)
{
    if (const auto* role = std::getenv (kWorkerRole))
    {
        runWorker (std::atoi (role), juce::File (std::getenv (kWorkerFolder)));
        return;
    }

    TempFolder temp;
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

    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const juce::StringArray command { juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName(),
                                      juce::String ("--gtest_filter=") + test->test_suite_name() + "." + test->name() };
    juce::ChildProcess workers[2];
    setenv (kWorkerFolder, temp.get().getFullPathName().toRawUTF8(), 1);

    for (int role = 0; role < 2; ++role)
    {
        setenv (kWorkerRole, juce::String (role).toRawUTF8(), 1);
        ASSERT_TRUE (workers[role].start (command));
    }

    unsetenv (kWorkerRole);
    unsetenv (kWorkerFolder);

    // Only a start together: whatever the order, the result must be the same.
    for (int waited = 0; waited < 60000 && ! ((temp / "ready-0").exists() && (temp / "ready-1").exists()); waited += 5)
        juce::Thread::sleep (5);

    (temp / "go").create();

    for (auto& worker : workers)
    {
        const auto output = worker.readAllProcessOutput();
        ASSERT_TRUE (worker.waitForProcessToFinish (120000)) << output;
        EXPECT_TRUE (output.contains ("[  PASSED  ] 1 test.")) << output;
    }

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
