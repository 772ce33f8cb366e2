// Names on disk are bytes, and not every name is UTF-8: a bank folder copied from an older system, a
// home folder in Latin-1. Presets under such names stay listed, loadable, taggable, deletable, and a
// user preset can be saved beside them; imports of such folders take every file, sub-folders included,
// through the links that stay inside them only.
// Paths are made from bytes with the system's calls, so the tests never hold them as decoded text.

#include "presets/PathBytes.h"
#include "presets/PresetManager.h"
#include "presets/PresetsLocation.h"
#include "support/PresetTestSupport.h"
#include "support/ScopedHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using namespace zevratest;

namespace
{
void writeBytes (const std::string& path, const juce::String& text)
{
    std::filesystem::create_directories (std::filesystem::path (path).parent_path());
    std::ofstream (path, std::ios::binary) << text.toStdString();
}

bool existsAt (const std::string& path)
{
    return std::filesystem::exists (std::filesystem::path (path));
}

const juce::String ratioQuarter = R"(<PARAMETERS><PARAM id="ratio" value="0.25"/></PARAMETERS>)";
} // namespace

TEST (UndecodablePaths, PresetsUnderANameThatIsNoUtf8StayUsable)
{
    // Where the bytes lie: a bank folder's own name, or the home folder above the presets folder. A lead
    // byte right before a separator is what made the framework's parent of a path come out wrong.
    struct Case { const char* label; std::string home, bankFolder; juce::String bank; };
    const Case cases[] {
        { "Latin-1 bank folder", "home", "Caf\xe9", L"Caf\uFFFD" },
        { "bank folder ending in a 4-byte lead", "home", "B\xf0", L"B\uFFFD" },
        { "Latin-1 home folder", "Voil\xe0", "Pack", "Pack" },
        { "home folder ending in a 4-byte lead", "H\xf0", "User", "User" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        TempFolder temp;
        const auto home = pathBytesOf (temp.get()) + "/" + c.home;
        std::filesystem::create_directories (home);
        const ScopedHome scopedHome (fileWithPathBytes (home).getFullPathName());

        const auto presetsFolder = defaultPresetsFolderLocation();
        const auto presetsPath = home + "/.config/Tolvarine/Zevra/Presets";
        ASSERT_EQ (pathBytesOf (presetsFolder), presetsPath);

        const auto presetPath = presetsPath + "/" + c.bankFolder + "/p.xml";
        writeBytes (presetPath, presetText ("Mine", ratioQuarter));

        auto processor = makeProcessor();
        auto manager = std::make_unique<PresetManager> (processor->apvts, presetsFolder);
        const auto reopen = [&] { manager = std::make_unique<PresetManager> (processor->apvts, presetsFolder); };
        const auto key = c.bank + "/Mine";

        // Listed and loaded.
        auto mine = indexOfName (*manager, "Mine", c.bank);
        ASSERT_GE (mine, 0);
        manager->loadPreset (mine);
        EXPECT_EQ (manager->getCurrentIndex(), mine);
        EXPECT_NEAR (valueOf (*processor, "ratio"), 0.25f, 1.0e-6f);

        // Tagged, also after a restart; a tags file that cannot be read is set aside beside itself.
        writeBytes (presetsPath + "/tags.xml", "<ZevraTags>");
        manager->setPresetTag (mine, 4);
        EXPECT_TRUE (existsAt (presetsPath + "/tags.xml.unreadable"));
        reopen();
        mine = indexOfName (*manager, "Mine", c.bank);
        ASSERT_GE (mine, 0);
        EXPECT_EQ (manager->getPresetTag (mine), 4);

        // A user preset saved beside it lands in the User folder.
        ASSERT_TRUE (manager->saveUserPreset ("Saved here"));
        EXPECT_TRUE (existsAt (presetsPath + "/User/Saved here.xml"));

        // Deleted: its file goes, nothing is hidden, its tag goes.
        mine = indexOfName (*manager, "Mine", c.bank);
        ASSERT_TRUE (manager->deletePreset (mine));
        EXPECT_FALSE (existsAt (presetPath));
        EXPECT_FALSE (manager->hiddenKeys.contains (key));

        reopen();
        EXPECT_EQ (indexOfName (*manager, "Mine", c.bank), -1);
        EXPECT_GE (indexOfName (*manager, "Saved here", "User"), 0);
        EXPECT_EQ (manager->tags.count (key), 0u);
        EXPECT_TRUE (manager->hiddenKeys.isEmpty());
    }
}

TEST (UndecodablePaths, ImportsTakeEveryFileOfEverySubFolder)
{
    struct Case { const char* label; std::string folder; juce::String bank; };
    const Case cases[] {
        { "4-byte lead at the end", "Bank\xf0", L"Bank\uFFFD" },
        { "Latin-1 letter at the end", "Voil\xe0", L"Voil\uFFFD" },
        { "lead byte inside the name", "Pack \xe9 One", L"Pack \uFFFD One" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        ManagerRig rig;
        const auto source = pathBytesOf (rig.temp.get()) + "/" + c.folder;
        writeBytes (source + "/a.xml", presetText ("A"));
        writeBytes (source + "/sub/b.xml", presetText ("B"));
        writeBytes (source + "/sub/\xe9/c.xml", presetText ("C"));
        // Overlong forms, which a decoder counts as fewer bytes than they take.
        std::string overlong;

        for (int i = 0; i < 12; ++i)
            overlong += "\xc1\xbf";

        writeBytes (source + "/sub/" + overlong + ".xml", presetText ("D"));

        // A link that stays inside is followed, one that leads out is not.
        const auto outside = pathBytesOf (rig.temp.get()) + "/Out\xe9";
        writeBytes (outside + "/o.xml", presetText ("Outside"));
        std::filesystem::create_symlink ("../a.xml", source + "/sub/\xe9.xml");
        std::filesystem::create_symlink (outside, source + "/\xe9");

        EXPECT_EQ (rig.manager->importBank (fileWithPathBytes (source)), 5);

        for (const auto* name : { "A", "B", "C", "D" })
            EXPECT_GE (indexOfName (*rig.manager, name, c.bank), 0) << name;

        // The framework's own removal of the temporary folder would list those names itself.
        std::filesystem::remove_all (source);
        std::filesystem::remove_all (outside);
    }
}
