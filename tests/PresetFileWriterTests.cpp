// How the presets folder's files are written: flushed to the disk before they replace the old ones, with the
// mode of the file they replace, and under names as long as the file system allows.

#include "presets/FileContent.h"
#include "support/FileSyncLog.h"
#include "support/PresetTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <string>

#include <sys/stat.h>

using namespace zevratest;

namespace
{
// Returns the path with every symbolic link and relative step resolved by realpath, or an empty
// string when realpath fails, for example when the file does not exist. The flush checks below
// compare logged paths with this form, not with the path as the test built it.
std::string resolved (const juce::File& file)
{
    // realpath writes into a caller buffer of at least PATH_MAX bytes when its second argument is
    // not null.
    char path[PATH_MAX];
    return ::realpath (file.getFullPathName().toRawUTF8(), path) != nullptr ? std::string (path) : std::string();
}

int modeOf (const juce::File& file)
{
    struct stat status {};
    // The 07777 mask keeps the permission, setuid, setgid and sticky bits and drops the file-type
    // bits. A failed stat gives -1, which never equals a real mode, so a missing file fails the
    // comparison.
    return ::stat (file.getFullPathName().toRawUTF8(), &status) == 0 ? (int) (status.st_mode & 07777) : -1;
}

// Written in place: the framework's own writer would add a suffix to a name already at the limit.
void writeInPlace (const juce::File& file, const juce::String& text)
{
    // The bank folder may not exist yet, and FileOutputStream does not create parent folders.
    file.getParentDirectory().createDirectory();
    juce::FileOutputStream out (file);
    // ASSERT_TRUE in a void helper only returns from the helper. The test goes on, and its later
    // existence checks report the failure.
    ASSERT_TRUE (out.openedOk());
    out.writeText (text, false, false, nullptr);
}

// The umask can only be read by setting it, so it is set to 0 and at once put back. With a umask
// of 022 this gives 0666 & ~022 = 0644, the mode a plainly created file gets.
int defaultFileMode()
{
    const auto mask = ::umask (0);
    ::umask (mask);
    return 0666 & ~(int) mask;
}
} // namespace

TEST (PresetFileWriter, FlushesEachFileBeforeItReplacesTheOldOneAndThenItsFolder)
{
    ManagerRig rig;
    auto& manager = *rig.manager;
    // The source folder's name becomes the imported bank's name, so the imported case expects
    // Pack/a.xml under the presets folder.
    const auto source = rig.temp / "Pack";
    writeText (source.getChildFile ("a.xml"), presetText ("A"));

    // Each case pairs a write through the manager with the file that write must leave in place.
    struct Case { const char* label; std::function<void()> write; juce::File written; };
    const Case cases[] {
        { "a tag", [&] { manager.setPresetTag (1, 2); }, rig.presetsFolder().getChildFile ("tags.xml") },
        { "a hidden preset", [&] { ASSERT_TRUE (manager.deletePreset (indexOfName (manager, "Init", "Factory"))); },
          rig.presetsFolder().getChildFile ("hidden.xml") },
        { "a user preset", [&] { ASSERT_TRUE (manager.saveUserPreset ("Mine")); }, rig.userFolder().getChildFile ("Mine.xml") },
        { "an imported preset", [&] { ASSERT_EQ (manager.importBank (source), 1); }, rig.presetsFolder().getChildFile ("Pack/a.xml") },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        // The log is opened per case, so only that case's calls are examined, and the earlier
        // cases' files cannot satisfy a later case.
        ScopedFileSyncLog log;
        c.write();
        ASSERT_TRUE (c.written.existsAsFile());

        const auto calls = log.calls();
        const auto target = c.written.getFullPathName().toStdString();
        // The rename whose destination is the final file marks the moment the new content replaces
        // the old. Both checks below are split at this call.
        const auto renamed = std::find_if (calls.begin(), calls.end(), [&] (const FileSyncCall& call)
                                           { return call.kind == FileSyncCall::Kind::rename && call.destination == target; });
        ASSERT_NE (renamed, calls.end());

        // The temporary file's content was flushed before the rename, the folder's entry after it.
        const auto flushedFile = std::any_of (calls.begin(), renamed, [&] (const FileSyncCall& call)
        {
            // The temporary file is named by the rename's source. Only its file name is joined to
            // the resolved parent folder, so the flush must be of that file in the final file's
            // folder.
            return call.kind == FileSyncCall::Kind::flush
                   && call.path == resolved (c.written.getParentDirectory()) + "/" + juce::File (renamed->path).getFileName().toStdString();
        });
        EXPECT_TRUE (flushedFile);

        // The search starts at the rename itself and runs to the end, so only a folder flush at or
        // after the rename counts.
        const auto flushedFolder = std::any_of (renamed, calls.end(), [&] (const FileSyncCall& call)
                                                { return call.kind == FileSyncCall::Kind::flush && call.path == resolved (c.written.getParentDirectory()); });
        EXPECT_TRUE (flushedFolder);
    }
}

TEST (PresetFileWriter, KeepsTheModeOfTheFileItReplaces)
{
    ManagerRig rig;
    auto& manager = *rig.manager;
    const auto tagsFile = rig.presetsFolder().getChildFile ("tags.xml");
    const auto preset = rig.userFolder().getChildFile ("Mine.xml");

    // New files get the process's default mode.
    manager.setPresetTag (1, 2);
    // Both files are created here for the first time, so there is no earlier file whose mode could
    // be kept.
    ASSERT_TRUE (manager.saveUserPreset ("Mine"));
    EXPECT_EQ (modeOf (tagsFile), defaultFileMode());
    EXPECT_EQ (modeOf (preset), defaultFileMode());

    // 0444 makes the old file read-only. Replacing it by rename needs write access to the folder
    // only, so the write still succeeds.
    for (const int mode : { 0600, 0640, 0444 })
    {
        SCOPED_TRACE (mode);
        ASSERT_EQ (::chmod (tagsFile.getFullPathName().toRawUTF8(), (mode_t) mode), 0);
        ASSERT_EQ (::chmod (preset.getFullPathName().toRawUTF8(), (mode_t) mode), 0);

        // mode % 5 + 1 gives 0600 → 384 % 5 + 1 = 5, 0640 → 416 % 5 + 1 = 2 and 0444 → 292 % 5 + 1
        // = 3. Each round sets a different colour, so the tags file is really rewritten every
        // time.
        manager.setPresetTag (1, mode % 5 + 1);
        ASSERT_TRUE (manager.saveUserPreset ("Mine"));
        EXPECT_EQ (modeOf (tagsFile), mode);
        EXPECT_EQ (modeOf (preset), mode);
        // A fresh manager reads the tags file from disk, which proves the new content arrived
        // under the kept mode.
        EXPECT_EQ (PresetManager (rig.processor->apvts, rig.presetsFolder()).getPresetTag (1), mode % 5 + 1);
    }
}

TEST (PresetFileWriter, WritesNamesAsLongAsTheFileSystemTakes)
{
    ManagerRig rig;
    const auto source = rig.temp / "Long names";
    // 251 letters plus ".xml" make 255 bytes, the usual limit for one name on common file systems.
    const auto longest = juce::String::repeatedString ("a", 255 - 4) + ".xml";
    // 80 repeats of a three-byte UTF-8 sequence plus ".xml" come to 244 bytes, as the next assert
    // checks. The name is long in bytes but short in characters.
    const auto japanese = juce::String::repeatedString (juce::CharPointer_UTF8 ("\xe9\x9f\xb3"), 80) + ".xml";
    ASSERT_EQ (longest.getNumBytesAsUTF8(), 255u);
    ASSERT_EQ (japanese.getNumBytesAsUTF8(), 244u);
    // Both names are written with writeInPlace, so the source files carry exactly these names.
    writeInPlace (source.getChildFile (longest), presetText ("Longest"));
    writeInPlace (source.getChildFile (japanese), presetText ("Japanese"));

    // Both presets are imported, so the temporary names the writer uses beside them must also have
    // fit within the limit.
    EXPECT_EQ (rig.manager->importBank (source), 2);
    EXPECT_TRUE (rig.presetsFolder().getChildFile ("Long names").getChildFile (longest).existsAsFile());
    EXPECT_TRUE (rig.presetsFolder().getChildFile ("Long names").getChildFile (japanese).existsAsFile());
    EXPECT_GE (indexOfName (*rig.manager, "Longest", "Long names"), 0);
    EXPECT_GE (indexOfName (*rig.manager, "Japanese", "Long names"), 0);

    // No leftover of the temporary files.
    EXPECT_EQ (rig.presetsFolder().getChildFile ("Long names").findChildFiles (juce::File::findFilesAndDirectories, false, ".*").size(), 0);
}
