// Large documents through the real processor and preset library: those of a shape nothing here writes are
// refused without a stall and without changing anything; large ones of the shapes written here stay readable.
// The time bounds are generous: only a reading that costs the square of a document's size misses them, and
// by orders of magnitude.

#include "presets/SafeXmlReader.h"
#include "support/PresetTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace zevratest;

namespace
{
constexpr double kGenerousSeconds = 10.0;

// The root element with 400,000 attributes: 2,000,013 bytes, within the reader's size bound.
juce::String parametersOfManyAttributes()
{
    return "<PARAMETERS" + juce::String::repeatedString (" a=\"\"", 400000) + "/>";
}

template <typename Action>
double secondsTakenBy (Action&& action)
{
    const auto start = std::chrono::steady_clock::now();
    action();
    return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
}
} // namespace

TEST (LargeXmlDocument, AStateOfManyAttributesIsRefusedInTime)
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

    EXPECT_LT (secondsTakenBy ([&] { processor->setStateInformation (blob.getData(), (int) blob.getSize()); }), kGenerousSeconds);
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

    EXPECT_LT (secondsTakenBy ([&] { rig.manager->loadPreset (indexOfName (*rig.manager, "Plain", "User")); }), kGenerousSeconds);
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
