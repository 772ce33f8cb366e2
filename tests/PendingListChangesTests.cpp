// Changes of the tags and the hidden list that wait for the presets folder's lock: stored by the members
// callers use, and never stored over a change another process made after them.

#include "presets/PresetManager.h"
#include "support/FileSyncLog.h"
#include "support/LockHolderProcess.h"
#include "support/PresetTestSupport.h"

#include <gtest/gtest.h>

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
