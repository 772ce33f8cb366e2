// The lock that other processes on the presets folder wait for: taken only for a step that writes, once per
// user action; and a change it keeps out while another process holds it is stored when this instance
// closes, so what a call reported as done holds after a restart.

#include "presets/PresetsFolderLock.h"
#include "support/FileSyncLog.h"
#include "support/LockHolderProcess.h"
#include "support/PresetTestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

using namespace zevratest;

namespace
{
// Lists exactly the two keys that the save and import cases create, so those cases act on a hidden
// preset and have to rewrite the hidden list to show it again.
const juce::String hiddenText = R"(<HiddenPresets><Preset key="User/Saved"/><Preset key="Pack/Imported"/></HiddenPresets>)";
} // namespace

// Each case prepares its state before the log exists, so the count covers the act alone and must
// match exactly.
TEST (PresetsFolderLock, IsTakenOnlyForAStepThatWritesAndOncePerAction)
{
    struct Case
    {
        const char* label;
        // May be empty; the loop then skips it.
        std::function<void (ManagerRig&)> prepare;
        std::function<void (ManagerRig&)> act;
        int locksTaken;
    };

    // Writes a user preset file and reopens so the manager lists it; deletes look it up by name
    // afterwards.
    const auto userPreset = [] (ManagerRig& rig)
    {
        writeText (rig.userFolder().getChildFile ("mine.xml"), presetText ("Mine"));
        rig.reopen();
    };

    const auto deleteMine = [] (ManagerRig& rig) { ASSERT_TRUE (rig.manager->deletePreset (indexOfName (*rig.manager, "Mine", "User"))); };
    // Imports the one preset that the loop writes into rig.temp/Pack for every case.
    const auto importPack = [] (ManagerRig& rig) { EXPECT_EQ (rig.manager->importBank (rig.temp / "Pack"), 1); };
    // Reopens after writing the hidden list so the manager has loaded it before the act runs.
    const auto hide = [] (ManagerRig& rig)
    {
        writeText (rig.presetsFolder().getChildFile ("hidden.xml"), hiddenText);
        rig.reopen();
    };

    const Case cases[] {
        { "a start with lists and banks but no loose file",
          [] (ManagerRig& rig)
          {
              // Every file here is one that a start only reads; with no loose preset file in the
              // presets folder, the reopen takes no lock.
              writeText (rig.presetsFolder().getChildFile ("tags.xml"), R"(<ZevraTags><Tag name="User/Mine" colour="2"/></ZevraTags>)");
              writeText (rig.presetsFolder().getChildFile ("hidden.xml"), hiddenText);
              writeText (rig.presetsFolder().getChildFile ("Bank/a.xml"), presetText ("A"));
          },
          [] (ManagerRig& rig) { rig.reopen(); }, 0 },
        { "a start with a loose file to move",
          [] (ManagerRig& rig) { writeText (rig.presetsFolder().getChildFile ("loose.xml"), presetText ("Loose")); },
          [] (ManagerRig& rig) { rig.reopen(); }, 1 },
        { "a save nobody hid", {}, [] (ManagerRig& rig) { ASSERT_TRUE (rig.manager->saveUserPreset ("Saved")); }, 0 },
        { "a save of a hidden preset", hide, [] (ManagerRig& rig) { ASSERT_TRUE (rig.manager->saveUserPreset ("Saved")); }, 1 },
        { "an import nobody hid", {}, importPack, 0 },
        { "an import of a hidden preset", hide, importPack, 1 },
        { "a tag", {}, [] (ManagerRig& rig) { rig.manager->setPresetTag (1, 3); }, 1 },
        { "taking off a tag nobody set", {}, [] (ManagerRig& rig) { rig.manager->setPresetTag (1, 0); }, 0 },
        { "deleting a tagged built-in preset",
          [] (ManagerRig& rig) { rig.manager->setPresetTag (indexOfName (*rig.manager, "Init", "Factory"), 2); },
          [] (ManagerRig& rig) { ASSERT_TRUE (rig.manager->deletePreset (indexOfName (*rig.manager, "Init", "Factory"))); }, 1 },
        { "deleting an untagged user preset", userPreset, deleteMine, 0 },
        { "deleting a user preset another instance tagged",
          [&] (ManagerRig& rig)
          {
              userPreset (rig);
              // Written after the reopen, so this manager never loaded the tag; the delete must
              // still take the lock to drop it, unlike the untagged case, which takes none.
              writeText (rig.presetsFolder().getChildFile ("tags.xml"), R"(<ZevraTags><Tag name="User/Mine" colour="2"/></ZevraTags>)");
          },
          deleteMine, 1 },
        { "closing with nothing pending", {}, [] (ManagerRig& rig) { rig.manager.reset(); }, 0 },
    };

    for (const auto& c : cases)
    {
        // A fresh rig per case, so no file or lock count carries over from an earlier case.
        ManagerRig rig;
        writeText (rig.temp / "Pack/imported.xml", presetText ("Imported"));

        if (c.prepare)
            c.prepare (rig);

        // Created after prepare, so locks taken while preparing are not counted.
        const ScopedFileSyncLog log;
        c.act (rig);

        EXPECT_EQ (log.locksTaken(), c.locksTaken) << c.label;

        // Nothing to write, no wait either.
        if (c.locksTaken == 0)
        {
            EXPECT_EQ (log.lockCalls(), 0) << c.label;
        }
    }
}

TEST (PresetsFolderLock, ChangesKeptOutByAnotherProcessAreStoredWhenTheInstanceCloses)
{
    // The same test binary is also run as the holder process; in that role it holds the lock on
    // the given folder until told to release, and skips every check.
    if (const auto role = lockHolderRole())
    {
        holdLockUntilReleased (role->folder);
        return;
    }

    TempFolder temp;
    const auto presets = temp / "Presets";
    const juce::String tagsText = R"(<ZevraTags><Tag name="User/Old" colour="2"/></ZevraTags>)";
    writeText (presets.getChildFile ("hidden.xml"), hiddenText);
    writeText (presets.getChildFile ("tags.xml"), tagsText);
    writeText (presets.getChildFile ("User/old.xml"), presetText ("Old"));
    writeText (temp / "Pack/imported.xml", presetText ("Imported"));
    auto processor = makeProcessor();

    // The holder must already hold the lock before the manager is built, so every write below
    // meets a held lock.
    LockHolderProcess holder (temp.get());
    ASSERT_TRUE (holder.isHolding());

    std::unique_ptr<PresetManager> manager;

    {
        // A start with nothing to write does not wait for the lock.
        const ScopedFileSyncLog log;
        manager = std::make_unique<PresetManager> (processor->apvts, presets);
        EXPECT_EQ (log.lockCalls(), 0);
    }

    // Each of these waits for the lock in vain; each reports what it did all the same.
    ASSERT_TRUE (manager->saveUserPreset ("Saved"));
    EXPECT_EQ (manager->importBank (temp / "Pack"), 1);
    manager->setPresetTag (indexOfName (*manager, "Saved", "User"), 4);
    ASSERT_TRUE (manager->deletePreset (indexOfName (*manager, "Old", "User")));

    // Both lists are unchanged on disk while the lock is held: the hide and tag changes were kept
    // in memory.
    EXPECT_EQ (readText (presets.getChildFile ("hidden.xml")), hiddenText);
    EXPECT_EQ (readText (presets.getChildFile ("tags.xml")), tagsText);

    // Released before the manager closes, so the close can take the lock and store what was kept
    // out.
    ASSERT_TRUE (holder.release());

    // Closing stores what was kept out.
    manager.reset();
    // A new manager over the same folder reads only what reached the disk.
    PresetManager restarted (processor->apvts, presets);

    EXPECT_GE (indexOfName (restarted, "Saved", "User"), 0);
    EXPECT_GE (indexOfName (restarted, "Imported", "Pack"), 0);
    // Saving and importing showed both hidden keys again, so the stored list is empty.
    EXPECT_TRUE (restarted.hiddenKeys.isEmpty());
    // Only the new tag is left; the deleted preset's tag was dropped from the stored list.
    EXPECT_EQ (restarted.tags, (std::map<juce::String, int> { { "User/Saved", 4 } }));

    // The deleted preset's tag does not come back on the next preset saved under its name.
    ASSERT_TRUE (restarted.saveUserPreset ("Old"));
    EXPECT_EQ (restarted.getPresetTag (restarted.getCurrentIndex()), 0);
}

TEST (PresetsFolderLock, WhereNoProcessCanTakeALockChangesAreStoredWithoutOne)
{
    struct Case
    {
        const char* label;
        ScopedLockRefusal::Targets refused;
        bool lockFileTaken;
    };

    // Refused on the folder only, every process meets on the lock file; refused on both, none can lock.
    const Case cases[] {
        { "refused on the folder", ScopedLockRefusal::Targets::folders, true },
        { "refused on the folder and on the lock file", ScopedLockRefusal::Targets::everything, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        ManagerRig rig;
        const auto presets = rig.presetsFolder();
        writeText (presets.getChildFile ("loose.xml"), presetText ("Loose"));
        writeText (presets.getChildFile ("tags.xml"), R"(<ZevraTags><Tag name="Loose" colour="1"/></ZevraTags>)");

        // Made before the log and the reopen, so the start's own writes meet the refused locks
        // too.
        const ScopedLockRefusal refusal (ENOLCK, c.refused);
        const ScopedFileSyncLog log;

        // A start moves loose files and gives old tags their bank; tags, deletes and their stores go through.
        rig.reopen();
        auto& manager = *rig.manager;
        manager.setPresetTag (indexOfName (manager, "Init", "Factory"), 3);
        EXPECT_TRUE (manager.deletePreset (indexOfName (manager, "Bass - Deep Sub", "Factory")));
        // Set straight on the map; saveTags must still report success when no lock can be taken.
        manager.tags["User/Loose"] = 5;
        EXPECT_TRUE (manager.saveTags());

        // Scans the logged calls for one that took the lock file in the presets folder.
        const auto lockFileTaken = [&log]
        {
            for (const auto& call : log.calls())
                if (call.taken && juce::String (call.path).endsWith ("/.zevra-lists.lock"))
                    return true;

            return false;
        }();
        EXPECT_EQ (lockFileTaken, c.lockFileTaken);

        // Reopening reads from disk, so the checks below show every change was stored without a
        // lock.
        rig.reopen();
        EXPECT_GE (indexOfName (*rig.manager, "Loose", "User"), 0);
        EXPECT_EQ (rig.manager->tags, (std::map<juce::String, int> { { "Factory/Init", 3 }, { "User/Loose", 5 } }));
        // Deleting a factory preset records its key as hidden rather than removing a file.
        EXPECT_EQ (rig.manager->hiddenKeys, juce::StringArray ({ "Factory/Bass - Deep Sub" }));
    }
}
