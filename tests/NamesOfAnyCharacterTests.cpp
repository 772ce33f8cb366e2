// Names and values read from preset files of any encoding come back from everything the program writes:
// the host's state, "tags.xml" and a user preset saved under the name the window offers.

#include "support/PresetTestSupport.h"
#include "support/ScopedHome.h"

#include <gtest/gtest.h>

#include <string>

using namespace zevratest;

namespace
{
// Writes the FF FE byte-order mark, then each 16-bit unit with its low byte first. Unpaired
// surrogate units are written as they are, so they reach the file unchanged.
std::string utf16LittleEndianWithMark (const std::u16string& text)
{
    std::string bytes ("\xff\xfe");

    for (const auto unit : text)
    {
        bytes += (char) (unit & 0xff);
        bytes += (char) (unit >> 8);
    }

    return bytes;
}

// The name and attributes are pasted in unescaped, so the test's byte sequences reach the file
// exactly. ratio = 0.25 is the value checked after loading.
std::string utf8Preset (const std::string& name, const std::string& parametersAttributes = {})
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ZevraPreset name=\"" + name + "\" category=\"Odd\"><State><PARAMETERS"
           + parametersAttributes + "><PARAM id=\"ratio\" value=\"0.25\"/></PARAMETERS></State></ZevraPreset>";
}

std::u16string utf16Preset (const std::u16string& name, const std::u16string& parametersAttributes = {})
{
    return u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<ZevraPreset name=\"" + name + u"\" category=\"Odd\"><State><PARAMETERS"
           + parametersAttributes + u"><PARAM id=\"ratio\" value=\"0.25\"/></PARAMETERS></State></ZevraPreset>";
}

// replaceWithData writes the bytes as given, with no conversion of the text's encoding.
void writeBytes (const juce::File& file, const std::string& bytes)
{
    file.getParentDirectory().createDirectory();
    ASSERT_TRUE (file.replaceWithData (bytes.data(), bytes.size()));
}

// The preset is found by its file because its listed name may differ from the file name; -1 if it
// is not listed.
int indexOfFile (const PresetManager& manager, const juce::File& file)
{
    for (int i = 0; i < manager.getNumPresets(); ++i)
        if (manager.presets[(size_t) i].file == file)
            return i;

    return -1;
}
} // namespace

TEST (NamesOfAnyCharacter, ComeBackFromTheStateTheTagsAndASavedPreset)
{
    struct Case { const char* label; std::string fileBytes; const wchar_t* expectedName; };
    const Case cases[] {
        { "UTF-16, a character outside the basic plane", utf16LittleEndianWithMark (utf16Preset (u"Pad \U0001F600")), L"Pad \U0001F600" },
        { "UTF-16, half a surrogate pair", utf16LittleEndianWithMark (utf16Preset (u"Pad \xd83d!")), L"Pad \uFFFD!" },
        { "UTF-16, half a pair in the parameter tree", utf16LittleEndianWithMark (utf16Preset (u"Tree", u" odd=\"\xde00\"")), L"Tree" },
        { "UTF-8, an encoded surrogate", utf8Preset ("Pad \xed\xa0\x80"), L"Pad \uFFFD\uFFFD\uFFFD" },
        { "UTF-8, an encoded surrogate in the parameter tree", utf8Preset ("Tree", " odd=\"\xed\xa0\x80\""), L"Tree" },
        { "UTF-8, a control character", utf8Preset ("Pad \x01"), L"Pad \x01" },
        { "UTF-8, a noncharacter", utf8Preset ("Pad \xef\xbf\xbf"), L"Pad \uFFFF" },
        { "UTF-8, an overlong form", utf8Preset ("Pad \xc0\xaf"), L"Pad \uFFFD\uFFFD" },
        // A text that is no UTF-8 at all is read as single-byte text, as hand-written Latin-1 files always were.
        { "a lone continuation byte", utf8Preset ("Pad \x80"), L"Pad \u20AC" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        TempFolder home;
        const ScopedHome scopedHome (home.get().getFullPathName());
        const auto presets = home / ".config/Tolvarine/Zevra/Presets";
        const auto oddFile = presets.getChildFile ("Odd/odd.xml");
        writeBytes (oddFile, c.fileBytes);
        // A second preset in the same category, so the tags of two keys are written and read
        // together.
        writeText (presets.getChildFile ("Odd/plain.xml"), presetText ("Plain"));

        auto source = makeProcessor();
        auto& manager = *source->presetManager;
        const auto odd = indexOfFile (manager, oddFile);
        ASSERT_GE (odd, 0);
        const juce::String expectedName (c.expectedName);
        EXPECT_EQ (manager.getPresetName (odd), expectedName);

        // The preset current, the sound changed: the host's state restores both.
        manager.loadPreset (odd);
        ASSERT_EQ (manager.getCurrentIndex(), odd);
        EXPECT_NEAR (valueOf (*source, "ratio"), 0.25f, 1.0e-6f);
        // master is changed after loading, so the state must carry both the preset's key and an
        // edited value.
        setValue (*source, "master", -13.0f);

        juce::MemoryBlock state;
        source->getStateInformation (state);
        auto target = makeProcessor();
        target->setStateInformation (state.getData(), (int) state.getSize());
        EXPECT_NEAR (valueOf (*target, "master"), -13.0f, 1.0e-4f);
        // The key is the category, a slash and the listed name, so a replaced character must
        // survive the state unchanged.
        EXPECT_EQ (target->presetManager->getPresetKey (target->presetManager->getCurrentIndex()), "Odd/" + expectedName);

        // Its tag and another preset's are read back by the next instance.
        manager.setPresetTag (odd, 3);
        manager.setPresetTag (indexOfName (manager, "Plain", "Odd"), 2);
        {
            // A new manager on the same tree reads tags.xml afresh, proving that the tags were
            // written to disk.
            PresetManager later (source->apvts, presets);
            EXPECT_EQ (later.getPresetTag (indexOfFile (later, oddFile)), 3);
            EXPECT_EQ (later.getPresetTag (indexOfName (later, "Plain", "Odd")), 2);
        }

        // Saved under the name the window offers, it is listed again with that name.
        ASSERT_TRUE (manager.saveUserPreset (manager.getPresetName (manager.getCurrentIndex())));
        PresetManager later (source->apvts, presets);
        const auto saved = indexOfName (later, expectedName, "User");
        ASSERT_GE (saved, 0);
        later.loadPreset (saved);
        EXPECT_EQ (later.getCurrentIndex(), saved);
        EXPECT_NEAR (valueOf (*source, "master"), -13.0f, 1.0e-4f);
    }
}

TEST (NamesOfAnyCharacter, StatesAndListsWrittenWithHalfCharactersAreRead)
{
    // What the writer made of half characters before: each half a reference of its own.
    ManagerRig rig;
    // Each surrogate half is written as a reference of its own. As the expected map shows, the two
    // in the first tag come back as one character and the lone one as U+FFFD.
    writeText (rig.presetsFolder().getChildFile ("tags.xml"),
               R"(<ZevraTags><Tag name="Odd/Pad &#55357;&#56832;" colour="2"/><Tag name="Odd/Half &#55357;" colour="3"/>)"
               R"(<Tag name="User/Kept" colour="4"/></ZevraTags>)");
    rig.reopen();
    EXPECT_EQ (rig.manager->tags, (std::map<juce::String, int> { { juce::String (L"Odd/Pad \U0001F600"), 2 },
                                                                 { juce::String (L"Odd/Half \uFFFD"), 3 },
                                                                 { "User/Kept", 4 } }));

    auto processor = makeProcessor();
    // The key holds half-character references and an extra attribute holds a lone half; the state
    // must still load and set master.
    const juce::String state = R"(<PARAMETERS currentPreset="0" currentPresetKey="Odd/Pad &#55357;&#56832;" odd="&#56832;">)"
                               R"(<PARAM id="master" value="-13"/></PARAMETERS>)";
    juce::MemoryBlock blob;
    juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (state), blob);
    processor->setStateInformation (blob.getData(), (int) blob.getSize());
    EXPECT_NEAR (valueOf (*processor, "master"), -13.0f, 1.0e-4f);
}
