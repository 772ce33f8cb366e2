// A file name on disk takes at most 255 bytes, but the name a copy gets can be longer than its source's:
// a clash adds a number, and a byte that is no UTF-8 is read as a 3-byte U+FFFD. Such names are cut at a
// whole character before the number and the extension, so every preset an import or the move of loose
// files can read gets a copy, listed under its name after a restart.
// Names are made and read as bytes with the system's calls: the test never holds them as decoded text.

#include "presets/PathBytes.h"
#include "presets/PresetManager.h"
#include "support/PresetTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace zevratest;

namespace
{
constexpr size_t kMaxNameBytes = 255;

std::string repeated (const std::string& text, int times)
{
    std::string result;

    for (int i = 0; i < times; ++i)
        result += text;

    return result;
}

const std::string euro = "\xe2\x82\xac";
const std::string replacement = "\xef\xbf\xbd";

// A preset without a name of its own, so it is listed under its file name; the category tells the copies apart.
void writePreset (const std::string& path, const juce::String& category)
{
    std::filesystem::create_directories (std::filesystem::path (path).parent_path());
    std::ofstream (path, std::ios::binary)
        << ("<ZevraPreset category=\"" + category + "\"><State><PARAMETERS/></State></ZevraPreset>").toStdString();
}

std::vector<std::string> fileNamesIn (const std::string& folder)
{
    std::vector<std::string> names;

    for (const auto& entry : std::filesystem::directory_iterator (folder))
        names.push_back (entry.path().filename().string());

    std::sort (names.begin(), names.end());
    return names;
}

// Each name fits a file system's bound and is whole UTF-8.
void expectFittingUtf8 (const std::vector<std::string>& names)
{
    for (const auto& name : names)
    {
        EXPECT_LE (name.size(), kMaxNameBytes) << name;
        EXPECT_TRUE (juce::CharPointer_UTF8::isValidString (name.c_str(), (int) name.size())) << name;
    }
}

// The listed name of a preset saved without a name: its file name without ".xml".
juce::String listedNameOf (const std::string& fileName)
{
    return juce::String::fromUTF8 (fileName.data(), (int) fileName.size() - 4);
}

// Removes a folder holding names that are no UTF-8 with the system's calls: the framework's own removal
// would list them itself.
struct RemovedAtEnd
{
    std::string path;
    ~RemovedAtEnd() { std::filesystem::remove_all (path); }
};
} // namespace

TEST (LongFileNames, ImportsEveryFileWhoseCopyWouldGrowPastTheBound)
{
    const auto ascii251 = std::string (251, 'a');
    const auto ascii249 = std::string (249, 'a');

    // Copies of one source name, each in a sub-folder of its own, in the order the import reads them; the
    // names expected in the bank folder in that order.
    struct Case { const char* label; std::string sourceName; int copies; std::vector<std::string> expected; };
    const Case cases[] {
        { "255-byte ASCII name in three sub-folders", ascii251 + ".xml", 3,
          { ascii251 + ".xml", ascii249 + "_1.xml", ascii249 + "_2.xml" } },
        // The tenth copy's two-digit number leaves one byte less.
        { "255-byte ASCII name in eleven sub-folders", ascii251 + ".xml", 11,
          { ascii251 + ".xml", ascii249 + "_1.xml", ascii249 + "_2.xml", ascii249 + "_3.xml", ascii249 + "_4.xml",
            ascii249 + "_5.xml", ascii249 + "_6.xml", ascii249 + "_7.xml", ascii249 + "_8.xml", ascii249 + "_9.xml",
            std::string (248, 'a') + "_10.xml" } },
        // 94 bytes on disk, read as 90 U+FFFD of 3 bytes each: 274 bytes.
        { "90 Latin-1 bytes, twice", repeated ("\xe9", 90) + ".xml", 2,
          { repeated (replacement, 83) + ".xml", repeated (replacement, 83) + "_1.xml" } },
        // 2 + 83 * 3 + 4 = 255 bytes; the numbered copy has room for 249 bytes before "_1.xml", which ends
        // inside the 83rd character, so it keeps 82.
        { "255-byte name of 3-byte characters, twice", "ab" + repeated (euro, 83) + ".xml", 2,
          { "ab" + repeated (euro, 83) + ".xml", "ab" + repeated (euro, 82) + "_1.xml" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        ManagerRig rig;
        const RemovedAtEnd source { pathBytesOf (rig.temp.get()) + "/Pack" };

        for (int i = 0; i < c.copies; ++i)
            writePreset (source.path + "/" + std::to_string (100 + i) + "/" + c.sourceName, "Copy " + juce::String (i));

        EXPECT_EQ (rig.manager->importBank (fileWithPathBytes (source.path)), c.copies);

        auto onDisk = fileNamesIn (pathBytesOf (rig.presetsFolder()) + "/Pack");
        onDisk.erase (std::remove (onDisk.begin(), onDisk.end(), "bank.xml"), onDisk.end());
        auto expected = c.expected;
        std::sort (expected.begin(), expected.end());
        EXPECT_EQ (onDisk, expected);
        expectFittingUtf8 (onDisk);

        rig.reopen();

        for (size_t i = 0; i < c.expected.size(); ++i)
        {
            const auto index = indexOfName (*rig.manager, listedNameOf (c.expected[i]), "Pack");
            EXPECT_GE (index, 0) << c.expected[i];
            EXPECT_EQ (rig.manager->getPresetCategory (index), "Copy " + juce::String ((int) i)) << c.expected[i];
        }
    }
}

TEST (LongFileNames, LooseFilesOfLongNamesAreMovedIntoUser)
{
    ManagerRig rig;
    const RemovedAtEnd presets { pathBytesOf (rig.presetsFolder()) };
    const auto ascii251 = std::string (251, 'b');

    writePreset (presets.path + "/User/" + ascii251 + ".xml", "Earlier");
    writePreset (presets.path + "/" + ascii251 + ".xml", "Loose ASCII");
    writePreset (presets.path + "/" + repeated ("\xe9", 90) + ".xml", "Loose Latin-1");
    rig.reopen();

    const std::vector<std::string> moved { repeated (replacement, 83) + ".xml", std::string (249, 'b') + "_1.xml" };
    auto expected = moved;
    expected.push_back (ascii251 + ".xml");
    std::sort (expected.begin(), expected.end());

    const auto inUser = fileNamesIn (presets.path + "/User");
    EXPECT_EQ (inUser, expected);
    expectFittingUtf8 (inUser);

    EXPECT_FALSE (std::filesystem::exists (presets.path + "/" + ascii251 + ".xml"));
    EXPECT_FALSE (std::filesystem::exists (presets.path + "/" + repeated ("\xe9", 90) + ".xml"));

    rig.reopen();
    const char* categories[] { "Loose Latin-1", "Loose ASCII" };

    for (size_t i = 0; i < moved.size(); ++i)
    {
        const auto index = indexOfName (*rig.manager, listedNameOf (moved[i]), "User");
        EXPECT_GE (index, 0) << moved[i];
        EXPECT_EQ (rig.manager->getPresetCategory (index), categories[i]) << moved[i];
    }
}
