// Large documents through the real processor and preset library: those of a shape nothing here writes are
// refused without changing anything; large ones of the shapes written here, and files in UTF-16 at the
// readers' size bounds, stay readable. How long they take is measured by the HostileXml benchmark, not here;
// a reading that costs the square of a document's size would run for hours at these sizes.

#include "presets/SafeXmlReader.h"
#include "support/PresetTestSupport.h"
#include "support/Utf16FileBytes.h"

#include <gtest/gtest.h>

#include <string>

using namespace zevratest;

namespace
{
// The root element with 400,000 attributes: 2,000,013 bytes, within the reader's size bound.
juce::String parametersOfManyAttributes()
{
    return "<PARAMETERS" + juce::String::repeatedString (" a=\"\"", 400000) + "/>";
}

// A preset file in UTF-16 within a few bytes of the reader's size bound, which counts the file's bytes (its
// decoded text takes fewer). Its bulk is a comment of characters of one to four bytes in UTF-8.
std::string utf16PresetAtBound (const std::string& name, bool bigEndian)
{
    const auto head = "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n<ZevraPreset name=\"" + name + "\" category=\"Test\" version=\"1\">"
                      "<State><PARAMETERS><PARAM id=\"ratio\" value=\"0.25\"/><PARAM id=\"master\" value=\"-13\"/></PARAMETERS></State><!--";
    const std::string tail = "--></ZevraPreset>\r\n";
    const std::string unit = "Zevra \xc3\xbc \xf0\x9f\x94\x94 \xe3\x81\x82\r\n";
    const auto unitSize = utf16ByteCount (unit);
    std::string text = head;
    text.reserve (safexml::kMaxBytes);

    for (auto size = 2 + utf16ByteCount (head) + utf16ByteCount (tail); size + unitSize <= safexml::kMaxBytes; size += unitSize)
        text += unit;

    return utf16FileBytes (text + tail, bigEndian);
}

struct ListFile
{
    std::string bytes;
    int entries = 0;
};

// A list file in UTF-16 of the entries entryOf (0), entryOf (1) ... as many as the list files' size bound
// takes.
template <typename EntryOf>
ListFile utf16ListAtBound (const std::string& root, bool bigEndian, EntryOf&& entryOf)
{
    const auto head = "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n<" + root + ">\r\n";
    const auto tail = "</" + root + ">\r\n";
    auto text = head;
    text.reserve (safexml::kMaxListFileBytes / 2);
    auto size = 2 + utf16ByteCount (head) + utf16ByteCount (tail);
    int entries = 0;

    for (;; ++entries)
    {
        const auto entry = entryOf (entries);

        if (size + utf16ByteCount (entry) > safexml::kMaxListFileBytes)
            break;

        text += entry;
        size += utf16ByteCount (entry);
    }

    return { utf16FileBytes (text + tail, bigEndian), entries };
}

// Keys in byte order, as the program writes them; the first holds a character outside the basic plane.
juce::String listKey (const char* bank, int i)
{
    if (i == 0)
        return juce::String (bank) + juce::String::fromUTF8 ("/Bell \xf0\x9f\x94\x94");

    return juce::String (bank) + "/Preset " + juce::String (i).paddedLeft ('0', 6);
}

void writeBytes (const juce::File& file, const std::string& bytes)
{
    file.getParentDirectory().createDirectory();
    ASSERT_TRUE (file.replaceWithData (bytes.data(), bytes.size()));
}
} // namespace

TEST (LargeXmlDocument, AStateOfManyAttributesIsRefused)
{
    const auto text = parametersOfManyAttributes();
    ASSERT_LT ((size_t) text.getNumBytesAsUTF8(), safexml::kMaxBytes);
    juce::MemoryBlock blob;

    {
        juce::MemoryOutputStream out (blob, false);
        out.writeInt (0x21324356); // "VC2!"
        out.writeInt ((int) text.getNumBytesAsUTF8());
        out.write (text.toRawUTF8(), text.getNumBytesAsUTF8() + 1);
    }

    auto processor = makeProcessor();
    processor->uiScale = 1.1f;
    setValue (*processor, "ratio", 0.9f);
    const auto before = allValues (*processor);
    const auto current = processor->presetManager->getCurrentIndex();

    processor->setStateInformation (blob.getData(), (int) blob.getSize());
    EXPECT_EQ (allValues (*processor), before);
    EXPECT_EQ (processor->uiScale.load(), 1.1f);
    EXPECT_EQ (processor->presetManager->getCurrentIndex(), current);
    EXPECT_TRUE (processor->presetManager->isModified());
}

TEST (LargeXmlDocument, APresetFileOfManyAttributesIsNeitherListedNorApplied)
{
    ManagerRig rig;
    const auto many = presetText ("Many", parametersOfManyAttributes());
    writeText (rig.userFolder().getChildFile ("many.xml"), many);
    writeText (rig.userFolder().getChildFile ("plain.xml"), presetText ("Plain"));
    rig.reopen();
    EXPECT_EQ (indexOfName (*rig.manager, "Many", "User"), -1);
    EXPECT_GE (indexOfName (*rig.manager, "Plain", "User"), 0);

    // Listed while it was plain, then replaced on disk.
    writeText (rig.userFolder().getChildFile ("plain.xml"), many);
    setValue (*rig.processor, "ratio", 0.9f);
    const auto before = allValues (*rig.processor);

    rig.manager->loadPreset (indexOfName (*rig.manager, "Plain", "User"));
    EXPECT_EQ (allValues (*rig.processor), before);
}

TEST (LargeXmlDocument, TagsAndHiddenListsOfManyEntriesStayReadable)
{
    constexpr int count = 20000;
    ManagerRig rig;
    juce::MemoryOutputStream tags, hidden; // appending to a text copies it whole each time
    tags << "<ZevraTags>";
    hidden << "<HiddenPresets>";

    for (int i = 0; i < count; ++i)
    {
        tags << "<Tag name=\"User/Preset " << i << "\" colour=\"" << (1 + i % 5) << "\"/>";
        hidden << "<Preset key=\"Bank/Preset " << i << "\"/>";
    }

    writeText (rig.presetsFolder().getChildFile ("tags.xml"), tags.toString() + "</ZevraTags>");
    writeText (rig.presetsFolder().getChildFile ("hidden.xml"), hidden.toString() + "</HiddenPresets>");
    rig.reopen();

    ASSERT_EQ (rig.manager->tags.size(), (size_t) count);
    EXPECT_EQ (rig.manager->tags.at ("User/Preset 19999"), 5);
    ASSERT_EQ (rig.manager->hiddenKeys.size(), count);
    EXPECT_EQ (rig.manager->hiddenKeys[count - 1], "Bank/Preset 19999");
}

TEST (LargeXmlDocument, ALongNameOfEscapedCharactersIsListedAndTaggedAgain)
{
    // The writer escapes each of these characters, so the files hold 100,000 references in one value.
    const auto name = juce::String::repeatedString (juce::CharPointer_UTF8 ("\xe3\x81\x82"), 99999) + "&";
    ManagerRig rig;
    ASSERT_TRUE (rig.manager->saveUserPreset (name));
    rig.manager->setPresetTag (rig.manager->getCurrentIndex(), 4);
    rig.reopen();

    const auto index = indexOfName (*rig.manager, name, "User");
    ASSERT_GE (index, 0);
    EXPECT_EQ (rig.manager->getPresetTag (index), 4);
}

TEST (LargeXmlDocument, APresetFileInUtf16AtTheSizeBoundIsListedAndLoaded)
{
    const std::string name = "Wide \xf0\x9f\x94\x94";

    for (const auto bigEndian : { false, true })
    {
        SCOPED_TRACE (bigEndian ? "big-endian" : "little-endian");
        ManagerRig rig;
        const auto bytes = utf16PresetAtBound (name, bigEndian);
        ASSERT_LE (bytes.size(), safexml::kMaxBytes);
        ASSERT_GT (bytes.size(), safexml::kMaxBytes - 64);
        writeBytes (rig.presetsFolder().getChildFile ("Wide/wide.xml"), bytes);
        rig.reopen();

        const auto index = indexOfName (*rig.manager, juce::String::fromUTF8 (name.c_str()), "Wide");
        ASSERT_GE (index, 0);
        setValue (*rig.processor, "ratio", 0.9f);
        setValue (*rig.processor, "master", -3.0f);
        rig.manager->loadPreset (index);
        EXPECT_EQ (rig.manager->getCurrentIndex(), index);
        EXPECT_NEAR (valueOf (*rig.processor, "ratio"), 0.25f, 1.0e-4f);
        EXPECT_NEAR (valueOf (*rig.processor, "master"), -13.0f, 1.0e-4f);
    }
}

TEST (LargeXmlDocument, TagsAndHiddenListsInUtf16AtTheSizeBoundAreReadAndTaggedAgain)
{
    ManagerRig rig;
    const auto tags = utf16ListAtBound ("ZevraTags", false, [] (int i)
    {
        return "<Tag name=\"" + listKey ("User", i).toStdString() + "\" colour=\"" + std::to_string (1 + i % 5) + "\"/>\r\n";
    });
    const auto hidden = utf16ListAtBound ("HiddenPresets", true, [] (int i)
    {
        return "<Preset key=\"" + listKey ("Bank", i).toStdString() + "\"/>\r\n";
    });

    for (const auto* list : { &tags, &hidden })
    {
        ASSERT_LE (list->bytes.size(), safexml::kMaxListFileBytes);
        ASSERT_GT (list->bytes.size(), safexml::kMaxListFileBytes - 128);
    }

    writeBytes (rig.presetsFolder().getChildFile ("tags.xml"), tags.bytes);
    writeBytes (rig.presetsFolder().getChildFile ("hidden.xml"), hidden.bytes);
    // The counts, and entries at the start (one outside the basic plane), the middle and the end.
    const auto expectTheLists = [&] (const PresetManager& manager, size_t otherTags)
    {
        ASSERT_EQ (manager.tags.size(), (size_t) tags.entries + otherTags);

        for (const auto i : { 0, 1, tags.entries / 2, tags.entries - 1 })
            EXPECT_EQ (manager.tags.at (listKey ("User", i)), 1 + i % 5) << i;

        ASSERT_EQ (manager.hiddenKeys.size(), hidden.entries);

        for (const auto i : { 0, 1, hidden.entries / 2, hidden.entries - 1 })
            EXPECT_EQ (manager.hiddenKeys[i], listKey ("Bank", i));
    };

    rig.reopen();
    expectTheLists (*rig.manager, 0);

    // The tag is stored: the tags file is written again, in UTF-8, with every entry it held.
    const auto tagged = rig.manager->getCurrentIndex();
    ASSERT_GE (tagged, 0);
    const auto key = rig.manager->getPresetKey (tagged);
    rig.manager->setPresetTag (tagged, 4);
    EXPECT_TRUE (readText (rig.presetsFolder().getChildFile ("tags.xml")).startsWith ("<?xml"));

    rig.reopen();
    expectTheLists (*rig.manager, 1);
    EXPECT_EQ (rig.manager->tags.at (key), 4);
}
