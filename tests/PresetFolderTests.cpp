// The presets folder on disk: scanning bank folders, moving loose files, importing banks, deleting,
// the tags and hidden files, several instances on one folder, and hostile files. Each test works on
// its own temporary folder.

#include "presets/ListFileText.h"
#include "presets/PresetManager.h"
#include "presets/PresetsLocation.h"
#include "presets/SafeXmlReader.h"
#include "support/PresetTestSupport.h"
#include "support/RenameRefusalCases.h"
#include "support/ScopedHome.h"
#include "support/UnprivilegedFileAccess.h"

#include <gtest/gtest.h>

#include <optional>

#include <sys/stat.h>
#include <unistd.h>

using namespace zevratest;

namespace
{
// Identifies one listed preset by its name, category and bank. Because equality compares all three
// fields, comparing vectors of rows also checks the order of the list.
struct Row
{
    juce::String name, category, bank;
    bool operator== (const Row& other) const { return name == other.name && category == other.category && bank == other.bank; }
};

// Lets gtest print rows when a comparison fails.
std::ostream& operator<< (std::ostream& out, const Row& row)
{
    return out << row.name << " | " << row.category << " | " << row.bank;
}

// The entries read from files, in list order.
std::vector<Row> fileRows (const PresetManager& manager)
{
    std::vector<Row> rows;

    // Entries with no file path are skipped, such as the built-in Init or entries added through
    // insertSorted without a file. The result holds only presets that were read from files.
    for (const auto& entry : manager.presets)
        if (entry.file.getFullPathName().isNotEmpty())
            rows.push_back ({ entry.name, entry.category, entry.bank });

    return rows;
}

// For example, bareFile ("ZevraBank", "name=\"Xtra\"") gives <ZevraBank name="Xtra"/>, and
// bareFile ("Notes") gives <Notes/>.
juce::String bareFile (const juce::String& root, const juce::String& attributes = {})
{
    return "<" + root + (attributes.isEmpty() ? "" : " " + attributes) + "/>";
}

bool canRead (const juce::File& file)
{
    return juce::FileInputStream (file).openedOk();
}

juce::StringArray fileNamesIn (const juce::File& folder)
{
    juce::StringArray names;

    for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "*"))
        names.add (file.getFileName());

    // A case-sensitive sort makes the order fixed, so whole arrays can be compared.
    names.sort (false);
    return names;
}

const juce::String crlf = "\r\n";
// This is the header and blank line the framework's XML writer puts before the root. Expected file
// texts below begin with it.
const juce::String declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + crlf + crlf;

// A start that finds neither list file readable: both lists read empty; it tags a preset and deletes the
// built-in Init. The key it tagged.
juce::String tagAndDeleteOnAStartWithoutLists (ManagerRig& rig)
{
    // Reopens the rig so the new manager starts on whatever stands at the list names. The callers
    // set this up before the call.
    rig.reopen();
    auto& manager = *rig.manager;
    EXPECT_TRUE (manager.tags.empty());
    EXPECT_TRUE (manager.hiddenKeys.isEmpty());

    // The key is taken before tagging, from whatever preset sits at index 1 after the reopen.
    const auto taggedKey = manager.getPresetKey (1);
    manager.setPresetTag (1, 3);
    // Deleting the built-in Init hides it, so the hidden list is written too.
    EXPECT_TRUE (manager.deletePreset (indexOfName (manager, "Init", "Factory")));
    return taggedKey;
}

// A later start finds that tag and that deletion, and nothing else.
void expectTagAndDeletionKept (const ManagerRig& rig, const juce::String& taggedKey)
{
    // A fresh reader sees only what is on disk. Exactly one tag and one hidden key prove that
    // nothing from the set-aside files was merged back in.
    PresetManager reader (rig.processor->apvts, rig.presetsFolder());
    EXPECT_EQ (reader.tags, (std::map<juce::String, int> { { taggedKey, 3 } }));
    EXPECT_EQ (reader.hiddenKeys, juce::StringArray ({ "Factory/Init" }));
}
} // namespace

// Only folders directly inside the presets folder are banks, and only the .xml files directly
// inside each bank are read.
TEST (PresetFolder, ScanReadsEveryBankFolderButNotTheirSubFolders)
{
    ManagerRig rig;
    const auto presets = rig.presetsFolder();

    writeText (presets.getChildFile ("User/a.xml"), presetText ("Alpha"));
    // The file has no name attribute, so the name falls back to the file stem "noname".
    writeText (presets.getChildFile ("User/noname.xml"), bareFile ("ZevraPreset", "category=\"Cat\""));
    writeText (presets.getChildFile ("Pack/bank.xml"), bareFile ("ZevraBank", "name=\"Xtra\""));
    // A lowercase root is still taken as a preset. With no name it gets the stem "p", and with no
    // category its category is the bank's name, as the expected row { "p", "Xtra", "Xtra" } shows.
    writeText (presets.getChildFile ("Pack/p.xml"), "<zevrapreset><State/></zevrapreset>");
    // Attributes that are present but empty stay empty. They are not replaced by the stem, which
    // gives the { "", "", "Xtra" } row.
    writeText (presets.getChildFile ("Pack/q.xml"), bareFile ("ZevraPreset", "name=\"\" category=\"\""));
    // Only the exact name bank.xml is taken as the bank file, so Bank.xml is read as an ordinary
    // preset.
    writeText (presets.getChildFile ("Pack/Bank.xml"), presetText ("Capital")); // only "bank.xml" itself is skipped
    // Files with another root element, with unclosed XML, with a non-.xml extension or in a
    // sub-folder are all left out of the list.
    writeText (presets.getChildFile ("Pack/other.xml"), bareFile ("Other", "name=\"Other\""));
    writeText (presets.getChildFile ("Pack/broken.xml"), "<ZevraPreset name=\"Broken\"");
    writeText (presets.getChildFile ("Pack/notes.txt"), presetText ("Text file"));
    writeText (presets.getChildFile ("Pack/nested/deep.xml"), presetText ("Deep"));
    // An empty bank name falls back to the folder's name, Plain.
    writeText (presets.getChildFile ("Plain/bank.xml"), bareFile ("ZevraBank", "name=\"\""));
    writeText (presets.getChildFile ("Plain/z.xml"), presetText ("Zed"));
    writeText (presets.getChildFile ("Plain/y.xml"), presetText ("Why"));
    // Keys have the form bank/name, so this key hides Zed while Why from the same bank stays
    // listed.
    writeText (presets.getChildFile ("hidden.xml"), R"(<HiddenPresets><Preset key="Plain/Zed"/></HiddenPresets>)");
    rig.reopen();
    const auto& manager = *rig.manager;

    // The built-in Init stays first and is the current preset after the start.
    EXPECT_EQ (manager.getPresetName (0), "Init");
    EXPECT_EQ (manager.getCurrentIndex(), 0);

    // The expected order runs by name regardless of case, with the empty name first, whatever the
    // bank.
    const std::vector<Row> expected {
        { "", "", "Xtra" },
        { "Alpha", "Test", "User" },
        { "Capital", "Test", "Xtra" },
        { "noname", "Cat", "User" },
        { "p", "Xtra", "Xtra" },
        { "Why", "Test", "Plain" },
    };
    EXPECT_EQ (fileRows (manager), expected);
    // The built-in and User banks come first, then the other banks.
    EXPECT_EQ (manager.getBankNames(), juce::StringArray ({ "Factory", "User", "Plain", "Xtra" }));

    const auto alpha = indexOfName (manager, "Alpha", "User");
    ASSERT_GE (alpha, 0);
    // Each entry keeps the file it was read from; deleting and rescanning rely on this.
    EXPECT_EQ (manager.presets[(size_t) alpha].file, presets.getChildFile ("User/a.xml"));
    EXPECT_EQ (manager.getPresetKey (alpha), "User/Alpha");
}

// The current preset is found again by its bank and name, not by its index.
TEST (PresetFolder, RescanKeepsTheCurrentPresetByBankAndName)
{
    ManagerRig rig;
    writeText (rig.userFolder().getChildFile ("b.xml"), presetText ("Bravo"));
    rig.reopen();
    auto& manager = *rig.manager;

    // Alpha is added before Bravo in the list, so Bravo's index moves after the rescan.
    manager.setCurrentIndex (indexOfName (manager, "Bravo", "User"));
    writeText (rig.userFolder().getChildFile ("a.xml"), presetText ("Alpha"));
    manager.rescanPresets();

    EXPECT_GE (indexOfName (manager, "Alpha", "User"), 0);
    EXPECT_EQ (manager.getPresetName (manager.getCurrentIndex()), "Bravo");

    rig.userFolder().getChildFile ("b.xml").deleteFile();
    manager.rescanPresets();
    // With Bravo's file gone there is nothing to match, so no preset is current.
    EXPECT_EQ (manager.getCurrentIndex(), -1);
}

// A folder named Factory joins the built-in bank instead of adding a second Factory bank.
TEST (PresetFolder, ABankFolderNamedFactoryIsNotListedTwiceByARescan)
{
    ManagerRig rig;
    writeText (rig.presetsFolder().getChildFile ("Factory/f.xml"), presetText ("From file"));
    rig.reopen();
    auto& manager = *rig.manager;

    // Two rescans in a row show that repeated rescans add no duplicate rows.
    manager.rescanPresets();
    manager.rescanPresets();

    EXPECT_EQ (fileRows (manager), std::vector<Row> ({ { "From file", "Test", "Factory" } }));
}

// With Init hidden there is no preset to fall back on at start.
TEST (PresetFolder, HidingTheBuiltInInitLeavesNoCurrentPreset)
{
    ManagerRig rig;
    writeText (rig.presetsFolder().getChildFile ("hidden.xml"), R"(<HiddenPresets><Preset key="Factory/Init"/></HiddenPresets>)");
    rig.reopen();

    EXPECT_EQ (indexOfName (*rig.manager, "Init", "Factory"), -1);
    EXPECT_EQ (rig.manager->getCurrentIndex(), -1);
    // No preset was loaded, so no snapshot of parameter values exists to compare against.
    EXPECT_TRUE (rig.manager->snapshot.empty());
    setValue (*rig.processor, "ratio", 0.9f);
    // With no snapshot, a changed parameter does not count as a modification.
    EXPECT_FALSE (rig.manager->isModified());

    // A user preset named "Init" is then the one selected, without being loaded.
    writeText (rig.userFolder().getChildFile ("Init.xml"), presetText ("Init", R"(<PARAMETERS><PARAM id="ratio" value="0.1"/></PARAMETERS>)"));
    // After the reopen, the user preset named Init takes index 0 because the built-in one is
    // hidden. It is only selected: ratio keeps 0.9 and not the file's 0.1.
    rig.reopen();
    EXPECT_EQ (rig.manager->getCurrentIndex(), 0);
    EXPECT_EQ (rig.manager->getPresetBank (0), "User");
    EXPECT_NEAR (valueOf (*rig.processor, "ratio"), 0.9f, 1.0e-6f);
    EXPECT_FALSE (rig.manager->isModified());
}

// Preset files lying loose in the presets folder move into User. A taken name gets the first free
// _N suffix before its extension.
TEST (PresetFolder, MovesLooseFilesIntoUserWithNumberedNames)
{
    ManagerRig rig;
    const auto presets = rig.presetsFolder();
    const auto user = rig.userFolder();

    writeText (user.getChildFile ("a.xml"), presetText ("Old a"));
    writeText (user.getChildFile ("a_1.xml"), presetText ("Old a 1"));
    writeText (user.getChildFile ("v1.2.xml"), presetText ("Old v"));
    // a.xml and a_1.xml are already in User, so the loose a.xml becomes a_2.xml.
    writeText (presets.getChildFile ("a.xml"), presetText ("Loose a"));
    // The suffix goes before the last extension only, so v1.2.xml becomes v1.2_1.xml.
    writeText (presets.getChildFile ("v1.2.xml"), presetText ("Loose v"));
    writeText (presets.getChildFile ("Lead.xml"), presetText ("Lead"));
    // A file whose root is not a preset stays where it is, as do the reserved hidden.xml and
    // bank.xml, even when bank.xml holds a preset.
    writeText (presets.getChildFile ("notes.xml"), bareFile ("Notes"));
    writeText (presets.getChildFile ("hidden.xml"), "<HiddenPresets/>");
    writeText (presets.getChildFile ("bank.xml"), presetText ("Not moved"));
    rig.reopen();

    const auto nameIn = [] (const juce::File& file) { return attributeIn (file, "name"); };
    // The name attribute inside each file shows which source file landed under which name.
    EXPECT_EQ (nameIn (user.getChildFile ("a_2.xml")), "Loose a");
    EXPECT_EQ (nameIn (user.getChildFile ("v1.2_1.xml")), "Loose v");
    EXPECT_EQ (nameIn (user.getChildFile ("Lead.xml")), "Lead");
    EXPECT_EQ (nameIn (user.getChildFile ("a.xml")), "Old a");

    // The moved files leave the presets folder; none stays in both places.
    EXPECT_FALSE (presets.getChildFile ("a.xml").exists());
    EXPECT_FALSE (presets.getChildFile ("Lead.xml").exists());
    EXPECT_TRUE (presets.getChildFile ("notes.xml").existsAsFile());
    EXPECT_TRUE (presets.getChildFile ("hidden.xml").existsAsFile());
    EXPECT_TRUE (presets.getChildFile ("bank.xml").existsAsFile());

    for (const auto* name : { "Loose a", "Loose v", "Lead", "Old a", "Old a 1" })
        EXPECT_GE (indexOfName (*rig.manager, name, "User"), 0) << name;
}

// A tag key without a bank is given one when read: Init, a built-in name, becomes Factory/Init;
// any other becomes User/…. Keys that already hold a slash are kept, and an empty key is dropped.
TEST (PresetFolder, RewritesTagKeysOfTheEarlierFormatOnce)
{
    ManagerRig rig;
    const auto tagsFile = rig.presetsFolder().getChildFile ("tags.xml");
    writeText (tagsFile, R"(<ZevraTags><Tag name="Init" colour="2"/><Tag name="Mine" colour="3"/>)"
                         R"(<Tag name="Pack/x" colour="1"/><Tag name="" colour="4"/></ZevraTags>)");
    // The converted keys are written back to the file once, in the same text form every other save
    // of the list uses.
    rig.reopen();

    const std::map<juce::String, int> expected { { "Factory/Init", 2 }, { "Pack/x", 1 }, { "User/Mine", 3 } };
    EXPECT_EQ (rig.manager->tags, expected);

    // Written as every other write of the list writes it.
    EXPECT_EQ (readText (tagsFile), juce::String (tagsFileText (expected)));

    // With no old keys left the file is not touched again.
    const juce::String current = R"(<ZevraTags><Tag name="User/Mine" colour="3"/></ZevraTags>)";
    // When no key needs converting, the file is not written. A rewrite would add the XML
    // declaration, and the comparison would catch that.
    writeText (tagsFile, current);
    rig.reopen();
    EXPECT_EQ (readText (tagsFile), current);

    // A file as long as the tags file may be is rewritten as well.
    juce::MemoryOutputStream many;
    // With 60000 more entries the file grows past safexml::kMaxBytes. The list reader evidently
    // accepts a larger size than the preset reader, because the one converted key is still found.
    many << "<ZevraTags><Tag name=\"Init\" colour=\"2\"/>";

    for (int i = 0; i < 60000; ++i)
        many << "<Tag name=\"User/Tagged " << i << "\" colour=\"1\"/>";

    writeText (tagsFile, many.toString() + "</ZevraTags>");
    ASSERT_GT (tagsFile.getSize(), (juce::int64) safexml::kMaxBytes);
    rig.reopen();
    EXPECT_EQ (attributeIn (tagsFile, "name", true), "Factory/Init");
    // The 60000 User keys plus the converted Factory/Init give 60001 tags.
    EXPECT_EQ (rig.manager->tags.size(), 60001u);
}

TEST (PresetFolder, EarlierFormatTagsNeitherOverrideNorMoveTagsOfBuiltInPresets)
{
    // Each case gives the tags file's text, an optional hidden list and the tags expected after
    // the start.
    struct Case
    {
        const char* label;
        juce::String tags, hidden;
        std::map<juce::String, int> expected;
    };

    // A key with its bank was set after the old key (an instance that could not convert it set the new one).
    // A deleted built-in preset's old tag stays the built-in one's, not a user preset's of that name.
    const Case cases[] {
        { "the old key after the new one", R"(<ZevraTags><Tag name="Factory/Init" colour="5"/><Tag name="Init" colour="3"/></ZevraTags>)", {},
          { { "Factory/Init", 5 } } },
        { "the old key before the new one", R"(<ZevraTags><Tag name="Init" colour="3"/><Tag name="Factory/Init" colour="5"/></ZevraTags>)", {},
          { { "Factory/Init", 5 } } },
        { "a hidden built-in preset", R"(<ZevraTags><Tag name="Init" colour="2"/><Tag name="Mine" colour="4"/></ZevraTags>)",
          R"(<HiddenPresets><Preset key="Factory/Init"/></HiddenPresets>)", { { "Factory/Init", 2 }, { "User/Mine", 4 } } },
    };

    // When both Init and Factory/Init appear, the key with a bank wins whichever comes first, so
    // both orders keep colour 5. A bare Init still goes to the built-in preset even while that
    // preset is hidden.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        ManagerRig rig;
        const auto tagsFile = rig.presetsFolder().getChildFile ("tags.xml");
        writeText (tagsFile, c.tags);

        if (c.hidden.isNotEmpty())
            writeText (rig.presetsFolder().getChildFile ("hidden.xml"), c.hidden);

        rig.reopen();
        // A fresh rig per case means no case sees another case's files.
        EXPECT_EQ (rig.manager->tags, c.expected);
        EXPECT_EQ (readText (tagsFile), juce::String (tagsFileText (c.expected)));

        // A user preset saved under the built-in name starts without a tag, now and after a restart.
        ASSERT_TRUE (rig.manager->saveUserPreset ("Init"));
        EXPECT_EQ (rig.manager->getPresetTag (rig.manager->getCurrentIndex()), 0);
        rig.reopen();
        // The reopen shows the converted file did not give the user Init a tag either.
        EXPECT_EQ (rig.manager->getPresetTag (indexOfName (*rig.manager, "Init", "User")), 0);
    }
}

// Nested sub-folders are flattened into one bank folder. Equal file names get numbered suffixes.
// Non-preset files are skipped, and so is the source's own bank file.
TEST (PresetFolder, ImportsNestedFoldersSideBySide)
{
    ManagerRig rig;
    const auto source = rig.temp / "Source Pack";
    writeText (source.getChildFile ("a.xml"), presetText ("A"));
    writeText (source.getChildFile ("sub/a.xml"), presetText ("A two"));
    writeText (source.getChildFile ("sub/deeper/b.xml"), presetText ("B"));
    writeText (source.getChildFile ("sub/other.xml"), bareFile ("Other"));
    writeText (source.getChildFile ("readme.txt"), presetText ("Text"));
    writeText (source.getChildFile ("bank.xml"), bareFile ("ZevraBank", "name=\"Ignored\""));

    // a.xml, sub/a.xml and sub/deeper/b.xml are imported. sub/other.xml, readme.txt and the
    // source's bank.xml are not.
    EXPECT_EQ (rig.manager->importBank (source), 3);

    const auto bank = rig.presetsFolder().getChildFile ("Source Pack");
    // The new bank file is named after the source folder, and the "Ignored" name in the source's
    // bank.xml is not used.
    EXPECT_EQ (attributeIn (bank.getChildFile ("bank.xml"), "name"), "Source Pack");
    const auto sizeOf = [] (const juce::File& file) { return juce::String (file.getSize()); };
    juce::StringArray expected;
    expected.add ("a.xml: " + sizeOf (source.getChildFile ("a.xml")));
    // Matching sizes show that each preset file was copied as it was, with sub/a.xml taking the
    // a_1.xml name.
    expected.add ("a_1.xml: " + sizeOf (source.getChildFile ("sub/a.xml")));
    expected.add ("b.xml: " + sizeOf (source.getChildFile ("sub/deeper/b.xml")));
    expected.add ("bank.xml: " + sizeOf (bank.getChildFile ("bank.xml")));
    EXPECT_EQ (listTree (bank), expected);

    for (const auto* name : { "A", "A two", "B" })
        EXPECT_GE (indexOfName (*rig.manager, name, "Source Pack"), 0) << name;
}

// Every repeated import of the same folder adds a copy. The earlier ones are never replaced.
TEST (PresetFolder, ImportingTheSameFolderAgainAddsNumberedCopies)
{
    ManagerRig rig;
    const auto source = rig.temp / "Pack";
    writeText (source.getChildFile ("a.xml"), presetText ("A"));

    // Each import returns 1, the number of presets it copied.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (rig.manager->importBank (source), 1);

    const auto bank = rig.presetsFolder().getChildFile ("Pack");
    for (const auto* name : { "a.xml", "a_1.xml", "a_2.xml" })
        EXPECT_TRUE (bank.getChildFile (name).existsAsFile()) << name;

    // Three rows with the same name and bank show that all three copies are listed.
    EXPECT_EQ (fileRows (*rig.manager), std::vector<Row> (3, { "A", "Test", "Pack" }));
}

// An import that copies nothing returns 0. An empty folder still gets its bank folder and bank
// file.
TEST (PresetFolder, ImportOfAnEmptyFolderOrNoFolderCopiesNothing)
{
    ManagerRig rig;
    const auto empty = rig.temp / "Empty";
    empty.createDirectory();
    writeText (rig.temp / "plain.xml", presetText ("File"));

    // Not rescanned after an import of nothing: a preset written since start-up stays unlisted.
    writeText (rig.userFolder().getChildFile ("late.xml"), presetText ("Late"));

    // The empty folder's import creates Empty/bank.xml but does not rescan, so Late stays
    // unlisted.
    EXPECT_EQ (rig.manager->importBank (empty), 0);
    EXPECT_TRUE (rig.presetsFolder().getChildFile ("Empty/bank.xml").existsAsFile());
    EXPECT_EQ (indexOfName (*rig.manager, "Late", "User"), -1);

    // The presets folder lies inside temp, so this listing also covers anything the two imports
    // below might write there.
    const auto before = listTree (rig.temp.get());
    // A plain file and a missing path are not folders to import, and nothing changes on disk.
    EXPECT_EQ (rig.manager->importBank (rig.temp / "plain.xml"), 0);
    EXPECT_EQ (rig.manager->importBank (rig.temp / "missing"), 0);
    EXPECT_EQ (listTree (rig.temp.get()), before);
}

// Folders whose names would land outside the presets folder, or on a list file's name, are
// refused, whatever the letter case.
TEST (PresetFolder, ImportRefusesBankNamesThatLeaveThePresetsFolder)
{
    ManagerRig rig;
    writeText (rig.temp / "tags.xml/p.xml", presetText ("P"));
    writeText (rig.temp / "TAGS.XML/p.xml", presetText ("P"));
    writeText (rig.temp / "Hidden.xml/p.xml", presetText ("P"));
    writeText (rig.temp / "...  /p.xml", presetText ("P"));
    writeText (rig.temp / "a:b/p.xml", presetText ("P"));
    const auto before = listTree (rig.temp.get());

    // These are refused: the root folder, names matching a list file in any case, and a name of
    // dots and spaces. Each returns 0.
    for (const auto& folder : { juce::File ("/"), rig.temp / "tags.xml", rig.temp / "TAGS.XML", rig.temp / "Hidden.xml",
                                rig.temp / "...  " })
        EXPECT_EQ (rig.manager->importBank (folder), 0) << folder.getFullPathName();

    // The refused imports wrote nothing, either in the sources or in the presets folder inside
    // temp.
    EXPECT_EQ (listTree (rig.temp.get()), before);

    // A name that is only unusual gets a safe folder and keeps its name as the bank name.
    EXPECT_EQ (rig.manager->importBank (rig.temp / "a:b"), 1);
    // The unusual character is replaced in the folder name only. The bank is still listed as a:b.
    EXPECT_TRUE (rig.presetsFolder().getChildFile ("a_b/p.xml").existsAsFile());
    EXPECT_GE (indexOfName (*rig.manager, "P", "a:b"), 0);
}

// Bank names that map to the same folder name on disk still get separate folders and keep their
// own tags.
TEST (PresetFolder, ImportsThatShareASafeFolderNameKeepTheirBanksApart)
{
    // A step saves a User preset or imports a folder of that name holding one preset; each preset is
    // tagged as soon as it is listed.
    struct Step { juce::String bank; juce::String preset; };
    // bankFolders counts the folders directly in the presets folder, User included.
    struct Case { const char* label; std::vector<Step> steps; int bankFolders; };
    const auto longName = juce::String::repeatedString ("Long", 60);
    // For example, "User." gets a folder of its own beside User, giving 2. A name imported twice
    // reuses its folder, giving 2 again. "User" imported after a save goes into User itself,
    // giving 1.
    const Case cases[] {
        { "a saved user preset, then \"User.\"", { { "User", "Mine" }, { "User.", "Dotted" } }, 2 },
        { "a user preset saved after \"User.\"", { { "User.", "Dotted" }, { "User", "Mine" } }, 2 },
        { "names that differ in unsafe characters", { { "Pads: Vol?1", "Colon" }, { "Pads* Vol|1", "Star" } }, 3 },
        { "names that differ after the length limit", { { longName + "A", "First" }, { longName + "B", "Second" } }, 3 },
        { "a name imported twice", { { "Pack", "One" }, { "Pack", "Two" } }, 2 },
        { "\"User\" imported after a saved preset", { { "User", "Mine" }, { "User", "Imported" } }, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        ManagerRig rig;
        // Each step's preset gets the next colour, so the checks after the restart can tell the
        // presets apart by tag.
        int colour = 0;

        for (const auto& step : c.steps)
        {
            // Every bank file there already stays as it is (a bank imported again writes the same one).
            std::map<juce::String, juce::String> bankFiles;
            // The bank files are recorded before each step, so any change a step makes to an
            // existing bank's file is caught.
            for (const auto& file : rig.presetsFolder().findChildFiles (juce::File::findFiles, true, "bank.xml"))
                bankFiles[file.getFullPathName()] = readText (file);

            if (step.bank == "User")
            {
                ASSERT_TRUE (rig.manager->saveUserPreset (step.preset));
            }
            else
            {
                // Each import comes from its own numbered parent folder, so the source's last
                // folder name is exactly step.bank, even for a bank imported twice.
                const auto source = (rig.temp / ("Source " + juce::String (colour))).getChildFile (step.bank);
                writeText (source.getChildFile (step.preset + ".xml"), presetText (step.preset));
                ASSERT_EQ (rig.manager->importBank (source), 1);
            }

            // Every bank file recorded before the step must still read the same after it.
            for (const auto& [path, text] : bankFiles)
                EXPECT_EQ (readText (juce::File (path)), text) << path;

            const auto index = indexOfName (*rig.manager, step.preset, step.bank);
            ASSERT_GE (index, 0) << step.preset;
            // The tag is set as soon as the preset is listed. Its key takes the listed bank name,
            // not the folder name.
            rig.manager->setPresetTag (index, ++colour);
        }

        // After the restart each preset must be found in its own bank with its own colour. A
        // merged folder would have put them in one bank.
        rig.reopen();

        colour = 0;
        for (const auto& step : c.steps)
        {
            const auto index = indexOfName (*rig.manager, step.preset, step.bank);
            ASSERT_GE (index, 0) << step.preset << " in " << step.bank;
            EXPECT_EQ (rig.manager->getPresetTag (index), ++colour) << step.preset;
        }

        // Exactly one file row per step shows that no preset was listed twice or lost.
        EXPECT_EQ (fileRows (*rig.manager).size(), c.steps.size());
        EXPECT_EQ (rig.presetsFolder().findChildFiles (juce::File::findDirectories, false).size(), c.bankFolders);
    }
}

// Names whose bytes are not complete UTF-8 are shown with the replacement character in place of
// the broken character.
TEST (PresetFolder, NamesOnDiskThatEndInsideACharacterAreReadAsWholeCharacters)
{
    // Names on disk are bytes; these end inside a 2-, 3- or 4-byte character. Made with the system's
    // calls, so the test itself never holds them as text.
    ManagerRig rig;
    // Paths are joined as raw bytes, so the incomplete sequences reach the system calls unchanged.
    const auto inside = [] (const juce::File& folder, const std::string& name)
    {
        return std::string (folder.getFullPathName().toRawUTF8()) + "/" + name;
    };
    const auto writeFile = [] (const std::string& path, const juce::String& text)
    {
        juce::FileOutputStream (juce::File (juce::String (juce::CharPointer_UTF8 (path.c_str())))).writeText (text, false, false, nullptr);
    };

    // The folder is created with mkdir on the raw bytes, not through juce::File.
    const auto bank = inside (rig.presetsFolder(), "Bank \xc3");
    ASSERT_EQ (::mkdir (bank.c_str(), 0755), 0);
    // This preset has no name attribute, so its name comes from the broken file stem.
    writeFile (bank + "/Unnamed \xe2\x82.xml", "<ZevraPreset><State><PARAMETERS/></State></ZevraPreset>");

    const auto source = inside (rig.temp.get(), "Pack \xf0\x9f");
    ASSERT_EQ (::mkdir (source.c_str(), 0755), 0);
    ASSERT_EQ (::mkdir ((source + "/Sub \xe2").c_str(), 0755), 0);
    writeFile (source + "/Sub \xe2/Lead \xf0.xml", "<ZevraPreset><State><PARAMETERS/></State></ZevraPreset>");

    // The source's sub-folder is flattened as usual, and its one preset is imported.
    EXPECT_EQ (rig.manager->importBank (juce::File (juce::String (juce::CharPointer_UTF8 (source.c_str())))), 1);
    // Both the name from the stem and the bank from the folder read back with the broken character
    // replaced by U+FFFD.
    EXPECT_GE (indexOfName (*rig.manager, L"Unnamed \uFFFD", L"Bank \uFFFD"), 0);
    EXPECT_GE (indexOfName (*rig.manager, L"Lead \uFFFD", L"Pack \uFFFD"), 0);
    // The imported bank's folder is created under the repaired name.
    EXPECT_TRUE (rig.presetsFolder().getChildFile (juce::String (L"Pack \uFFFD/Lead \uFFFD.xml")).existsAsFile());
}

// An imported folder named Factory gets the bank name "Factory 2" so it never merges with the
// built-in bank.
TEST (PresetFolder, AnImportedBankNeverTakesTheBuiltInBanksName)
{
    ManagerRig rig;
    const auto source = rig.temp / "Factory";
    writeText (source.getChildFile ("Init.xml"), presetText ("Init", R"(<PARAMETERS><PARAM id="ratio" value="0.25"/></PARAMETERS>)"));

    // Imported twice: still one bank, beside the built-in one.
    ASSERT_EQ (rig.manager->importBank (source), 1);
    ASSERT_EQ (rig.manager->importBank (source), 1);
    // The second import reuses "Factory 2" rather than making "Factory 3".
    EXPECT_EQ (rig.manager->getBankNames(), juce::StringArray ({ "Factory", "User", "Factory 2" }));

    // Tagging one Init leaves the other alone; deleting the built-in one hides only it.
    const auto imported = indexOfName (*rig.manager, "Init", "Factory 2");
    ASSERT_GE (imported, 0);
    rig.manager->setPresetTag (imported, 3);
    // The built-in Init reads as untagged even though both presets are named Init.
    EXPECT_EQ (rig.manager->getPresetTag (indexOfName (*rig.manager, "Init", "Factory")), 0);
    ASSERT_TRUE (rig.manager->deletePreset (indexOfName (*rig.manager, "Init", "Factory")));

    // After the restart only the built-in Init is hidden. The imported one keeps its tag and loads
    // its own ratio of 0.25.
    rig.reopen();
    EXPECT_EQ (indexOfName (*rig.manager, "Init", "Factory"), -1);
    const auto listed = indexOfName (*rig.manager, "Init", "Factory 2");
    ASSERT_GE (listed, 0);
    EXPECT_EQ (rig.manager->getPresetTag (listed), 3);
    rig.manager->loadPreset (listed);
    EXPECT_NEAR (valueOf (*rig.processor, "ratio"), 0.25f, 1.0e-6f);
}

// Tag and hidden lists may grow beyond the preset size bound up to their own bound. A change that
// would pass it is refused, and the entries already stored stay.
TEST (PresetFolder, TagsAndHiddenKeysOfLongNamesAreReadBackAfterARestart)
{
    // Names from an imported bank can be nearly as long as a preset file may be. Quotes are stored as
    // they are in the bank's file but escaped six times longer in the lists.
    const auto longName = [] (const juce::String& unit, int count) { return juce::String::repeatedString (unit, count); };
    // Single quotes around the name let double quotes stand in it unescaped in the preset file.
    const auto presetWithName = [] (const juce::String& name)
    {
        return "<ZevraPreset name='" + name + "' category='Long'><State><PARAMETERS/></State></ZevraPreset>";
    };

    ManagerRig rig;
    // names[3] differs from names[2] only by the trailing x, so their keys differ. Each of those
    // two names holds 1.45 million quotes, each six bytes long once escaped in a list.
    const juce::String names[] { longName ("a", 1100000), longName ("b", 1100000), longName ("\"", 1450000),
                                 longName ("\"", 1450000) + "x" };

    for (int i = 0; i < 4; ++i)
        writeText (rig.presetsFolder().getChildFile ("Long/" + juce::String (i) + ".xml"), presetWithName (names[i]));

    // indexOf looks a name up in the Long bank, where all four presets were read.
    rig.reopen();
    const auto indexOf = [&rig] (const juce::String& name) { return indexOfName (*rig.manager, name, "Long"); };

    // Two names of a million characters, both tagged: the list outgrows what a preset file may be.
    rig.manager->setPresetTag (indexOf (names[0]), 1);
    // Two tags with keys of about 1.1 million characters each push the tags file past
    // safexml::kMaxBytes.
    rig.manager->setPresetTag (indexOf (names[1]), 2);
    ASSERT_GT (rig.presetsFolder().getChildFile ("tags.xml").getSize(), (juce::int64) safexml::kMaxBytes);

    // A tag whose key would make the list larger than its reader takes is refused; the others stay.
    rig.manager->setPresetTag (indexOf (names[2]), 3);
    // With names[2]'s key of about 8.7 million escaped bytes already in the list, names[3]'s key
    // would push the list past its bound, so the tag is refused.
    rig.manager->setPresetTag (indexOf (names[3]), 4);
    // The refused tag is also absent from memory, not only from the file.
    EXPECT_EQ (rig.manager->getPresetTag (indexOf (names[3])), 0);

    // Built-in presets of such names are hidden under their long keys; the hidden list then outgrows what
    // a preset file may be too. (A key that would push it past its reader is refused: see the deletes.)
    for (int i : { 1, 0 })
    {
        // Factory entries with the long names are added so that deleting them hides them instead
        // of removing a file. Deleting in the order 1, 0 fixes the order checked below.
        rig.manager->insertSorted ({ names[i], "Long", "Factory", {}, {} });
        ASSERT_TRUE (rig.manager->deletePreset (indexOfName (*rig.manager, names[i], "Factory")));
    }

    // Two keys of over a million characters make the hidden file too large for the preset reader,
    // but not for the list reader.
    ASSERT_GT (rig.presetsFolder().getChildFile ("hidden.xml").getSize(), (juce::int64) safexml::kMaxBytes);

    rig.reopen();
    EXPECT_EQ (rig.manager->getPresetTag (indexOf (names[2])), 3);
    EXPECT_EQ (rig.manager->getPresetTag (indexOf (names[3])), 0);
    // The hidden list keeps deletion order, so names[1]'s key comes first.
    const juce::String hidden[] { "Factory/" + names[1], "Factory/" + names[0] };
    EXPECT_EQ (rig.manager->hiddenKeys, juce::StringArray (hidden, 2));
}

// Each preset is imported once even though three links lead back into folders already read.
TEST (PresetFolder, ImportDoesNotFollowSymbolicLinksAroundALoop)
{
    ManagerRig rig;
    const auto source = rig.temp / "Looped";
    writeText (source.getChildFile ("a.xml"), presetText ("A"));
    writeText (source.getChildFile ("sub/b.xml"), presetText ("B"));
    // back points to Looped itself and self to sub, so following either one would loop.
    ASSERT_TRUE (juce::File::createSymbolicLink (source.getChildFile ("sub/back"), "..", false));
    ASSERT_TRUE (juce::File::createSymbolicLink (source.getChildFile ("sub/self"), ".", false));
    ASSERT_TRUE (juce::File::createSymbolicLink (source.getChildFile ("sub/up"), "../../Looped/sub", false));

    // Only A and B are counted. None of the looping links adds a copy.
    EXPECT_EQ (rig.manager->importBank (source), 2);
    EXPECT_EQ (fileRows (*rig.manager), std::vector<Row> ({ { "A", "Test", "Looped" }, { "B", "Test", "Looped" } }));
}

// A link is followed only when its target lies inside the imported folder. Each case holds the
// count of presets copied.
TEST (PresetFolder, ImportFollowsOnlyLinksThatStayInsideTheFolder)
{
    ManagerRig rig;
    const auto outside = rig.temp / "Elsewhere";
    writeText (outside.getChildFile ("o.xml"), presetText ("Outside"));

    // Each source holds a.xml and sub/b.xml beside its link.
    const struct { const char* link; juce::String target; int imported; } cases[] {
        { "away", outside.getFullPathName(), 2 },
        { "o.xml", outside.getChildFile ("o.xml").getFullPathName(), 2 },
        { "root", "/", 2 },
        { "sub/up", "../../Elsewhere", 2 },
        { "alias", "sub", 2 }, // sub is still read, once
        { "sub/again.xml", "../a.xml", 3 },
    };

    // Each case uses its own source folder but the same rig, so the imports add up in one presets
    // folder.
    for (size_t i = 0; i < std::size (cases); ++i)
    {
        const auto source = rig.temp / ("Linked " + juce::String ((int) i));
        writeText (source.getChildFile ("a.xml"), presetText ("A"));
        writeText (source.getChildFile ("sub/b.xml"), presetText ("B"));
        // A false last argument creates the link with the given target text and does not overwrite
        // an existing file.
        ASSERT_TRUE (juce::File::createSymbolicLink (source.getChildFile (cases[i].link), cases[i].target, false));

        // Links to the outside, to the root or to a file outside add nothing. alias reaches sub,
        // which is still read only once. sub/again.xml points at a.xml inside, so it is copied as
        // a third preset.
        EXPECT_EQ (rig.manager->importBank (source), cases[i].imported) << cases[i].link;
    }
}

// A copy takes the lowest free number. Names taken before the import and names written earlier in
// the same import are both skipped.
TEST (PresetFolder, ImportNumbersCopiesPastEveryTakenName)
{
    ManagerRig rig;
    const auto bank = rig.presetsFolder().getChildFile ("Pack");
    writeText (bank.getChildFile ("a.xml"), presetText ("Earlier"));
    writeText (bank.getChildFile ("a_2.xml"), presetText ("Earlier 2"));

    // In the order the import reads them; q's own a_3.xml takes a number the other a.xml files would get.
    const auto source = rig.temp / "Pack";
    writeText (source.getChildFile ("p/a.xml"), presetText ("P"));
    writeText (source.getChildFile ("q/a_3.xml"), presetText ("Q"));
    writeText (source.getChildFile ("r/a.xml"), presetText ("R"));
    writeText (source.getChildFile ("s/a.xml"), presetText ("S"));

    // All four source presets are copied despite the clashing names.
    EXPECT_EQ (rig.manager->importBank (source), 4);

    juce::String names;
    for (const auto* file : { "a.xml", "a_1.xml", "a_2.xml", "a_3.xml", "a_4.xml", "a_5.xml" })
        names << file << ": " << attributeIn (bank.getChildFile (file), "name") << "; ";

    // p/a.xml takes a_1, the first free name. q's a_3.xml keeps its name. r and s then skip a_1,
    // a_2 and a_3 and get a_4 and a_5.
    EXPECT_EQ (names, "a.xml: Earlier; a_1.xml: P; a_2.xml: Earlier 2; a_3.xml: Q; a_4.xml: R; a_5.xml: S; ");
}

// Deleting a file preset removes its file. Deleting a built-in preset puts it on the hidden list.
// Both erase the preset's tag.
TEST (PresetFolder, DeletesUserFilesAndHidesBuiltInPresets)
{
    ManagerRig rig;
    writeText (rig.userFolder().getChildFile ("a.xml"), presetText ("Alpha"));
    writeText (rig.userFolder().getChildFile ("b.xml"), presetText ("Bravo"));
    rig.reopen();
    auto& manager = *rig.manager;
    const auto hiddenFile = rig.presetsFolder().getChildFile ("hidden.xml");

    // A user preset: its file goes, the hidden list is not touched, its tag is erased.
    const auto bravo = indexOfName (manager, "Bravo", "User");
    // Bravo lies after Alpha, so Alpha's removal moves Bravo's index down, and the current index
    // must follow it.
    manager.setCurrentIndex (bravo);
    manager.setPresetTag (indexOfName (manager, "Alpha", "User"), 3);
    ASSERT_TRUE (manager.deletePreset (indexOfName (manager, "Alpha", "User")));

    // The file is gone and no hidden.xml was created for a user preset.
    EXPECT_FALSE (rig.userFolder().getChildFile ("a.xml").exists());
    EXPECT_FALSE (hiddenFile.exists());
    EXPECT_TRUE (manager.tags.empty());
    EXPECT_EQ (indexOfName (manager, "Alpha", "User"), -1);
    // The current preset is still Bravo at its new index.
    EXPECT_EQ (manager.getPresetName (manager.getCurrentIndex()), "Bravo"); // it lay before the current one

    // A built-in preset is hidden, here and in every later instance.
    manager.setPresetTag (0, 2);
    // The tag set just before on Factory/Init is erased along with the hiding.
    ASSERT_TRUE (manager.deletePreset (0));
    EXPECT_TRUE (manager.hiddenKeys.contains ("Factory/Init"));
    EXPECT_EQ (indexOfName (manager, "Init", "Factory"), -1);
    EXPECT_TRUE (manager.tags.empty());

    rig.reopen();
    EXPECT_EQ (indexOfName (*rig.manager, "Init", "Factory"), -1);
    // Init is hidden, so the new start has no preset to select.
    EXPECT_EQ (rig.manager->getCurrentIndex(), -1);
    EXPECT_TRUE (rig.manager->tags.empty());

}

// A user preset whose file already went is removed from the list without being hidden, so putting
// the file back lists it again.
TEST (PresetFolder, APresetMovedAwayAndBackIsListedAgain)
{
    ManagerRig rig;
    ASSERT_TRUE (rig.manager->saveUserPreset ("Mine"));
    rig.manager->setPresetTag (indexOfName (*rig.manager, "Mine", "User"), 2);

    // Moved out of the presets folder (a backup, a sync); the user deletes its stale entry.
    const auto file = rig.userFolder().getChildFile ("Mine.xml");
    const auto away = rig.temp / "backup/Mine.xml";
    away.getParentDirectory().createDirectory();
    ASSERT_TRUE (file.moveFileTo (away));
    // The delete succeeds even though the file is no longer there.
    ASSERT_TRUE (rig.manager->deletePreset (indexOfName (*rig.manager, "Mine", "User")));
    EXPECT_EQ (indexOfName (*rig.manager, "Mine", "User"), -1);
    EXPECT_TRUE (rig.manager->hiddenKeys.isEmpty());
    // No hidden list is written for the missing user preset.
    EXPECT_FALSE (rig.presetsFolder().getChildFile ("hidden.xml").exists());

    // Put back, it is listed again, without the tag the delete erased.
    ASSERT_TRUE (away.moveFileTo (file));
    rig.reopen();
    const auto mine = indexOfName (*rig.manager, "Mine", "User");
    ASSERT_GE (mine, 0);
    // The delete erased the tag, and the file's return does not bring it back.
    EXPECT_EQ (rig.manager->getPresetTag (mine), 0);
}

// A delete that cannot be stored on disk changes nothing in memory either.
TEST (PresetFolder, ADeleteThatCannotBeStoredChangesNothing)
{
    // The written form of a hidden list of one key of this length, less the key.
    const auto listBytesWithKeyOf = [] (int length)
    {
        // Written the same way as the full list below, so the byte counts match.
        juce::XmlElement document ("HiddenPresets");
        document.createNewChildElement ("Preset")->setAttribute ("key", "Factory/" + juce::String::repeatedString ("k", length));
        juce::MemoryOutputStream text;
        document.writeTo (text);
        return (int) text.getDataSize();
    };
    // With key length L = kMaxListFileBytes − (bytes of the list with an empty key + 8), the list
    // with one key is 8 bytes short of the bound. Adding a Factory/Init entry would pass it.
    const auto fullListKeyLength = (int) safexml::kMaxListFileBytes - (listBytesWithKeyOf (0) + 8);

    struct Case { const char* label; juce::String bank, name; };
    // The first case fails because the file cannot be removed. The second fails because the hidden
    // list has no room.
    const Case cases[] {
        { "a preset in a bank folder the user may not write", "Locked", "Keep" },
        { "a built-in preset while the hidden list is full", "Factory", "Init" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        ManagerRig rig;
        const auto presets = rig.presetsFolder();
        const auto locked = presets.getChildFile ("Locked");
        const auto hiddenFile = presets.getChildFile ("hidden.xml");
        writeText (locked.getChildFile ("keep.xml"), presetText ("Keep"));
        writeText (presets.getChildFile ("Other/other.xml"), presetText ("Other"));

        juce::XmlElement full ("HiddenPresets");
        // The one long key fills the hidden list as computed above.
        full.createNewChildElement ("Preset")->setAttribute ("key", "Factory/" + juce::String::repeatedString ("k", fullListKeyLength));
        ASSERT_TRUE (full.writeTo (hiddenFile));
        ASSERT_LE (hiddenFile.getSize(), (juce::int64) safexml::kMaxListFileBytes);
        const auto hiddenText = readText (hiddenFile);

        // The reopen reads the full list, and the manager holds its single key.
        rig.reopen();
        auto& manager = *rig.manager;
        ASSERT_EQ (manager.hiddenKeys.size(), 1);
        // Tags on the target and on an unrelated preset show that neither is lost by the failed
        // delete.
        manager.setPresetTag (indexOfName (manager, c.name, c.bank), 2);
        manager.setPresetTag (indexOfName (manager, "Other", "Other"), 3);
        manager.setCurrentIndex (indexOfName (manager, c.name, c.bank));
        const auto tagsText = readText (presets.getChildFile ("tags.xml"));

        // Removing write permission from Locked stops the file inside it being removed.
        ASSERT_EQ (::chmod (locked.getFullPathName().toRawUTF8(), 0555), 0);
        {
            ScopedUnprivilegedFileAccess access ({ rig.temp.get(), presets });
            // The delete reports failure in both cases.
            EXPECT_FALSE (manager.deletePreset (indexOfName (manager, c.name, c.bank)));
        }
        ::chmod (locked.getFullPathName().toRawUTF8(), 0755);

        // Nothing changed: the list, the current preset, the tags and the hidden list, here and on disk.
        const auto expectUnchanged = [&] (const PresetManager& instance)
        {
            // This check is run on the live manager and on a fresh one, so memory and disk are
            // both covered.
            const auto index = indexOfName (instance, c.name, c.bank);
            ASSERT_GE (index, 0);
            EXPECT_EQ (instance.getPresetTag (index), 2);
            EXPECT_EQ (instance.getPresetTag (indexOfName (instance, "Other", "Other")), 3);
            EXPECT_EQ (instance.hiddenKeys.size(), 1);
        };

        expectUnchanged (manager);
        EXPECT_EQ (manager.getPresetName (manager.getCurrentIndex()), c.name);
        EXPECT_TRUE (locked.getChildFile ("keep.xml").existsAsFile());
        // Byte-for-byte comparisons show the lists on disk were not rewritten.
        EXPECT_TRUE (readText (hiddenFile) == hiddenText);
        EXPECT_TRUE (readText (presets.getChildFile ("tags.xml")) == tagsText);
        // The restore of Locked's mode above lets later steps and cleanup change it again.
        rig.reopen();
        expectUnchanged (*rig.manager);
    }
}

// An entry whose file lies outside the presets folder is refused: the file stays, nothing is
// hidden and its tag stays.
TEST (PresetFolder, NeverDeletesAFileOutsideThePresetsFolder)
{
    ManagerRig rig;
    const auto outside = rig.temp / "outside/keep.xml";
    writeText (outside, presetText ("Keep"));
    auto& manager = *rig.manager;

    // insertSorted takes the entry's fields in order: name, category, bank, file and a last value.
    // Here the file lies in temp/outside.
    manager.insertSorted ({ "Keep", "User", "User", outside, {} });
    manager.setPresetTag (indexOfName (manager, "Keep", "User"), 2);
    EXPECT_FALSE (manager.deletePreset (indexOfName (manager, "Keep", "User")));

    EXPECT_TRUE (outside.existsAsFile());
    EXPECT_TRUE (manager.hiddenKeys.isEmpty());
    EXPECT_EQ (manager.getPresetTag (indexOfName (manager, "Keep", "User")), 2);
}

// Tags are written sorted by key, long entries are wrapped by the framework's writer, and the
// hidden list follows deletion order.
TEST (PresetFolder, WritesTagsAndTheHiddenListInTheDefaultTextForm)
{
    ManagerRig rig;
    auto& manager = *rig.manager;
    // This name is long enough that the writer breaks the Tag element's attributes over two lines.
    manager.insertSorted ({ "A preset with a name long enough to wrap the line", "User", "User", {}, {} });
    manager.insertSorted ({ "Other", "Test", "Pack", {}, {} });

    manager.setPresetTag (indexOfName (manager, "Other", "Pack"), 9);
    manager.setPresetTag (indexOfName (manager, "A preset with a name long enough to wrap the line", "User"), 1);
    manager.setPresetTag (0, 2);
    // Colour 0 erases the Pack/Other tag, and the next line adds it back with 5.
    manager.setPresetTag (indexOfName (manager, "Other", "Pack"), 0);
    // The file must show 5, the last colour set.
    manager.setPresetTag (indexOfName (manager, "Other", "Pack"), 5);

    EXPECT_EQ (readText (rig.presetsFolder().getChildFile ("tags.xml")),
               declaration + "<ZevraTags>" + crlf
               + "  <Tag name=\"Factory/Init\" colour=\"2\"/>" + crlf
               + "  <Tag name=\"Pack/Other\" colour=\"5\"/>" + crlf
               + "  <Tag name=\"User/A preset with a name long enough to wrap the line\"" + crlf
               + "       colour=\"1\"/>" + crlf
               + "</ZevraTags>" + crlf);

    // Pack/Other has no file, so deleting it puts it on the hidden list as well.
    manager.deletePreset (indexOfName (manager, "Other", "Pack"));
    // Index 0 is the built-in Init, which is hidden after Pack/Other.
    manager.deletePreset (0);

    EXPECT_EQ (readText (rig.presetsFolder().getChildFile ("hidden.xml")),
               declaration + "<HiddenPresets>" + crlf
               + "  <Preset key=\"Pack/Other\"/>" + crlf
               + "  <Preset key=\"Factory/Init\"/>" + crlf
               + "</HiddenPresets>" + crlf);

    // Both deletes erased their tags, so only the User tag remains, and the reopen must read back
    // the same map and list.
    const auto tags = manager.tags;
    const auto hidden = manager.hiddenKeys;
    rig.reopen();
    EXPECT_EQ (rig.manager->tags, tags);
    EXPECT_EQ (rig.manager->hiddenKeys, hidden);
    // Deletion erased Factory/Init and Pack/Other, leaving only the User tag.
    EXPECT_EQ (tags, (std::map<juce::String, int> { { "User/A preset with a name long enough to wrap the line", 1 } }));
}

// Colours are read as decimal integers from their leading digits. Values of zero or less are
// dropped, and values too large are clamped to INT_MAX.
TEST (PresetFolder, ReadsTagColoursAsDecimalNumbers)
{
    ManagerRig rig;
    writeText (rig.presetsFolder().getChildFile ("tags.xml"),
               R"(<zevratags>)"
               R"(<Tag name="A/three" colour="3x"/><Tag name="A/letters" colour="abc"/><Tag name="A/zero" colour="0"/>)"
               R"(<Tag name="A/negative" colour="-2"/><Tag name="A/nine" colour="9"/><Tag name="A/spaced" colour=" 4"/>)"
               R"(<Tag name="A/nocolour"/><Tag colour="2"/><tag name="A/twice" colour="1"/><Tag name="A/twice" colour="4"/>)"
               R"(<Other name="A/other" colour="1"/><Tag name="A/huge" colour="99999999999999"/>)"
               R"(</zevratags>)");
    rig.reopen();

    // "3x" gives 3 and " 4" gives 4. abc, 0, -2 and the entries with no colour or no name are
    // dropped. A/twice ends with 4, the huge value gives 2147483647, and the Other element is
    // ignored.
    const std::map<juce::String, int> expected {
        { "A/huge", 2147483647 }, { "A/nine", 9 }, { "A/spaced", 4 }, { "A/three", 3 }, { "A/twice", 4 },
    };
    EXPECT_EQ (rig.manager->tags, expected);
}

// Hidden keys are kept exactly as read: an empty key, a repeated key and a lowercase preset
// element all stay in the list.
TEST (PresetFolder, KeepsEmptyAndRepeatedHiddenKeys)
{
    ManagerRig rig;
    const auto hiddenFile = rig.presetsFolder().getChildFile ("hidden.xml");
    // The keyless <Preset/> is read as the key "".
    writeText (hiddenFile, R"(<HiddenPresets><Preset key="X/a"/><Preset/><Preset key="X/a"/><preset key="X/b"/></HiddenPresets>)");
    rig.reopen();

    // Nothing is removed or merged: four entries in file order.
    EXPECT_EQ (rig.manager->hiddenKeys, juce::StringArray ({ "X/a", "", "X/a", "X/b" }));

    // Deleting the built-in Init adds its key at the end and rewrites every earlier key as it was.
    rig.manager->deletePreset (0);
    EXPECT_EQ (readText (hiddenFile),
               declaration + "<HiddenPresets>" + crlf + "  <Preset key=\"X/a\"/>" + crlf + "  <Preset key=\"\"/>" + crlf
               + "  <Preset key=\"X/a\"/>" + crlf + "  <Preset key=\"X/b\"/>" + crlf + "  <Preset key=\"Factory/Init\"/>" + crlf
               + "</HiddenPresets>" + crlf);
}

// Each write merges with what is on disk, so instances sharing a folder never lose each other's
// changes.
TEST (PresetFolder, InstancesOnOneFolderKeepEachOthersTagsAndHiddenPresets)
{
    ManagerRig rig;
    writeText (rig.userFolder().getChildFile ("m.xml"), presetText ("Mine"));
    writeText (rig.userFolder().getChildFile ("t.xml"), presetText ("Theirs"));
    auto& processor = *rig.processor;
    // All three managers read the folder before any tag existed, so none of them starts with any
    // tag in memory.
    PresetManager first (processor.apvts, rig.presetsFolder());
    PresetManager second (processor.apvts, rig.presetsFolder());
    PresetManager stale (processor.apvts, rig.presetsFolder());

    // All started before any of them wrote anything.
    first.setPresetTag (indexOfName (first, "Mine", "User"), 2);
    second.setPresetTag (indexOfName (second, "Theirs", "User"), 4);

    const std::map<juce::String, int> both { { "User/Mine", 2 }, { "User/Theirs", 4 } };
    // A fresh manager reads both tags, each set by a different instance.
    EXPECT_EQ (PresetManager (processor.apvts, rig.presetsFolder()).tags, both);

    // Erasing one tag keeps the other instance's; so does the browser's direct edit of the map.
    first.setPresetTag (indexOfName (first, "Mine", "User"), 0);
    // Editing the map directly and then calling saveTags merges the same way. The expected result
    // shows Mine, erased by first, is not written back by second.
    second.tags["User/Theirs"] = 5;
    second.saveTags();
    EXPECT_EQ (PresetManager (processor.apvts, rig.presetsFolder()).tags, (std::map<juce::String, int> { { "User/Theirs", 5 } }));

    // Deleting a preset erases its tag also when this instance never saw that tag.
    ASSERT_TRUE (stale.tags.empty());
    // stale never saw Theirs's tag in memory, yet its delete removes the tag from disk.
    stale.deletePreset (indexOfName (stale, "Theirs", "User"));
    EXPECT_TRUE (PresetManager (processor.apvts, rig.presetsFolder()).tags.empty());

    // Hidden presets from both instances stay hidden.
    first.insertSorted ({ "Gone one", "Test", "Factory", {}, {} });
    second.insertSorted ({ "Gone two", "Test", "Factory", {}, {} });
    // Each instance hides a different Factory entry. The second one's writes keep the first one's
    // key.
    first.deletePreset (indexOfName (first, "Gone one", "Factory"));
    second.deletePreset (indexOfName (second, "Gone two", "Factory"));
    second.deletePreset (indexOfName (second, "Init", "Factory"));

    PresetManager third (processor.apvts, rig.presetsFolder());
    // third reads all three hidden keys in the order they were added.
    EXPECT_EQ (third.hiddenKeys, juce::StringArray ({ "Factory/Gone one", "Factory/Gone two", "Factory/Init" }));
    EXPECT_EQ (indexOfName (third, "Init", "Factory"), -1);
}

// Saving a user preset removes its key from the hidden list, whether that key was read at start or
// appeared on disk afterwards.
TEST (PresetFolder, SavingAPresetAgainTakesItOffTheHiddenList)
{
    // A user preset's key on the hidden list (an earlier version hid presets whose file had gone), read by the
    // saving instance when it started, or put there after it started.
    for (const auto hiddenBeforeStart : { true, false })
    {
        SCOPED_TRACE (hiddenBeforeStart);
        ManagerRig rig;
        auto& processor = *rig.processor;
        const auto hideShared = [&rig]
        {
            writeText (rig.presetsFolder().getChildFile ("hidden.xml"),
                       R"(<HiddenPresets><Preset key="Factory/Init"/><Preset key="User/Shared"/></HiddenPresets>)");
        };

        // hideShared runs either before saving is constructed or after, giving the two timings.
        if (hiddenBeforeStart)
            hideShared();

        PresetManager saving (processor.apvts, rig.presetsFolder());

        if (! hiddenBeforeStart)
            hideShared();

        setValue (processor, "ratio", 0.7f);
        // The save stores ratio 0.7.
        ASSERT_TRUE (saving.saveUserPreset ("Shared"));
        EXPECT_FALSE (saving.hiddenKeys.contains ("User/Shared"));
        // ratio is changed after the save so that loading the preset later must restore 0.7.
        setValue (processor, "ratio", 0.2f);

        PresetManager later (processor.apvts, rig.presetsFolder());
        // Only Shared's key is removed; the Factory/Init key is kept.
        EXPECT_EQ (later.hiddenKeys, juce::StringArray ({ "Factory/Init" }));
        const auto index = indexOfName (later, "Shared", "User");
        ASSERT_GE (index, 0);
        // The preset loads and gives its saved value.
        later.loadPreset (index);
        EXPECT_NEAR (valueOf (processor, "ratio"), 0.7f, 1.0e-6f);
    }
}

// Saving a preset that is not hidden neither creates nor rewrites the hidden list.
TEST (PresetFolder, SavingAPresetNobodyHidLeavesTheHiddenListAlone)
{
    ManagerRig rig;
    const auto hiddenFile = rig.presetsFolder().getChildFile ("hidden.xml");

    ASSERT_TRUE (rig.manager->saveUserPreset ("Fresh"));
    // No hidden.xml is created by a save.
    EXPECT_FALSE (hiddenFile.exists());

    // Not even rewritten when it lists other presets.
    const juce::String other = R"(<HiddenPresets><Preset key="User/Other"/></HiddenPresets>)";
    writeText (hiddenFile, other);
    ASSERT_TRUE (rig.manager->saveUserPreset ("Fresh"));
    // A rewrite would add the XML declaration, so unchanged text shows the file was not written.
    EXPECT_EQ (readText (hiddenFile), other);
}

// Importing a bank again removes its presets' keys from the hidden list, including a key that
// reached the disk after the start.
TEST (PresetFolder, ImportingABankAgainTakesItsPresetsOffTheHiddenList)
{
    ManagerRig rig;
    const auto source = rig.temp / "Pack";
    writeText (source.getChildFile ("a.xml"), presetText ("A"));
    writeText (source.getChildFile ("b.xml"), presetText ("B"));
    ASSERT_EQ (rig.manager->importBank (source), 2);

    // Their files went, and an earlier version hid them: A before this instance started, B after.
    const auto hidden = rig.presetsFolder().getChildFile ("hidden.xml");
    // With the files deleted, the keys on the hidden list keep A and B out of the list.
    rig.presetsFolder().getChildFile ("Pack/a.xml").deleteFile();
    rig.presetsFolder().getChildFile ("Pack/b.xml").deleteFile();
    writeText (hidden, R"(<HiddenPresets><Preset key="Factory/Init"/><Preset key="Pack/A"/></HiddenPresets>)");
    rig.reopen();
    // B's key is only on disk, because it was written after the reopen.
    writeText (hidden, R"(<HiddenPresets><Preset key="Factory/Init"/><Preset key="Pack/A"/><Preset key="Pack/B"/></HiddenPresets>)");

    // Both presets are copied and listed again.
    EXPECT_EQ (rig.manager->importBank (source), 2);
    EXPECT_GE (indexOfName (*rig.manager, "A", "Pack"), 0);
    EXPECT_GE (indexOfName (*rig.manager, "B", "Pack"), 0);

    rig.reopen();
    // The reopen shows both keys were removed from the file, not only from memory.
    EXPECT_EQ (rig.manager->hiddenKeys, juce::StringArray ({ "Factory/Init" }));
    EXPECT_GE (indexOfName (*rig.manager, "A", "Pack"), 0);
    EXPECT_GE (indexOfName (*rig.manager, "B", "Pack"), 0);
}

// A list file that cannot be read is renamed with ".unreadable" and never overwritten. A second
// set-aside file of the same kind gets "-2".
TEST (PresetFolder, AListFileThatCannotBeReadIsSetAsideNotOverwritten)
{
    const juce::String tagsText = R"(<ZevraTags><Tag name="User/Kept" colour="2"/></ZevraTags>)";
    const juce::String hiddenText = R"(<HiddenPresets><Preset key="Factory/Kept"/></HiddenPresets>)";
    // A comment longer than kMaxListFileBytes makes a file over the bound that would otherwise be
    // valid.
    const auto padding = "<!--" + juce::String::repeatedString ("x", (int) safexml::kMaxListFileBytes) + "-->";

    struct Case { const char* label; juce::String tags, hidden; bool writeOnly; };
    // writeOnly marks the case where the files are made unreadable by mode instead of by content.
    const Case cases[] {
        { "no read permission", tagsText, hiddenText, true },
        { "malformed", tagsText.dropLastCharacters (1), hiddenText.dropLastCharacters (1), false },
        { "a declaration", "<!DOCTYPE ZevraTags>" + tagsText, "<!ENTITY e \"x\">" + hiddenText, false },
        { "another root", "<HiddenPresets/>", "<ZevraTags/>", false },
        { "beyond the size bound", padding + tagsText, padding + hiddenText, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        ManagerRig rig;
        const auto presets = rig.presetsFolder();
        const auto tagsFile = presets.getChildFile ("tags.xml");
        const auto hiddenFile = presets.getChildFile ("hidden.xml");
        juce::String taggedKey;

        // The second round finds the first one's files set aside already.
        for (const auto* suffix : { "", "-2" })
        {
            // Each round writes the same unreadable lists again at the list names.
            writeText (tagsFile, c.tags);
            writeText (hiddenFile, c.hidden);

            // Mode 0200 leaves the files writable but not readable; the other cases keep 0644.
            for (const auto& file : { tagsFile, hiddenFile })
                ASSERT_EQ (::chmod (file.getFullPathName().toRawUTF8(), c.writeOnly ? 0200 : 0644), 0);

            {
                ScopedUnprivilegedFileAccess access ({ rig.temp.get(), presets });
                ASSERT_EQ (canRead (tagsFile), ! c.writeOnly);
                // The manager starts on the unreadable lists, reads both as empty, then tags and
                // deletes.
                taggedKey = tagAndDeleteOnAStartWithoutLists (rig);
            }

            for (const auto& [file, original] : { std::pair (tagsFile, c.tags), std::pair (hiddenFile, c.hidden) })
            {
                // The first round sets the files aside under ".unreadable", the second under
                // ".unreadable-2".
                const auto setAside = file.getSiblingFile (file.getFileName() + ".unreadable" + suffix);
                ::chmod (setAside.getFullPathName().toRawUTF8(), 0600);
                // The set-aside file holds the original bytes. The chmod before lets the
                // write-only case be read.
                EXPECT_TRUE (readText (setAside) == original) << setAside.getFileName();
            }

            expectTagAndDeletionKept (rig, taggedKey);
        }

        // The two rounds leave exactly six files: the two new lists and two set-aside files for
        // each.
        EXPECT_EQ (fileNamesIn (presets), juce::StringArray ({ "hidden.xml", "hidden.xml.unreadable", "hidden.xml.unreadable-2",
                                                              "tags.xml", "tags.xml.unreadable", "tags.xml.unreadable-2" }));
    }
}

// Whatever stands at a list's name is moved aside and a new list file is written, whatever kind of
// entry it is.
TEST (PresetFolder, WhatStandsAtAListsNameIsSetAsideOnEveryFileSystem)
{
    enum class Obstacle { unreadableFile, folderHoldingAFile, fifo, danglingLink };
    struct Case { const char* label; Obstacle obstacle; };
    const Case cases[] {
        { "a file that cannot be read", Obstacle::unreadableFile },
        { "a folder holding a file", Obstacle::folderHoldingAFile },
        { "a FIFO", Obstacle::fifo },
        { "a dangling link", Obstacle::danglingLink },
    };

    // Every case runs inside forEachRenameRefusal, once for each setting it provides.
    forEachRenameRefusal ([&]
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.label);
            ManagerRig rig;
            const auto presets = rig.presetsFolder();
            const juce::File lists[] { presets.getChildFile ("tags.xml"), presets.getChildFile ("hidden.xml") };

            for (const auto& list : lists)
            {
                const auto path = list.getFullPathName();

                switch (c.obstacle)
                {
                    case Obstacle::unreadableFile:
                        writeText (list, "kept");
                        // Mode 0200 leaves the file writable but not readable.
                        ASSERT_EQ (::chmod (path.toRawUTF8(), 0200), 0);
                        break;
                    // A folder holding a file cannot be removed by a plain delete, so it must be
                    // moved aside whole.
                    case Obstacle::folderHoldingAFile: writeText (list.getChildFile ("inside.txt"), "kept"); break;
                    case Obstacle::fifo:               ASSERT_EQ (::mkfifo (path.toRawUTF8(), 0644), 0); break;
                    // The link points at a missing target, so opening the name fails while the
                    // name itself is taken.
                    case Obstacle::danglingLink:       ASSERT_EQ (::symlink ("nowhere", path.toRawUTF8()), 0); break;
                }
            }

            juce::String taggedKey;

            {
                // Root reads any file: the unreadable one is met as a user meets it.
                std::optional<ScopedUnprivilegedFileAccess> access;

                // Permissions are enforced only for the unreadable file. The other obstacles are
                // unusable whatever the access.
                if (c.obstacle == Obstacle::unreadableFile)
                    access.emplace (std::initializer_list<juce::File> { rig.temp.get(), presets });

                // Starting on the obstacles, the manager reads both lists as empty, then writes
                // one tag and one hidden key.
                taggedKey = tagAndDeleteOnAStartWithoutLists (rig);
            }

            expectTagAndDeletionKept (rig, taggedKey);

            for (const auto& list : lists)
            {
                SCOPED_TRACE (list.getFileName());
                // Whatever stood at the name should now be found under this name.
                const auto setAside = list.getSiblingFile (list.getFileName() + ".unreadable");
                const auto path = setAside.getFullPathName();
                struct stat status {};
                // A regular file now stands at the list's name.
                EXPECT_TRUE (list.existsAsFile());

                // lstat examines the entry itself, so a link is seen as a link, not as its missing
                // target.
                if (::lstat (path.toRawUTF8(), &status) != 0)
                {
                    ADD_FAILURE() << "nothing set aside";
                    continue;
                }

                switch (c.obstacle)
                {
                    case Obstacle::unreadableFile:
                        // The set-aside file keeps its 0200 mode and is made readable before its
                        // text is checked.
                        ASSERT_EQ (::chmod (path.toRawUTF8(), 0600), 0);
                        EXPECT_EQ (readText (setAside), "kept");
                        break;
                    case Obstacle::folderHoldingAFile: EXPECT_EQ (readText (setAside.getChildFile ("inside.txt")), "kept"); break;
                    case Obstacle::fifo:               EXPECT_TRUE (S_ISFIFO (status.st_mode)); break;
                    case Obstacle::danglingLink:
                    {
                        char target[16] {};
                        EXPECT_TRUE (S_ISLNK (status.st_mode));
                        // readlink returns the 7 bytes of "nowhere" and adds no terminating null.
                        // The zeroed buffer of 16 supplies it.
                        EXPECT_EQ (::readlink (path.toRawUTF8(), target, sizeof (target) - 1), 7);
                        EXPECT_STREQ (target, "nowhere");
                        break;
                    }
                }
            }
        }
    });
}

// Declaration-like text inside an XML comment does not make a list unreadable. Such files are read
// and kept.
TEST (PresetFolder, DeclarationsInsideCommentsLeaveAListFileReadable)
{
    ManagerRig rig;
    const auto presets = rig.presetsFolder();
    // The comment holds ENTITY and DOCTYPE text that would make the file unreadable outside a
    // comment.
    const juce::String comment = R"(<!-- an old note: <!ENTITY x "y"> <!DOCTYPE z> -->)";
    writeText (presets.getChildFile ("tags.xml"), comment + R"(<ZevraTags><Tag name="User/Kept" colour="2"/></ZevraTags>)");
    writeText (presets.getChildFile ("hidden.xml"), comment + R"(<HiddenPresets><Preset key="Factory/Kept"/></HiddenPresets>)");
    rig.reopen();
    auto& manager = *rig.manager;

    EXPECT_EQ (manager.tags, (std::map<juce::String, int> { { "User/Kept", 2 } }));
    EXPECT_EQ (manager.hiddenKeys, juce::StringArray ({ "Factory/Kept" }));

    const auto taggedKey = manager.getPresetKey (1);
    manager.setPresetTag (1, 3);
    ASSERT_TRUE (manager.deletePreset (indexOfName (manager, "Init", "Factory")));

    PresetManager reader (rig.processor->apvts, presets);
    // The new tag and deletion are merged with the kept entries.
    EXPECT_EQ (reader.tags, (std::map<juce::String, int> { { "User/Kept", 2 }, { taggedKey, 3 } }));
    EXPECT_EQ (reader.hiddenKeys, juce::StringArray ({ "Factory/Kept", "Factory/Init" }));
    // No ".unreadable" file was made.
    EXPECT_EQ (fileNamesIn (presets), juce::StringArray ({ "hidden.xml", "tags.xml" }));
}

// Files that are malformed or too costly to read are skipped, and nothing outside the presets
// folder is read, written or removed.
TEST (PresetFolder, HostileFilesAreSkippedWithoutTouchingAnythingOutside)
{
    ManagerRig rig;
    const auto presets = rig.presetsFolder();
    const auto user = rig.userFolder();
    writeText (rig.temp / "outside/secret.dtd", "<!ENTITY secret \"stolen\">");
    writeText (rig.temp / "outside/keep.txt", "keep");

    const juce::String entity = R"(<!DOCTYPE z [<!ENTITY a "&a;&a;">]>)";
    // 200000 nested elements.
    const auto deep = juce::String::repeatedString ("<a>", 200000) + juce::String::repeatedString ("</a>", 200000);
    const juce::String nanState = R"(<PARAMETERS><PARAM id="ratio" value="nan"/><PARAM id="master" value="inf"/></PARAMETERS>)";

    // fromFirstOccurrenceOf drops the text through the first "?>", so the DOCTYPE stands at the
    // start of the document.
    writeText (user.getChildFile ("entity.xml"), entity + presetText ("&a;").fromFirstOccurrenceOf ("?>", false, false));
    writeText (user.getChildFile ("deep.xml"), presetText ("Deep", "<PARAMETERS>" + deep + "</PARAMETERS>"));
    // A name of 3 MiB makes a file larger than the preset reader takes.
    writeText (user.getChildFile ("big.xml"), presetText (juce::String::repeatedString ("x", 3 * 1024 * 1024)));
    writeText (user.getChildFile ("external.xml"),
               "<!DOCTYPE ZevraPreset SYSTEM \"../../outside/secret.dtd\"><ZevraPreset name=\"&secret;\"><State/></ZevraPreset>");
    // This name looks like a path leading out of the folder. The preset is listed under that name,
    // as the expected rows show.
    writeText (user.getChildFile ("evil.xml"), presetText ("../../outside/evil"));
    writeText (user.getChildFile ("nan.xml"), presetText ("Not a number", nanState));
    writeText (presets.getChildFile ("tags.xml"), entity + R"(<ZevraTags><Tag name="&a;" colour="1"/></ZevraTags>)");
    writeText (presets.getChildFile ("hidden.xml"), "<HiddenPresets>" + deep + "</HiddenPresets>");
    // The bank's name uses the entity, so the bank file is refused and the bank takes its folder's
    // name, Pack.
    writeText (presets.getChildFile ("Pack/bank.xml"), entity + R"(<ZevraBank name="&a;"/>)");
    writeText (presets.getChildFile ("Pack/p.xml"), presetText ("P"));
    writeText (presets.getChildFile ("loose.xml"), entity + presetText ("&a;").fromFirstOccurrenceOf ("?>", false, false));
    // A FIFO and a link to /dev/zero named .xml are skipped without blocking or reading without
    // end.
    ASSERT_EQ (::mkfifo (user.getChildFile ("fifo.xml").getFullPathName().toRawUTF8(), 0644), 0);
    // A false last argument creates the link and does not overwrite an existing file.
    ASSERT_TRUE (juce::File::createSymbolicLink (user.getChildFile ("zero.xml"), "/dev/zero", false));
    const auto outsideBefore = listTree (rig.temp / "outside");

    rig.reopen();
    auto& manager = *rig.manager;

    // Only the path-like name, the non-finite values and Pack's preset are listed. All the others
    // are skipped.
    EXPECT_EQ (fileRows (manager), std::vector<Row> ({ { "../../outside/evil", "Test", "User" },
                                                       { "Not a number", "Test", "User" },
                                                       { "P", "Test", "Pack" } }));
    EXPECT_TRUE (manager.tags.empty());
    EXPECT_TRUE (manager.hiddenKeys.isEmpty());
    // The loose file's entity makes it unreadable, so it is never taken as a preset and never
    // moved into User.
    EXPECT_TRUE (presets.getChildFile ("loose.xml").existsAsFile()); // never parsed, so never moved

    // Loading the file with non-finite values gives those parameters their defaults.
    setValue (*rig.processor, "ratio", 0.9f);
    setValue (*rig.processor, "master", -12.0f);
    manager.loadPreset (indexOfName (manager, "Not a number", "User"));
    // NaN and infinity are replaced by the parameters' default values: ratio 0.5 and master 0.
    EXPECT_NEAR (valueOf (*rig.processor, "ratio"), 0.5f, 1.0e-6f);
    EXPECT_NEAR (valueOf (*rig.processor, "master"), 0.0f, 1.0e-4f);

    // A preset named like a path is saved, tagged and deleted inside the folder.
    const auto evil = indexOfName (manager, "../../outside/evil", "User");
    manager.setPresetTag (evil, 1);
    // Saving and deleting under the path-like name must stay inside User.
    ASSERT_TRUE (manager.saveUserPreset ("../../outside/evil"));
    // The delete removes the file the preset was read from.
    ASSERT_TRUE (manager.deletePreset (indexOfName (manager, "../../outside/evil", "User")));
    EXPECT_FALSE (user.getChildFile ("evil.xml").exists());

    // The folder outside is unchanged, and nothing was created beside it.
    EXPECT_EQ (listTree (rig.temp / "outside"), outsideBefore);
    for (const auto& line : listTree (rig.temp.get()))
        EXPECT_TRUE (line.startsWith ("outside") || line.startsWith ("Presets")) << line;
}

// The framework's folder is ~/.config unless user-dirs.dirs names an XDG_CONFIG_HOME that exists.
// The presets folder always lies at a fixed path inside it.
TEST (PresetFolder, LiesInTheFrameworksApplicationDataFolderForOrdinaryHomes)
{
    const juce::String usual = "# written by xdg-user-dirs-update\n"
                               "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                               "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n"
                               "XDG_MUSIC_DIR=\"$HOME/Music\"\n";
    // This text also names a config folder of cfg.
    const juce::String namingCfg = usual + "XDG_CONFIG_HOME=\"$HOME/cfg\"\n";

    // cfgExists decides whether home/cfg is created.
    struct Case { const char* label; std::optional<juce::String> userDirs; bool cfgExists; const char* configFolder; };
    const Case cases[] {
        { "no user-dirs.dirs", std::nullopt, false, ".config" },
        { "the usual user-dirs.dirs", usual, true, ".config" },
        { "XDG_CONFIG_HOME naming a folder", namingCfg, true, "cfg" },
        { "XDG_CONFIG_HOME naming no folder", namingCfg, false, ".config" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        TempFolder home;

        if (c.userDirs.has_value())
            writeText (home / ".config/user-dirs.dirs", *c.userDirs);

        // cfg is created only for the cases that need it, and the assert fails if it cannot be
        // created.
        ASSERT_TRUE (! c.cfgExists || (home / "cfg").createDirectory());

        ScopedHome scoped (home.get().getFullPathName());
        const auto frameworkFolder = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);

        // An XDG_CONFIG_HOME naming a folder that does not exist falls back to ~/.config.
        EXPECT_EQ (frameworkFolder, home / c.configFolder);
        // The presets folder follows the framework's folder wherever it lies.
        EXPECT_EQ (defaultPresetsFolderLocation(), frameworkFolder.getChildFile ("Tolvarine/Zevra/Presets"));
    }
}

// With no usable home, the library lives in memory. Saves and imports fail, tags and hiding work
// in memory only, and nothing is written anywhere.
TEST (PresetFolder, WithoutAnApplicationDataFolderTheLibraryLivesInMemory)
{
    TempFolder home;

    {
        ScopedHome scoped (home.get().getFullPathName());
        EXPECT_EQ (defaultPresetsFolderLocation(), home / ".config/Tolvarine/Zevra/Presets");
    }

    // An empty HOME and the root folder both give no presets location.
    for (const auto* unusable : { "", "/" })
    {
        ScopedHome scoped (unusable);
        // An empty File marks the missing location.
        EXPECT_EQ (defaultPresetsFolderLocation(), juce::File()) << unusable;
    }

    auto processor = makeProcessor();
    // An empty File for the presets folder makes the manager keep everything in memory.
    PresetManager manager (processor->apvts, juce::File());
    ASSERT_TRUE (manager.isMemoryOnly());
    EXPECT_EQ (manager.getPresetName (manager.getCurrentIndex()), "Init");
    EXPECT_EQ (manager.getPresetsFolder(), juce::File());
    EXPECT_EQ (manager.getUserFolder(), juce::File());

    // There is nowhere to save, so the save fails.
    EXPECT_FALSE (manager.saveUserPreset ("Nowhere"));
    manager.setPresetTag (0, 3);
    EXPECT_EQ (manager.getPresetTag (0), 3);
    writeText (home / "Pack/p.xml", presetText ("P"));
    // The import copies nothing.
    EXPECT_EQ (manager.importBank (home / "Pack"), 0);
    // Deleting the built-in Init hides it in memory, as the check below shows.
    EXPECT_TRUE (manager.deletePreset (0));
    EXPECT_TRUE (manager.hiddenKeys.contains ("Factory/Init"));

    // None of these paths exists at the root or under the home folder, so nothing reached the
    // disk.
    for (const auto* path : { "/Tolvarine", "/tags.xml", "/hidden.xml", "/User", "/.config/Tolvarine", "/Pack" })
        EXPECT_FALSE (juce::File (path).exists()) << path;
}
