// A process killed while it replaced a file of the presets folder leaves the hidden temporary file it was
// writing. A new instance removes those an hour old or more from the folders it scans, and nothing else.
// Paths are made and listed as bytes with the system's calls.

#include "presets/PathBytes.h"
#include "presets/PresetManager.h"
#include "support/PresetTestSupport.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>

using namespace zevratest;

namespace
{
constexpr std::time_t kMinute = 60;
constexpr std::time_t kDay = 24 * 60 * kMinute;

void writeBytes (const std::string& path, const std::string& bytes)
{
    std::filesystem::create_directories (std::filesystem::path (path).parent_path());
    std::ofstream (path, std::ios::binary) << bytes;
}

// Dates the path itself (a link, not what it leads to) and checks that the date took.
void setModificationTime (const std::string& path, std::time_t time)
{
    const struct timespec times[2] { { time, 0 }, { time, 0 } };
    struct stat status {};
    EXPECT_EQ (::utimensat (AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
    EXPECT_EQ (::lstat (path.c_str(), &status), 0) << path;
    EXPECT_EQ (status.st_mtime, time) << path;
}

// Every path under the folder, links not followed, relative to it.
std::set<std::string> treeOf (const std::string& folder)
{
    std::set<std::string> paths;

    for (const auto& entry : std::filesystem::recursive_directory_iterator (folder))
        paths.insert (entry.path().string().substr (folder.size() + 1));

    return paths;
}
} // namespace

TEST (CrashLeftovers, ANewInstanceRemovesOnlyOldLeftoversOfItsOwnWrites)
{
    ManagerRig rig;
    const auto temp = pathBytesOf (rig.temp.get());
    const auto presets = pathBytesOf (rig.presetsFolder());
    const auto now = std::time (nullptr);
    const auto old = now - 2 * kDay;

    // Regular files, by their paths relative to the presets folder and their modification times; only
    // leftovers an hour old or more in the folder itself or a bank folder go.
    struct Entry { std::string path; std::time_t time; bool goes; };
    const Entry entries[] {
        { ".zevra-0123abcd.tmp", old, true },
        { ".zevra-89ef0000.tmp", now - 2 * 60 * kMinute, true },
        { "User/.zevra-00000000.tmp", old, true },
        { "Pack/.zevra-ffffffff.tmp", old, true },
        { "Caf\xe9/.zevra-1234abcd.tmp", old, true },
        { ".zevra-0123abce.tmp", now - kMinute, false },
        { "Pack/.zevra-aaaa5555.tmp", now - 30 * kMinute, false },
        { ".zevra-0123abcf.tmp", now + kDay, false },
        { ".zevra-0123ABCD.tmp", old, false },
        { ".zevra-0123abc.tmp", old, false },
        { ".zevra-0123abcde.tmp", old, false },
        { ".zevra-0123abcg.tmp", old, false },
        { ".zevra-0123abcd.tmp.xml", old, false },
        { ".zevra-0123abcd.tm", old, false },
        { "zevra-0123abcd.tmp", old, false },
        { "Pack/.zevra-0123abcd.tmpx", old, false },
        { "Pack/x.zevra-0123abcd.tmp", old, false },
        { ".zevra-lists.lock", old, false },
        { "Pack/sub/.zevra-0123abcd.tmp", old, false },
        { "Pack/p.xml", old, false },
    };

    for (const auto& entry : entries)
        writeBytes (presets + "/" + entry.path, "partial");

    // Of the leftovers' shape but no regular file: a folder, and a link to a file outside the presets folder;
    // a bank folder that is a link to a folder outside holding a leftover.
    std::filesystem::create_directories (presets + "/.zevra-dddddddd.tmp");
    const auto outsideFile = temp + "/outside.txt";
    writeBytes (outsideFile, "not ours");
    std::filesystem::create_symlink (outsideFile, presets + "/.zevra-eeeeeeee.tmp");
    const auto outsideBank = temp + "/Elsewhere";
    writeBytes (outsideBank + "/.zevra-cccccccc.tmp", "not ours either");
    std::filesystem::create_directory_symlink (outsideBank, presets + "/Linked");

    for (const auto& entry : entries)
        setModificationTime (presets + "/" + entry.path, entry.time);

    for (const auto* path : { "/.zevra-dddddddd.tmp", "/.zevra-eeeeeeee.tmp", "/Linked" })
        setModificationTime (presets + path, old);

    setModificationTime (outsideFile, old);
    setModificationTime (outsideBank + "/.zevra-cccccccc.tmp", old);

    // Everything under the test's folder but the old leftovers stays, outside the presets folder too.
    auto expected = treeOf (temp);

    for (const auto& entry : entries)
        if (entry.goes)
            expected.erase ("Presets/" + entry.path);

    rig.reopen();

    EXPECT_EQ (treeOf (temp), expected);
    EXPECT_EQ (readText (rig.temp / "outside.txt"), "not ours");
    EXPECT_EQ (readText (rig.temp / "Elsewhere/.zevra-cccccccc.tmp"), "not ours either");

    // The framework's own removal of the temporary folder would list the Latin-1 name itself.
    std::filesystem::remove_all (temp + "/Presets");
}
