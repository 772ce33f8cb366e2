// The preset library of one instance: order, stepping, loading, saving and the modified snapshot,
// each test on its own temporary presets folder.

#include "presets/FactoryBank.h"
#include "presets/PresetManager.h"
#include "presets/PresetOrder.h"
#include "presets/SafeXmlReader.h"
#include "support/GestureRecorder.h"
#include "support/ParameterTable.h"
#include "support/PresetTestSupport.h"

#include <gtest/gtest.h>

using namespace zevratest;

namespace
{
// Builds a bare entry in the given bank, "Test" in the second field and an empty file and value
// map; order and bank tests need nothing more, and these entries are never loaded with values.
PresetEntry entryNamed (const juce::String& name, const juce::String& bank = "Factory")
{
    return { name, "Test", bank, {}, {} };
}

// Copies the names in list order, so a whole sorted order can be checked with one comparison.
juce::StringArray namesOf (const PresetManager& manager)
{
    juce::StringArray names;

    for (const auto& entry : manager.presets)
        names.add (entry.name);

    return names;
}

} // namespace

// Each case compares a Factory entry with a User entry, so the expectations also show that the
// bank takes no part in the order.
TEST (PresetOrder, PutsExactInitFirstThenComparesNamesIgnoringCase)
{
    struct Case { const char* a; const char* b; bool less; };
    const Case cases[] {
        { "Init", "Aardvark", true },
        { "Aardvark", "Init", false },
        { "Init", "Init", false },
        { "init", "Aardvark", false }, // only the exact name "Init" is put first
        { "init", "Zed", true },
        { "INIT", "Init", false },
        { "bass", "Bass", false },
        { "Bass", "bass", false },
        { "alpha", "Beta", true },
        { "Beta", "alpha", false },
        { "Pad 10", "Pad 9", true },
    };

    // "Pad 10" sorting before "Pad 9" shows a plain character comparison with no numeric ordering:
    // '1' is less than '9'. "bass" and "Bass" are each not less than the other, so they count as
    // equal.
    for (const auto& c : cases)
        EXPECT_EQ (presetOrderLess (entryNamed (c.a), entryNamed (c.b, "User")), c.less) << c.a << " < " << c.b;
}

// A fresh rig lists the built-in bank with Init at index 0 as the current preset, and the snapshot
// is taken at construction, so nothing counts as modified yet.
TEST (PresetManager, StartsOnInitWithASnapshotOfEveryParameter)
{
    ManagerRig rig;
    auto& manager = *rig.manager;

    ASSERT_GE (manager.getNumPresets(), 1);
    EXPECT_EQ (manager.getCurrentIndex(), 0);
    EXPECT_EQ (manager.getPresetName (0), "Init");
    EXPECT_EQ (manager.getPresetBank (0), "Factory");
    EXPECT_EQ (manager.getPresetKey (0), "Factory/Init");
    // Init holds a value for every row of the parameter table, so loading it resets every
    // parameter, not only the ones it changes.
    EXPECT_EQ (manager.presets[0].values.size(), kParameterTable.size());
    EXPECT_EQ (manager.snapshot.size(), kParameterTable.size());
    EXPECT_FALSE (manager.isModified());
    // The user folder exists right after construction, before anything has been saved.
    EXPECT_TRUE (rig.userFolder().isDirectory());

    // Every built-in entry is complete and has no file.
    for (const auto& entry : manager.presets)
    {
        EXPECT_EQ (entry.bank, "Factory");
        EXPECT_TRUE (entry.file.getFullPathName().isEmpty());
        EXPECT_EQ (entry.values.size(), kParameterTable.size()) << entry.name;
    }
}

// Every index-taking call must treat an out-of-range index as a no-op rather than clamp it or
// fail.
TEST (PresetManager, IgnoresInvalidIndexes)
{
    ManagerRig rig;
    auto& manager = *rig.manager;
    const auto count = manager.getNumPresets();

    // An edit made first makes isModified true, so any call that wrongly loaded a preset or retook
    // the snapshot would turn it false.
    setValue (*rig.processor, "ratio", 0.9f);

    // Covers one below the range, one past the last entry, and well past the end.
    for (const auto index : { -1, count, count + 5 })
    {
        EXPECT_EQ (manager.getPresetName (index), juce::String());
        EXPECT_EQ (manager.getPresetCategory (index), juce::String());
        EXPECT_EQ (manager.getPresetBank (index), juce::String());
        EXPECT_EQ (manager.getPresetKey (index), juce::String());
        EXPECT_EQ (manager.getPresetTag (index), 0);

        manager.setCurrentIndex (index);
        manager.loadPreset (index);
        manager.removeEntry (index);
        EXPECT_FALSE (manager.deletePreset (index));

        EXPECT_EQ (manager.getCurrentIndex(), 0);
        EXPECT_EQ (manager.getNumPresets(), count);
        EXPECT_TRUE (manager.isModified()); // the snapshot was not retaken
    }
}

// Checks that insertSorted places entries by presetOrderLess and that both insertion and removal
// shift currentIndex so it keeps naming the same preset.
TEST (PresetManager, InsertSortedAndRemoveEntryKeepTheCurrentPreset)
{
    ManagerRig rig;
    auto& manager = *rig.manager;
    // With an empty list and no current preset, only the insertion order decides where each entry
    // goes.
    manager.presets.clear();
    manager.currentIndex = -1;

    for (const auto* name : { "zeta", "Alpha", "Init", "beta", "init" })
        manager.insertSorted (entryNamed (name));

    // Only the exact "Init" goes first; lowercase "init" sorts as a plain name between "beta" and
    // "zeta".
    EXPECT_EQ (namesOf (manager), juce::StringArray ({ "Init", "Alpha", "beta", "init", "zeta" }));
    EXPECT_EQ (manager.getCurrentIndex(), -1);

    // Index 2 is "beta" in the order above.
    manager.setCurrentIndex (2);
    // "Aaa" lands at index 1, behind Init, so the current index must move from 2 to 3 to stay on
    // "beta".
    manager.insertSorted (entryNamed ("Aaa")); // before the current preset
    EXPECT_EQ (manager.getPresetName (manager.getCurrentIndex()), "beta");
    manager.insertSorted (entryNamed ("zz")); // after it
    EXPECT_EQ (manager.getPresetName (manager.getCurrentIndex()), "beta");

    // Removing Init, before the current entry, moves the current index down by one.
    manager.removeEntry (0);
    EXPECT_EQ (manager.getPresetName (manager.getCurrentIndex()), "beta");
    manager.removeEntry (manager.getNumPresets() - 1);
    EXPECT_EQ (manager.getPresetName (manager.getCurrentIndex()), "beta");
    // Removing the current entry itself leaves no current preset rather than selecting a
    // neighbour.
    manager.removeEntry (manager.getCurrentIndex());
    EXPECT_EQ (manager.getCurrentIndex(), -1);
    // Init, "zz" and "beta" are gone; the four names left keep their sorted order.
    EXPECT_EQ (namesOf (manager), juce::StringArray ({ "Aaa", "Alpha", "init", "zeta" }));
}

// Each step must load the chosen entry (ratio), select it (index) and retake the snapshot (not
// modified). Stepping wraps at both ends and skips entries outside the bank filter.
TEST (PresetManager, StepsWithinTheBankFilter)
{
    ManagerRig rig;
    auto& manager = *rig.manager;
    auto& processor = *rig.processor;

    // Each entry sets its own ratio, so a load is visible in the parameters.
    const std::pair<const char*, const char*> list[] {
        { "Init", "Factory" }, { "A1", "BankA" }, { "B1", "BankB" }, { "A2", "BankA" }, { "F2", "Factory" },
    };
    // Index 0 gives 0.1 and index 4 gives 0.5, so the ratio after a step shows which entry was
    // loaded.
    const auto ratioOf = [] (int index) { return 0.1f * (float) (index + 1); };

    struct Case { int start; const char* filter; bool forward; int expected; };
    // Example: with BankA the entries are 1 and 3, so stepping forward from 3 wraps round to 1.
    // Forward from no current preset starts at index 0.
    const Case cases[] {
        { 0, "", true, 1 },
        { 4, "", true, 0 },
        { 0, "", false, 4 },
        { -1, "", true, 0 },
        { -1, "", false, 3 }, // no current preset: previous starts at count - 2
        { 0, "BankA", true, 1 },
        { 1, "BankA", true, 3 },
        { 3, "BankA", true, 1 },
        { 1, "BankA", false, 3 },
        { -1, "Factory", false, 0 }, // count - 2 down to 0: the last entry is never reached
        { 2, "BankB", true, 2 }, // the only preset of the bank is reloaded
        { 2, "BankB", false, 2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.start) + " " + c.filter + (c.forward ? " next" : " previous"));

        // Each case starts again from the same five entries and the same current index, whatever
        // the case before it did.
        manager.presets.clear();
        for (int i = 0; i < (int) std::size (list); ++i)
            manager.presets.push_back ({ list[i].first, "Test", list[i].second, {}, { { "ratio", ratioOf (i) } } });

        manager.currentIndex = c.start;
        manager.setBankFilter (c.filter);
        // Retaking the snapshot before the edit makes the state modified, so the check below
        // proves that the load took a new snapshot.
        manager.captureSnapshot();
        setValue (processor, "ratio", 0.95f); // an edit that a load discards

        c.forward ? manager.nextPreset() : manager.previousPreset();

        EXPECT_EQ (manager.getCurrentIndex(), c.expected);
        EXPECT_NEAR (valueOf (processor, "ratio"), ratioOf (c.expected), 1.0e-6f);
        EXPECT_FALSE (manager.isModified());
    }
}

// An empty filter result or an empty list must leave the index, the parameters and the modified
// state as they were.
TEST (PresetManager, SteppingToAnEmptyBankOrAnEmptyListDoesNothing)
{
    ManagerRig rig;
    auto& manager = *rig.manager;
    auto& processor = *rig.processor;

    // No entry belongs to this bank, so both directions find nothing and neither loads.
    manager.setBankFilter ("NoSuchBank");
    setValue (processor, "ratio", 0.95f);

    manager.nextPreset();
    manager.previousPreset();
    EXPECT_EQ (manager.getCurrentIndex(), 0);
    EXPECT_NEAR (valueOf (processor, "ratio"), 0.95f, 1.0e-6f);
    EXPECT_TRUE (manager.isModified());

    // The list is empty and the filter is cleared, so no entry is found even without a bank
    // restriction.
    manager.presets.clear();
    manager.currentIndex = -1;
    manager.setBankFilter ({});
    manager.nextPreset();
    manager.previousPreset();
    EXPECT_EQ (manager.getCurrentIndex(), -1);
    EXPECT_TRUE (manager.isModified());

    // A single preset without a filter is reloaded in both directions.
    manager.presets.push_back ({ "Only", "Test", "User", {}, { { "ratio", 0.4f } } });
    for (const auto forward : { true, false })
    {
        manager.currentIndex = -1;
        setValue (processor, "ratio", 0.95f);
        forward ? manager.nextPreset() : manager.previousPreset();
        EXPECT_EQ (manager.getCurrentIndex(), 0);
        EXPECT_NEAR (valueOf (processor, "ratio"), 0.4f, 1.0e-6f);
    }
}

// Checks that stepping skips an entry that fails to load and takes the next one in the same
// direction.
TEST (PresetManager, SteppingMovesOnPastPresetsThatDoNotLoad)
{
    // In bank "Steps": B is listed (its root is right) but has no state; D's file goes after the scan.
    ManagerRig rig;
    // A subfolder of the presets folder is read as a bank with the folder's name.
    const auto steps = rig.presetsFolder().getChildFile ("Steps");
    const auto ratioState = [] (const char* ratio) { return juce::String (R"(<PARAMETERS><PARAM id="ratio" value=")") + ratio + "\"/></PARAMETERS>"; };
    writeText (steps.getChildFile ("a.xml"), presetText ("A", ratioState ("0.1")));
    // B has the right root element but no State child, so it is listed but cannot be applied.
    writeText (steps.getChildFile ("b.xml"), R"(<ZevraPreset name="B"/>)");
    writeText (steps.getChildFile ("c.xml"), presetText ("C", ratioState ("0.3")));
    writeText (steps.getChildFile ("d.xml"), presetText ("D", ratioState ("0.4")));
    // Reopening rescans the folder, so the four new files are listed.
    rig.reopen();
    auto& manager = *rig.manager;
    manager.setBankFilter ("Steps");
    // D is deleted after the scan, so it stays listed until a load of it fails.
    steps.getChildFile ("d.xml").deleteFile();

    struct Step { bool forward; const char* expected; float ratio; };
    // Trace over A, B, C, D: next from A fails on B and lands on C; next from C fails on D and
    // wraps to A. Previous from A then wraps to C, because D has been dropped. Previous from C
    // fails on B and lands on A.
    const Step walk[] {
        { true, "C", 0.3f },  // past B
        { true, "A", 0.1f },  // past D, whose file went
        { false, "C", 0.3f }, // D is no longer listed
        { false, "A", 0.1f }, // past B again
    };

    manager.loadPreset (indexOfName (manager, "A", "Steps"));

    for (const auto& step : walk)
    {
        SCOPED_TRACE (juce::String (step.forward ? "next to " : "previous to ") + step.expected);
        setValue (*rig.processor, "ratio", 0.95f);
        step.forward ? manager.nextPreset() : manager.previousPreset();
        EXPECT_EQ (manager.getPresetName (manager.getCurrentIndex()), step.expected);
        EXPECT_NEAR (valueOf (*rig.processor, "ratio"), step.ratio, 1.0e-6f);
        EXPECT_FALSE (manager.isModified());
    }

    // The entry whose file went is dropped from the list. B, whose file exists but holds no state,
    // stays listed.
    EXPECT_EQ (indexOfName (manager, "D", "Steps"), -1);
    EXPECT_GE (indexOfName (manager, "B", "Steps"), 0);
}

TEST (PresetManager, LoadingABuiltInPresetRestoresEveryParameter)
{
    ManagerRig rig;
    auto& manager = *rig.manager;
    auto& processor = *rig.processor;

    // Every parameter is moved first, so a parameter the load missed would keep its moved value
    // and fail the check.
    moveEveryParameter (processor);
    setValue (processor, "ratio_lfoMult", 4.0f);
    ASSERT_TRUE (manager.isModified());

    manager.loadPreset (0);

    for (const auto& row : kParameterTable)
        EXPECT_NEAR (valueOf (processor, row.id), row.defaultValue, 1.0e-4f) << row.id;

    // Checked with exact equality as well, so the restored value carries no rounding.
    EXPECT_EQ (valueOf (processor, "ratio_lfoMult"), 2.0f);
    EXPECT_FALSE (manager.isModified());

    // Values are snapped to the parameter's interval when applied, not when stored.
    auto values = factoryDefaultValues();
    // The stored value keeps its extra digits, while the applied value is snapped: 0.3333 comes
    // back as 0.333 and -6.04 as -6.0.
    values["ratio"] = 0.3333f;
    values["master"] = -6.04f;
    manager.presets.push_back ({ "Snapped", "Test", "Factory", {}, values });
    EXPECT_EQ (manager.presets.back().values["ratio"], 0.3333f);

    manager.loadPreset (manager.getNumPresets() - 1);
    EXPECT_NEAR (valueOf (processor, "ratio"), 0.333f, 1.0e-6f);
    EXPECT_NEAR (valueOf (processor, "master"), -6.0f, 1.0e-5f);
}

// Checks that applyPresetFile either applies a whole well-formed file or changes nothing, and how
// it handles values that are not finite floats.
TEST (PresetManager, AppliesOnlyWellFormedPresetFiles)
{
    // Before each case: ratio 0.9, tone 0.2, master -12. A good file sets ratio to 0.25, resets tone
    // (its PARAM has no value) and leaves master alone (no PARAM for it).
    const juce::String good = R"(<PARAMETERS><PARAM id="ratio" value="0.25"/><PARAM id="tone"/></PARAMETERS>)";

    struct Case { const char* label; juce::String text; bool applied; float ratio; };
    // Tag names match in any letter case. A wrong root, a missing State, a State whose first child
    // is not PARAMETERS, an empty State, a truncated file, an empty file or a DOCTYPE with an
    // entity declaration all leave every parameter untouched. A nan, -inf or too-large value still
    // lets the file apply (tone is reset), but the ratio ends at 0.5 rather than the written
    // value.
    const Case cases[] {
        { "good", presetText ("G", good), true, 0.25f },
        { "tags in other letter case",
          R"(<zevrapreset><state><parameters><PARAM id="ratio" value="0.25"/><PARAM id="tone"/></parameters></state></zevrapreset>)",
          true, 0.25f },
        { "wrong root", R"(<OtherPreset><State>)" + good + "</State></OtherPreset>", false, 0.9f },
        { "no State", "<ZevraPreset>" + good + "</ZevraPreset>", false, 0.9f },
        { "State's first child is not PARAMETERS", presetText ("G", "<Other/>" + good), false, 0.9f },
        { "State without child", presetText ("G", ""), false, 0.9f },
        { "garbled", presetText ("G", good).dropLastCharacters (30), false, 0.9f },
        { "empty file", "", false, 0.9f },
        { "value nan", presetText ("G", R"(<PARAMETERS><PARAM id="ratio" value="nan"/><PARAM id="tone"/></PARAMETERS>)"), true, 0.5f },
        { "value -inf", presetText ("G", R"(<PARAMETERS><PARAM id="ratio" value="-inf"/><PARAM id="tone"/></PARAMETERS>)"), true, 0.5f },
        { "value beyond float", presetText ("G", R"(<PARAMETERS><PARAM id="ratio" value="1e300"/><PARAM id="tone"/></PARAMETERS>)"), true, 0.5f },
        { "entity declaration",
          "<!DOCTYPE z [<!ENTITY e \"0.25\">]>" + presetText ("G", R"(<PARAMETERS><PARAM id="ratio" value="&e;"/></PARAMETERS>)"),
          false, 0.9f },
    };

    ManagerRig rig;
    auto& manager = *rig.manager;
    auto& processor = *rig.processor;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        // One fixture path is rewritten for each case, so nothing from the previous case's file
        // remains.
        const auto file = rig.temp / "fixture.xml";
        writeText (file, c.text);

        // Known starting values before each case make "nothing applied" visible: ratio stays at
        // 0.9 and tone at 0.2.
        setValue (processor, "ratio", 0.9f);
        setValue (processor, "tone", 0.2f);
        setValue (processor, "master", -12.0f);

        manager.applyPresetFile (file);

        EXPECT_NEAR (valueOf (processor, "ratio"), c.ratio, 1.0e-6f);
        EXPECT_NEAR (valueOf (processor, "tone"), c.applied ? 1.0f : 0.2f, 1.0e-6f);
        // Master has no PARAM in any case, so it must stay at -12 in every case.
        EXPECT_NEAR (valueOf (processor, "master"), -12.0f, 1.0e-5f);
    }

    // A missing file changes nothing either.
    setValue (processor, "ratio", 0.9f);
    manager.applyPresetFile (rig.temp / "missing.xml");
    EXPECT_NEAR (valueOf (processor, "ratio"), 0.9f, 1.0e-6f);
}

// When a listed user preset's file is renamed, removed or broken, loading it must change nothing
// and the list must be rebuilt from what is on disk.
TEST (PresetManager, APresetThatCannotBeReadChangesNothingAndTheListShowsTheDisk)
{
    // "Mine" is saved at master -13 dB, then its file is changed outside the plug-in; master is -2 dB
    // when the user asks for "Mine" from the list as it was.
    struct Case { const char* label; juce::String renamedTo; bool broken; };
    const Case cases[] {
        { "renamed, the name inside kept", "Renamed.xml", false },
        { "removed", {}, false },
        { "broken", {}, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        ManagerRig rig;
        auto& manager = *rig.manager;
        setValue (*rig.processor, "master", -13.0f);
        ASSERT_TRUE (manager.saveUserPreset ("Mine"));
        // Keeps the saved file's path before another load changes the current preset.
        const auto file = manager.presets[(size_t) manager.getCurrentIndex()].file;
        // Moves off "Mine", so a successful load of it would show up as a change of the current
        // key.
        manager.loadPreset (indexOfName (manager, "Init", "Factory"));

        if (c.renamedTo.isNotEmpty())
            ASSERT_TRUE (file.moveFileTo (rig.userFolder().getChildFile (c.renamedTo)));
        else if (c.broken)
            writeText (file, "<ZevraPreset name=\"Mine\"><State>");
        else
            ASSERT_TRUE (file.deleteFile());

        setValue (*rig.processor, "master", -2.0f);
        // The index comes from the list built before the file was changed.
        manager.loadPreset (indexOfName (manager, "Mine", "User"));

        EXPECT_NEAR (valueOf (*rig.processor, "master"), -2.0f, 1.0e-5f);
        // The current preset is still Init, and the state is still modified because no snapshot
        // was taken.
        EXPECT_EQ (manager.getPresetKey (manager.getCurrentIndex()), "Factory/Init");
        EXPECT_TRUE (manager.isModified());

        // Read again: the renamed file is "Mine" where it now lies, and loads; the others are gone.
        const auto mine = indexOfName (manager, "Mine", "User");
        // Only the renamed file still exists and still reads as "Mine"; the removed and the broken
        // ones are no longer listed.
        ASSERT_EQ (mine >= 0, c.renamedTo.isNotEmpty());

        if (mine >= 0)
        {
            // The entry now points at the renamed file, so it loads the -13 dB that was saved.
            manager.loadPreset (mine);
            EXPECT_EQ (manager.getCurrentIndex(), mine);
            EXPECT_NEAR (valueOf (*rig.processor, "master"), -13.0f, 1.0e-5f);
            EXPECT_FALSE (manager.isModified());
        }
    }
}

// Checks that deleting a stale entry neither touches the renamed file nor hides it, and that the
// file keeps its tag across a restart.
TEST (PresetManager, DeletingAnEntryWhoseFileWentHidesNoFileCarryingItsName)
{
    ManagerRig rig;
    auto& manager = *rig.manager;
    ASSERT_TRUE (manager.saveUserPreset ("Mine"));
    // A tag set before the rename lets the check below show that it follows the preset and not the
    // old file name.
    manager.setPresetTag (indexOfName (manager, "Mine", "User"), 2);

    // Renamed outside the plug-in while its old entry is listed; the user deletes that entry.
    const auto renamed = rig.userFolder().getChildFile ("Renamed.xml");
    ASSERT_TRUE (rig.userFolder().getChildFile ("Mine.xml").moveFileTo (renamed));
    // The delete is reported as done even though the entry's old file no longer exists.
    ASSERT_TRUE (manager.deletePreset (indexOfName (manager, "Mine", "User")));

    // The renamed file is listed as itself, keeps its tag, and is hidden nowhere.
    EXPECT_TRUE (renamed.existsAsFile());

    // Run on the live manager and again after a reopen, so the result holds both in memory and
    // after a fresh scan.
    const auto expectListedAsItself = [&renamed] (const PresetManager& instance)
    {
        const auto mine = indexOfName (instance, "Mine", "User");
        ASSERT_GE (mine, 0);
        EXPECT_EQ (instance.presets[(size_t) mine].file, renamed);
        EXPECT_EQ (instance.getPresetTag (mine), 2);
        // Nothing is hidden, so the key "User/Mine" that the renamed file still carries stays
        // visible.
        EXPECT_TRUE (instance.hiddenKeys.isEmpty());
    };

    expectListedAsItself (manager);
    rig.reopen();
    expectListedAsItself (*rig.manager);
}

// Checks that saving creates a file named after the preset, selects it and takes a snapshot, and
// that saving under the same name reuses that file.
TEST (PresetManager, SavesAUserPresetAndOverwritesItUnderTheSameName)
{
    ManagerRig rig;
    auto& manager = *rig.manager;
    auto& processor = *rig.processor;

    setValue (processor, "ratio", 0.7f);
    ASSERT_TRUE (manager.saveUserPreset ("My Lead"));

    // The file name is the preset name plus ".xml" in the user folder.
    const auto file = rig.userFolder().getChildFile ("My Lead.xml");
    const auto index = indexOfName (manager, "My Lead", "User");
    ASSERT_GE (index, 0);
    EXPECT_EQ (manager.getCurrentIndex(), index);
    EXPECT_EQ (manager.getPresetCategory (index), "User");
    EXPECT_EQ (manager.presets[(size_t) index].file, file);
    EXPECT_FALSE (manager.isModified());

    // Reads the file back to check the root element and its name, category and version attributes.
    auto xml = juce::parseXML (file);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "ZevraPreset");
    EXPECT_EQ (xml->getStringAttribute ("name"), "My Lead");
    EXPECT_EQ (xml->getStringAttribute ("category"), "User");
    EXPECT_EQ (xml->getStringAttribute ("version"), "1");

    // Saving again under the same name rewrites that file and keeps one entry.
    const auto count = manager.getNumPresets();
    // A second save under the same name keeps one entry and the same current index; reloading then
    // shows that 0.3 overwrote 0.7.
    setValue (processor, "ratio", 0.3f);
    ASSERT_TRUE (manager.saveUserPreset ("My Lead"));
    EXPECT_EQ (manager.getNumPresets(), count);
    EXPECT_EQ (manager.getCurrentIndex(), index);

    setValue (processor, "ratio", 0.9f);
    manager.loadPreset (index);
    EXPECT_NEAR (valueOf (processor, "ratio"), 0.3f, 1.0e-6f);

    // A name that differs only in letter case is another preset with its own file.
    ASSERT_TRUE (manager.saveUserPreset ("my lead"));
    EXPECT_EQ (manager.getNumPresets(), count + 1);
    const auto second = manager.presets[(size_t) manager.getCurrentIndex()];
    EXPECT_EQ (second.name, "my lead");
    EXPECT_NE (second.file, file);
    EXPECT_EQ (attributeIn (file, "name"), "My Lead");
    EXPECT_EQ (attributeIn (second.file, "name"), "my lead");
}

// Checks that a save whose file name is already used by a different preset writes a numbered file
// instead.
TEST (PresetManager, SavingNeverOverwritesAFileHoldingAnotherPreset)
{
    ManagerRig rig;
    // The reopen lists the file already on disk under its own name, "Lead (old)".
    writeText (rig.userFolder().getChildFile ("Lead.xml"), presetText ("Lead (old)"));
    rig.reopen();
    auto& manager = *rig.manager;

    ASSERT_TRUE (manager.saveUserPreset ("Lead"));

    EXPECT_EQ (attributeIn (rig.userFolder().getChildFile ("Lead.xml"), "name"), "Lead (old)");
    // The new preset goes to "Lead_1.xml", and the old file keeps its contents and its entry.
    EXPECT_EQ (manager.presets[(size_t) manager.getCurrentIndex()].file, rig.userFolder().getChildFile ("Lead_1.xml"));
    EXPECT_GE (indexOfName (manager, "Lead (old)", "User"), 0);
}

// Checks that any typed name is kept whole as the preset name, while the file it gets always lies
// in the user folder with a bounded, ".xml" file name.
TEST (PresetManager, TypedNamesNeverLeaveTheUserFolder)
{
    ManagerRig rig;
    auto& manager = *rig.manager;
    // A sibling folder whose listing is recorded shows whether any save wrote outside the presets
    // folder.
    writeText (rig.temp / "outside/keep.txt", "keep");
    const auto outsideBefore = listTree (rig.temp / "outside");

    // Covers path traversal, absolute paths, separators of both kinds, a drive colon, reserved
    // device names, "bank", an empty and a dots-only name, characters many file systems refuse,
    // and names far beyond 255 bytes in ASCII and in two-byte UTF-8.
    const juce::String names[] {
        "../escape", "../../escape", "/tmp/absolute", "a/b", "a\\b", "a:b", "con", "LPT1.txt", "bank", "Bank",
        " . ", "..", "", "tab\there", "quote\"<>|?*", juce::String::repeatedString ("x", 300),
        juce::String::repeatedString (juce::String::fromUTF8 ("\xc3\xa9"), 300),
        juce::String::repeatedString (" .", 100000) + juce::String::repeatedString ("Huge ", 200000),
    };

    for (const auto& name : names)
    {
        SCOPED_TRACE (name.quoted());
        ASSERT_TRUE (manager.saveUserPreset (name));

        const auto& entry = manager.presets[(size_t) manager.getCurrentIndex()];
        // The entry name and its key keep the typed text exactly, even when the file name had to
        // be changed.
        EXPECT_EQ (entry.name, name);
        EXPECT_EQ (entry.bank, "User");
        EXPECT_EQ (manager.getPresetKey (manager.getCurrentIndex()), "User/" + name);
        EXPECT_EQ (entry.file.getParentDirectory(), rig.userFolder());
        EXPECT_NE (entry.file.getFileName(), "bank.xml");
        // The file name is kept within 255 bytes of UTF-8, however long the preset name is.
        EXPECT_LE (entry.file.getFileName().getNumBytesAsUTF8(), (size_t) 255);
        EXPECT_TRUE (entry.file.getFileName().endsWith (".xml"));

        const auto xml = juce::parseXML (entry.file);
        ASSERT_NE (xml, nullptr);
        // The full name survives in the file's name attribute, so a reload shows it unchanged.
        EXPECT_EQ (xml->getStringAttribute ("name"), name);
    }

    // Every name is its own preset: the names that map to the same file name got numbered files.
    EXPECT_EQ (rig.userFolder().findChildFiles (juce::File::findFiles, false, "*.xml").size(), (int) std::size (names));
    EXPECT_EQ (listTree (rig.temp / "outside"), outsideBefore);

    // Only "outside" and the presets folder exist at the top level, so no save created anything
    // beside them.
    const auto topLevel = listTree (rig.temp.get());
    for (const auto& line : topLevel)
        EXPECT_TRUE (line.startsWith ("outside") || line.startsWith ("Presets")) << line;
}

// Checks that a save the disk refuses leaves the list, the selection and the modified state as
// they were.
TEST (PresetManager, AFailedSaveChangesNothing)
{
    ManagerRig rig;
    auto& manager = *rig.manager;

    // "User" is a file, so no preset can be written into it.
    rig.userFolder().deleteRecursively();
    writeText (rig.userFolder(), "not a folder");

    setValue (*rig.processor, "ratio", 0.9f);
    const auto count = manager.getNumPresets();

    EXPECT_FALSE (manager.saveUserPreset ("Lost"));
    EXPECT_EQ (manager.getNumPresets(), count);
    EXPECT_EQ (manager.getCurrentIndex(), 0);
    EXPECT_TRUE (manager.isModified());
    EXPECT_EQ (indexOfName (manager, "Lost", "User"), -1);
}

TEST (PresetManager, APresetTooLargeToBeReadBackIsNotSaved)
{
    ManagerRig rig;
    auto& manager = *rig.manager;
    setValue (*rig.processor, "ratio", 0.9f);
    const auto count = manager.getNumPresets();

    // Its file would pass the reader's bound, so it would vanish at the next start.
    EXPECT_FALSE (manager.saveUserPreset (juce::String::repeatedString ("x", (int) safexml::kMaxBytes)));
    EXPECT_EQ (manager.getNumPresets(), count);
    EXPECT_EQ (manager.getCurrentIndex(), 0);
    EXPECT_TRUE (manager.isModified());
    EXPECT_TRUE (listTree (rig.userFolder()).isEmpty());

    // Just inside the bound it is saved and listed again after a restart.
    const auto longest = juce::String::repeatedString ("y", (int) safexml::kMaxBytes - 16 * 1024);
    ASSERT_TRUE (manager.saveUserPreset (longest));
    rig.reopen();
    EXPECT_GE (indexOfName (*rig.manager, longest, "User"), 0);
}

// Checks that a difference of up to 0.0001 from the snapshot, either way, is not a change, while
// 0.00011 is.
TEST (PresetManager, IsModifiedOnlyBeyondTheThreshold)
{
    ManagerRig rig;
    auto& manager = *rig.manager;
    ASSERT_EQ (valueOf (*rig.processor, "feedback"), 0.0f);

    struct Case { const char* id; float snapshotValue; bool modified; };
    const Case cases[] {
        { "feedback", 0.0f, false },
        { "feedback", 0.0001f, false },
        { "feedback", -0.0001f, false },
        { "feedback", 0.00011f, true },
        { "lfoShape", 1.0f, true }, // any step of a choice counts
        { "noSuchId", 100.0f, false }, // IDs the tree does not know are ignored
    };

    for (const auto& c : cases)
    {
        // The snapshot is retaken in each case, so only the one overwritten ID differs from the
        // live state.
        manager.captureSnapshot();
        manager.snapshot[c.id] = c.snapshotValue;
        EXPECT_EQ (manager.isModified(), c.modified) << c.id << " " << c.snapshotValue;
    }

    // With an empty snapshot nothing counts as modified, even after an edit.
    manager.snapshot.clear();
    setValue (*rig.processor, "ratio", 0.9f);
    EXPECT_FALSE (manager.isModified());
}

// Factory and User are listed first even while User has no entries. Other banks follow, sorted
// ignoring case, with each name listed once.
TEST (PresetManager, ListsFactoryAndUserThenTheOtherBanksIgnoringCase)
{
    ManagerRig rig;
    auto& manager = *rig.manager;

    EXPECT_EQ (manager.getBankNames(), juce::StringArray ({ "Factory", "User" }));

    for (const auto* bank : { "beta", "User", "Alpha", "beta", "Factory" })
        manager.insertSorted (entryNamed ("x", bank));

    EXPECT_EQ (manager.getBankNames(), juce::StringArray ({ "Factory", "User", "Alpha", "beta" }));
}

TEST (PresetManager, BuildingTheBankReplacesWhatTheListHeld)
{
    ManagerRig rig;
    auto& manager = *rig.manager;
    // A user entry added first shows that the rebuild clears the list rather than appending to it.
    manager.insertSorted (entryNamed ("Mine", "User"));

    manager.buildFactoryPresets();

    const auto& rows = factoryPresetRows();
    ASSERT_EQ (manager.presets.size(), rows.size());

    for (size_t i = 0; i < rows.size(); ++i)
    {
        EXPECT_EQ (manager.presets[i].name, rows[i].name);
        EXPECT_EQ (manager.presets[i].category, rows[i].category);
        EXPECT_EQ (manager.presets[i].bank, "Factory");

        // Each row's expected values are the factory defaults with that row's overrides laid on
        // top, compared exactly.
        auto expected = factoryDefaultValues();
        for (const auto& [id, value] : rows[i].overrides)
            expected[id] = value;
        EXPECT_EQ (manager.presets[i].values, expected);
    }
}

// Checks that a load, whether from a file or from a built-in preset, gives each parameter exactly
// one balanced host gesture.
TEST (PresetManager, LoadingAPresetIsOneHostGestureOnEveryParameter)
{
    ManagerRig rig;
    auto& manager = *rig.manager;
    auto& processor = *rig.processor;

    // Saving with every parameter moved, then loading Init, makes the later load of "Moved" change
    // every value.
    moveEveryParameter (processor);
    ASSERT_TRUE (manager.saveUserPreset ("Moved"));
    const auto moved = manager.getCurrentIndex();
    manager.loadPreset (0);

    // A built-in preset (parameter by parameter) and a preset file (the whole tree replaced).
    for (const auto index : { moved, 0 })
    {
        // A new recorder for each load, so the counts belong to that load only.
        GestureRecorder recorder (processor);
        manager.loadPreset (index);

        EXPECT_TRUE (recorder.isBalanced()) << manager.getPresetName (index) << ": " << recorder.problems();
        EXPECT_GT (recorder.writes(), 10) << manager.getPresetName (index);
        // One gesture per parameter: the whole load is not one gesture, and no parameter gets more
        // than one.
        EXPECT_EQ (recorder.gestures(), processor.getParameters().size()) << manager.getPresetName (index);
    }
}
