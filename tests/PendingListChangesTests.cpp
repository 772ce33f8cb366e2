// Changes of the tags and the hidden list that wait for the presets folder's lock: stored by the members
// callers use, and never stored over a change another process made after them.

#include "presets/FactoryBank.h"
#include "presets/ListFileText.h"
#include "presets/PresetManager.h"
#include "support/FileSyncLog.h"
#include "support/LockHolderProcess.h"
#include "support/PresetTestSupport.h"
#include "support/WorkerProcesses.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

using namespace zevratest;

TEST (PendingListChanges, SaveTagsAndSaveHiddenListStoreWhatACallerChangedItself)
{
    if (const auto role = lockHolderRole())
    {
        holdLockUntilReleased (role->folder);
        return;
    }

    ManagerRig rig;
    writeText (rig.userFolder().getChildFile ("mine.xml"), presetText ("Mine"));
    rig.reopen();
    const auto tagsFile = rig.presetsFolder().getChildFile ("tags.xml");
    const auto hiddenFile = rig.presetsFolder().getChildFile ("hidden.xml");

    {
        // Nothing to store, nothing to wait for.
        const ScopedFileSyncLog log;
        EXPECT_TRUE (rig.manager->saveTags());
        EXPECT_TRUE (rig.manager->saveHiddenList());
        EXPECT_EQ (log.lockCalls(), 0);
    }

    // The browser sets a tag in the map and saves the tags; each member stores its own list only.
    rig.manager->tags["User/Mine"] = 3;
    rig.manager->hiddenKeys.add ("Factory/Init");
    EXPECT_TRUE (rig.manager->saveTags());
    EXPECT_FALSE (hiddenFile.exists());
    EXPECT_TRUE (rig.manager->saveHiddenList());

    rig.reopen();
    EXPECT_EQ (rig.manager->tags, (std::map<juce::String, int> { { "User/Mine", 3 } }));
    EXPECT_EQ (rig.manager->hiddenKeys, juce::StringArray ({ "Factory/Init" }));
    EXPECT_EQ (indexOfName (*rig.manager, "Init", "Factory"), -1);

    // Taken off again.
    rig.manager->tags.erase ("User/Mine");
    rig.manager->hiddenKeys.clear();
    EXPECT_TRUE (rig.manager->saveTags());
    EXPECT_TRUE (rig.manager->saveHiddenList());

    rig.reopen();
    EXPECT_TRUE (rig.manager->tags.empty());
    EXPECT_TRUE (rig.manager->hiddenKeys.isEmpty());
    EXPECT_GE (indexOfName (*rig.manager, "Init", "Factory"), 0);

    // While another process holds the lock, a save says the change is still pending; once it lets go, the
    // next save stores it.
    const auto tagsBefore = readText (tagsFile);
    const auto hiddenBefore = readText (hiddenFile);

    {
        LockHolderProcess holder (rig.temp.get());
        ASSERT_TRUE (holder.isHolding());

        rig.manager->tags["User/Mine"] = 4;
        rig.manager->hiddenKeys.add ("Factory/Init");
        EXPECT_FALSE (rig.manager->saveTags());
        EXPECT_FALSE (rig.manager->saveHiddenList());
        EXPECT_EQ (readText (tagsFile), tagsBefore);
        EXPECT_EQ (readText (hiddenFile), hiddenBefore);

        ASSERT_TRUE (holder.release());
    }

    EXPECT_TRUE (rig.manager->saveTags());
    EXPECT_TRUE (rig.manager->saveHiddenList());

    const PresetManager restarted (rig.processor->apvts, rig.presetsFolder());
    EXPECT_EQ (restarted.tags, (std::map<juce::String, int> { { "User/Mine", 4 } }));
    EXPECT_EQ (restarted.hiddenKeys, juce::StringArray ({ "Factory/Init" }));
}

namespace
{
// One change of this instance that waits for the lock, and what another process does once the lock is free
// and before this instance stores it.
struct PendingCase
{
    const char* label;
    juce::String tagsText; // "tags.xml" before either starts; empty for none
    juce::StringArray userPresets;
    std::function<void (PresetManager&)> change, otherProcess;
    juce::String key;
    int colourAfter; // the tag under the key once this instance stored what it kept
};

void tag (PresetManager& manager, const juce::String& name, const juce::String& bank, int colour)
{
    const auto index = indexOfName (manager, name, bank);
    ASSERT_GE (index, 0) << bank << "/" << name;
    manager.setPresetTag (index, colour);
}

void remove (PresetManager& manager, const juce::String& name, const juce::String& bank)
{
    ASSERT_TRUE (manager.deletePreset (indexOfName (manager, name, bank))) << bank << "/" << name;
}

juce::String secondBuiltIn() { return factoryPresetRows()[1].name; }

const std::vector<PendingCase>& pendingCases()
{
    static const std::vector<PendingCase> cases {
        { "a newer tag from another process", {}, {},
          [] (PresetManager& m) { tag (m, "Init", "Factory", 4); },
          [] (PresetManager& m) { tag (m, "Init", "Factory", 2); },
          "Factory/Init", 2 },
        { "a newer erasure from another process", R"(<ZevraTags><Tag name="Factory/Init" colour="1"/></ZevraTags>)", {},
          [] (PresetManager& m) { tag (m, "Init", "Factory", 4); },
          [] (PresetManager& m) { tag (m, "Init", "Factory", 0); },
          "Factory/Init", 0 },
        { "a new preset saved under a deleted one's name", R"(<ZevraTags><Tag name="User/Lead" colour="2"/></ZevraTags>)", { "Lead" },
          [] (PresetManager& m) { remove (m, "Lead", "User"); },
          [] (PresetManager& m)
          {
              ASSERT_TRUE (m.saveUserPreset ("Lead"));
              tag (m, "Lead", "User", 3);
          },
          "User/Lead", 3 },
        { "a user preset deleted by another process", {}, { "Pad" },
          [] (PresetManager& m) { tag (m, "Pad", "User", 5); },
          [] (PresetManager& m) { remove (m, "Pad", "User"); },
          "User/Pad", 0 },
        { "a built-in preset deleted by another process", {}, {},
          [] (PresetManager& m) { tag (m, secondBuiltIn(), "Factory", 3); },
          [] (PresetManager& m) { remove (m, secondBuiltIn(), "Factory"); },
          "Factory/" + secondBuiltIn(), 0 },
        { "no other process", R"(<ZevraTags><Tag name="User/Lead" colour="2"/></ZevraTags>)", { "Lead" },
          [] (PresetManager& m)
          {
              tag (m, "Init", "Factory", 4);
              remove (m, "Lead", "User");
          },
          {}, "Factory/Init", 4 },
    };

    return cases;
}
} // namespace

TEST (PendingListChanges, NeverOverrideWhatAnotherProcessStoredAfterThem)
{
    if (const auto role = lockHolderRole())
    {
        holdLockUntilReleased (role->folder);

        // Then it is the other process.
        if (const auto& other = pendingCases()[(size_t) role->caseIndex].otherProcess)
        {
            auto processor = makeProcessor();
            PresetManager manager (processor->apvts, role->folder.getChildFile ("Presets"));
            other (manager);
        }

        return;
    }

    for (size_t i = 0; i < pendingCases().size(); ++i)
    {
        const auto& c = pendingCases()[i];
        SCOPED_TRACE (c.label);
        TempFolder temp;
        const auto presets = temp / "Presets";
        const auto tagsFile = presets.getChildFile ("tags.xml");

        if (c.tagsText.isNotEmpty())
            writeText (tagsFile, c.tagsText);

        for (const auto& name : c.userPresets)
            writeText (presets.getChildFile ("User/" + name + ".xml"), presetText (name));

        auto processor = makeProcessor();
        auto manager = std::make_unique<PresetManager> (processor->apvts, presets);

        {
            LockHolderProcess holder (temp.get(), (int) i);
            ASSERT_TRUE (holder.isHolding());

            // Kept out: the lists are as they were.
            const auto before = readText (tagsFile);
            c.change (*manager);
            EXPECT_EQ (readText (tagsFile), before);

            ASSERT_TRUE (holder.release());
        }

        // What another process stored after the change stands, and this instance takes it.
        EXPECT_TRUE (manager->storeListChanges());
        const auto key = c.key;
        const auto shown = [&key] (const PresetManager& m)
        {
            const auto found = m.tags.find (key);
            return found != m.tags.end() ? found->second : 0;
        };
        EXPECT_EQ (shown (*manager), c.colourAfter);

        manager.reset();
        const PresetManager restarted (processor->apvts, presets);
        EXPECT_EQ (shown (restarted), c.colourAfter);

        // Nobody else involved: the file is what a store made at once would have written.
        if (! c.otherProcess)
        {
            EXPECT_EQ (readText (tagsFile), juce::String (tagsFileText (restarted.tags)));
            EXPECT_EQ (restarted.tags, (std::map<juce::String, int> { { c.key, c.colourAfter } }));
        }
    }
}

namespace
{
constexpr const char* kStepFolder = "ZEVRA_STALE_VIEW_FOLDER";
constexpr const char* kStepCase = "ZEVRA_STALE_VIEW_CASE";
constexpr const char* kStepPhase = "ZEVRA_STALE_VIEW_PHASE";

// This instance makes a change the lists file holds already, another process having made it first, while its
// view of that file is older; a third process then changes it again, and this instance closes. What the third
// one stored stands. Each step of another process runs in a process of its own and holds the lock only while it
// stores.
struct StaleViewCase
{
    const char* label;
    std::function<void (PresetManager&)> otherBeforeStart, otherBeforeChange, change, otherAfterChange;
    bool lockHeldAtChange; // the hidden list stores a change at once unless another process holds the lock
    std::function<juce::String (const PresetManager&)> shown;
    juce::String shownAfterRestart;
};

juce::String tagShown (const PresetManager& m, const juce::String& key)
{
    const auto found = m.tags.find (key);
    return juce::String (found != m.tags.end() ? found->second : 0);
}

void setHidden (PresetManager& m, const juce::String& key, bool hidden)
{
    if (hidden)
        m.hiddenKeys.add (key);
    else
        m.hiddenKeys.removeString (key);

    EXPECT_TRUE (m.saveHiddenList());
}

const std::vector<StaleViewCase>& staleViewCases()
{
    static const std::vector<StaleViewCase> cases {
        { "a tag", {},
          [] (PresetManager& m) { tag (m, "Init", "Factory", 6); },
          [] (PresetManager& m) { tag (m, "Init", "Factory", 6); },
          [] (PresetManager& m) { tag (m, "Init", "Factory", 5); },
          false, [] (const PresetManager& m) { return tagShown (m, "Factory/Init"); }, "5" },
        { "an erasure",
          [] (PresetManager& m)
          {
              ASSERT_TRUE (m.saveUserPreset ("Lead"));
              tag (m, "Lead", "User", 6);
          },
          [] (PresetManager& m) { remove (m, "Lead", "User"); },
          [] (PresetManager& m) { remove (m, "Lead", "User"); },
          [] (PresetManager& m)
          {
              ASSERT_TRUE (m.saveUserPreset ("Lead"));
              tag (m, "Lead", "User", 3);
          },
          false, [] (const PresetManager& m) { return tagShown (m, "User/Lead"); }, "3" },
        { "a hide", {},
          [] (PresetManager& m) { remove (m, "Init", "Factory"); },
          [] (PresetManager& m) { setHidden (m, "Factory/Init", true); },
          [] (PresetManager& m) { setHidden (m, "Factory/Init", false); },
          true, [] (const PresetManager& m) { return juce::String (indexOfName (m, "Init", "Factory") >= 0 ? "listed" : "hidden"); },
          "listed" },
        { "an unhide",
          [] (PresetManager& m) { setHidden (m, "User/Lead", true); },
          [] (PresetManager& m) { ASSERT_TRUE (m.saveUserPreset ("Lead")); },
          [] (PresetManager& m) { ASSERT_TRUE (m.saveUserPreset ("Lead")); },
          [] (PresetManager& m) { setHidden (m, "User/Lead", true); },
          true, [] (const PresetManager& m) { return juce::String (indexOfName (m, "Lead", "User") >= 0 ? "listed" : "hidden"); },
          "hidden" },
    };

    return cases;
}

enum class OtherStep { beforeStart, beforeChange, afterChange };

const std::function<void (PresetManager&)>& stepOf (const StaleViewCase& c, OtherStep step)
{
    return step == OtherStep::beforeStart ? c.otherBeforeStart : step == OtherStep::beforeChange ? c.otherBeforeChange : c.otherAfterChange;
}

// In the process of another instance: does that step and returns true.
bool ranAsOtherStep()
{
    const auto* folder = std::getenv (kStepFolder);

    if (folder == nullptr)
        return false;

    const auto& c = staleViewCases()[(size_t) std::atoi (std::getenv (kStepCase))];
    auto processor = makeProcessor();
    PresetManager manager (processor->apvts, juce::File (folder).getChildFile ("Presets"));
    stepOf (c, (OtherStep) std::atoi (std::getenv (kStepPhase))) (manager);
    return true;
}
} // namespace

TEST (PendingListChanges, AChangeTheFileHoldsAlreadyIsNeverStoredOverALaterOne)
{
    if (const auto role = lockHolderRole())
    {
        holdLockUntilReleased (role->folder);
        return;
    }

    if (ranAsOtherStep())
        return;

    for (size_t i = 0; i < staleViewCases().size(); ++i)
    {
        const auto& c = staleViewCases()[i];
        SCOPED_TRACE (c.label);
        TempFolder temp;
        const auto presets = temp / "Presets";

        const auto inOtherProcess = [&] (OtherStep step)
        {
            if (! stepOf (c, step))
                return;

            EXPECT_TRUE (runThisTestInAnotherProcess ({ { kStepFolder, temp.get().getFullPathName() },
                                                        { kStepCase, juce::String ((int) i) },
                                                        { kStepPhase, juce::String ((int) step) } }));
        };

        inOtherProcess (OtherStep::beforeStart);
        auto processor = makeProcessor();
        auto manager = std::make_unique<PresetManager> (processor->apvts, presets);
        inOtherProcess (OtherStep::beforeChange);

        if (c.lockHeldAtChange)
        {
            LockHolderProcess holder (temp.get());
            ASSERT_TRUE (holder.isHolding());
            c.change (*manager);
            ASSERT_TRUE (holder.release());
        }
        else
        {
            c.change (*manager);
        }

        inOtherProcess (OtherStep::afterChange);
        manager.reset();

        const PresetManager restarted (processor->apvts, presets);
        EXPECT_EQ (c.shown (restarted), c.shownAfterRestart);
    }
}
