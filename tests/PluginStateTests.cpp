// The state blob the host keeps in its project: its bytes, round trips between instances, and blobs
// that must be refused without changing anything.

#include "presets/SafeXmlReader.h"
#include "support/ParameterTable.h"
#include "support/PresetTestSupport.h"
#include "support/ScopedHome.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

using namespace zevratest;

namespace
{
constexpr int kStateMagic = 0x21324356; // "VC2!"

// Writes the four magic bytes, the length field exactly as the caller gives it, the UTF-8 text and
// one zero byte after it. Because the length is passed in separately, a test can build a header
// that disagrees with the text. For example, 0xffffffffu becomes -1 when cast to int.
juce::MemoryBlock blobWithLength (const juce::String& text, juce::uint32 length)
{
    juce::MemoryBlock blob;
    juce::MemoryOutputStream out (blob, false);
    out.writeInt (kStateMagic);
    out.writeInt ((int) length);
    out.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
    out.writeByte (0);
    return blob;
}

// The length counts the text's UTF-8 bytes but not the closing zero. For "<a/>" the length is 4
// and the blob is 4 + 4 + 4 + 1 = 13 bytes, which is why the blob tests subtract 9 from the size.
juce::MemoryBlock blobOf (const juce::String& text)
{
    return blobWithLength (text, (juce::uint32) text.getNumBytesAsUTF8());
}

// Any bytes as the text, wrapped without the closing zero byte.
juce::MemoryBlock blobOfBytes (const std::string& text)
{
    // The blob is built by hand so that the text can hold any bytes, including a character cut
    // partway through.
    juce::MemoryBlock blob;
    // Copies the two ints as they are stored in memory, so the header matches what writeInt
    // produces only on a little-endian host.
    blob.append (&kStateMagic, 4);
    const auto length = (juce::uint32) text.size();
    blob.append (&length, 4);
    // No zero byte follows the text, so the blob ends right at the text's last byte. For example,
    // "<!--" plus one lead byte gives 4 + 4 + 5 = 13 bytes.
    blob.append (text.data(), text.size());
    return blob;
}

juce::String hexOf (const std::string& bytes)
{
    // Turns raw bytes into hex for trace labels, since the bytes may not be valid UTF-8.
    return juce::String::toHexString (bytes.data(), (int) bytes.size());
}

// Used after restoring damaged blobs, where exact values can't be predicted. It checks only that
// every parameter value and the scale are finite numbers.
void expectAllFinite (ZevraAudioProcessor& processor)
{
    for (const auto& [id, value] : allValues (processor))
        EXPECT_TRUE (std::isfinite (value)) << id;

    EXPECT_TRUE (std::isfinite (processor.uiScale.load()));
}

// Collects the processor's own saved state in a fresh block, just as a host would store it.
juce::MemoryBlock stateOf (ZevraAudioProcessor& processor)
{
    juce::MemoryBlock blob;
    processor.getStateInformation (blob);
    return blob;
}

// Feeds a blob back the way a host hands it over, as a pointer and an int size.
void restore (ZevraAudioProcessor& processor, const juce::MemoryBlock& blob)
{
    processor.setStateInformation (blob.getData(), (int) blob.getSize());
}

// Reads the blob through the framework's binary-XML reader, which expects the same
// magic-and-length header. The result is null when that reader can't parse the blob.
std::unique_ptr<juce::XmlElement> xmlOf (const juce::MemoryBlock& blob)
{
    return juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize());
}

// Compares the sizes first so that a missing id fails plainly. The tolerance scales with the
// value: 1e-5 for values up to 1, and 0.2 for a value of 20000.
void expectSameValues (const std::map<juce::String, float>& actual, const std::map<juce::String, float>& expected)
{
    ASSERT_EQ (actual.size(), expected.size());

    for (const auto& [id, value] : expected)
        EXPECT_NEAR (actual.at (id), value, 1.0e-5f * juce::jmax (1.0f, std::abs (value))) << id;
}

// A few extra presets so that indexes other than "Init" can be restored.
void addPresets (ZevraAudioProcessor& processor, int count)
{
    // Adds presets to the User bank in sorted order. Two processors given the same count list the
    // same presets at the same indexes.
    for (int i = 0; i < count; ++i)
        processor.presetManager->insertSorted ({ "Extra " + juce::String (i), "Test", "User", {}, {} });
}
} // namespace

// The blob must be an 8-byte header, the XML text, and one closing zero byte.
TEST (PluginState, BlobIsTheBinaryXmlFormOnOneLine)
{
    auto processor = makeProcessor();
    const auto blob = stateOf (*processor);
    const auto* bytes = static_cast<const char*> (blob.getData());

    // At least one byte of text must sit between the header and the zero.
    ASSERT_GT (blob.getSize(), 9u);
    EXPECT_EQ (juce::String (bytes, 4), "VC2!");
    // The length field must equal the total size minus the 8 header bytes and the trailing zero.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), (juce::uint32) blob.getSize() - 9);
    EXPECT_EQ (bytes[blob.getSize() - 1], 0);

    // Reads only the bytes between the header and the trailing zero.
    const auto text = juce::String::fromUTF8 (bytes + 8, (int) blob.getSize() - 9);
    // The declaration and the root are separated by a space rather than a line break, and no line
    // break appears anywhere in the text.
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <PARAMETERS ")) << text;
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));

    const auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    // A default of -2 tells a missing attribute apart from the expected 0.
    EXPECT_EQ (xml->getIntAttribute ("currentPreset", -2), 0);
    EXPECT_EQ (xml->getDoubleAttribute ("uiScale"), 1.0);
    // There is one child element per entry in the parameter table.
    ASSERT_EQ (xml->getNumChildElements(), (int) kParameterTable.size());
    EXPECT_EQ (xml->getChildElement (0)->getTagName(), "PARAM");
}

// Each scale is restored into a new target carrying the same extra presets, so index 2 names the
// same preset in both processors.
TEST (PluginState, RoundTripsEveryParameterThePresetAndTheScale)
{
    auto source = makeProcessor();
    moveEveryParameter (*source);
    addPresets (*source, 3);
    source->presetManager->setCurrentIndex (2);

    for (const auto scale : { 1.25f, 3.0f, 0.5f })
    {
        source->uiScale = scale;
        const auto blob = stateOf (*source);

        auto target = makeProcessor();
        addPresets (*target, 3);
        restore (*target, blob);

        expectSameValues (allValues (*target), allValues (*source));
        EXPECT_EQ (target->uiScale.load(), scale); // stored as given; the window clamps when it opens
        EXPECT_EQ (target->presetManager->getCurrentIndex(), 2);
        // A restore retakes the preset manager's snapshot, so the restored values don't count as
        // unsaved edits.
        EXPECT_FALSE (target->presetManager->isModified());
    }

    // Between two fresh instances nothing moves.
    auto fresh = makeProcessor();
    // A moved instance that is given a fresh instance's state returns to every default, scale 1
    // and preset 0.
    auto other = makeProcessor();
    moveEveryParameter (*other);
    restore (*other, stateOf (*fresh));
    expectSameValues (allValues (*other), allValues (*fresh));
    EXPECT_EQ (other->uiScale.load(), 1.0f);
    EXPECT_EQ (other->presetManager->getCurrentIndex(), 0);
}

// Each case starts from index 1, scale 1.2 and ratio 0.9, so the table shows which values the
// restore changed and which it kept. A missing uiScale gives 1 rather than keeping 1.2, while a
// missing currentPreset keeps 1.
TEST (PluginState, ReadsMissingAndBrokenRootValues)
{
    struct Case { const char* attributes; float scale; int index; };
    const Case cases[] {
        { "", 1.0f, 1 }, // missing: scale 1, current preset kept
        { R"(uiScale="1.1" currentPreset="3")", 1.1f, 3 },
        { R"(uiScale="nan" currentPreset="2")", 1.0f, 2 },
        { R"(uiScale="inf")", 1.0f, 1 },
        { R"(uiScale="-inf")", 1.0f, 1 },
        { R"(uiScale="1e300")", 1.0f, 1 }, // finite, but no float
        { R"(uiScale="abc" currentPreset="abc")", 0.0f, 0 }, // text that is no number reads as 0
        { R"(currentPreset="9999")", 1.0f, -1 }, // outside the list: no current preset
        { R"(currentPreset="-1")", 1.0f, -1 },
        { R"(currentPreset="99999999999999999999")", 1.0f, -1 },
        { R"(currentPreset=" +2x")", 1.0f, 2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.attributes);
        auto processor = makeProcessor();
        addPresets (*processor, 3);
        processor->presetManager->setCurrentIndex (1);
        processor->uiScale = 1.2f;
        setValue (*processor, "ratio", 0.9f);

        // The blob has no XML declaration. The ratio child is present in every case, to show that
        // bad root attributes don't stop the parameters from being read.
        restore (*processor, blobOf (juce::String ("<PARAMETERS ") + c.attributes + R"(><PARAM id="ratio" value="0.25"/></PARAMETERS>)"));

        EXPECT_EQ (processor->uiScale.load(), c.scale);
        EXPECT_EQ (processor->presetManager->getCurrentIndex(), c.index);
        EXPECT_NEAR (valueOf (*processor, "ratio"), 0.25f, 1.0e-6f);
        EXPECT_FALSE (processor->presetManager->isModified()); // the snapshot is always retaken
    }
}

TEST (PluginState, ARestoreNamesThePresetItsStateWasSavedWithOrNone)
{
    // The state is saved on "Extra 1" (or on no preset); the instance it comes back to may list other
    // presets by then, and has its own current preset, "Init", before the restore. Older versions wrote
    // the index alone; "@name" there stands for the target's index of that preset.
    struct Case
    {
        const char* label;
        juce::StringArray targetExtras;
        juce::String root; // empty: the state as saved; "none": saved on no preset; else the root's attributes
        juce::String expectedKey; // empty: no current preset
    };
    const Case cases[] {
        { "same list", { "Extra 0", "Extra 1", "Extra 2" }, {}, "User/Extra 1" },
        { "a preset sorting before it was added", { "Aardvark", "Extra 0", "Extra 1", "Extra 2" }, {}, "User/Extra 1" },
        { "it was deleted", { "Extra 0", "Extra 2" }, {}, {} },
        { "saved on no preset", { "Extra 0", "Extra 1", "Extra 2" }, "none", {} },
        { "no key, index inside the list", { "Aardvark", "Extra 0" }, R"(currentPreset="@Extra 0")", "User/Extra 0" },
        { "no key, index outside the list", { "Extra 0" }, R"(currentPreset="9999")", {} },
        { "no key, index -1", { "Extra 0" }, R"(currentPreset="-1")", {} },
        { "a key and no index", { "Aardvark", "Extra 1" }, R"(currentPresetKey="User/Extra 1")", "User/Extra 1" },
        { "a key no longer listed", { "Extra 0" }, R"(currentPreset="@Extra 0" currentPresetKey="User/Gone")", {} },
        { "neither: the current preset stays", { "Extra 0" }, R"(uiScale="1")", "Factory/Init" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        auto source = makeProcessor();
        addPresets (*source, 3);
        moveEveryParameter (*source);
        source->presetManager->setCurrentIndex (indexOfName (*source->presetManager, "Extra 1", "User"));

        // Setting currentIndex to -1 directly makes the source save its state on no preset.
        if (c.root == "none")
            source->presetManager->currentIndex = -1;

        auto target = makeProcessor();

        // The target's presets are inserted sorted, so a name like "Aardvark" shifts the indexes
        // of later presets away from the source's.
        for (const auto& name : c.targetExtras)
            target->presetManager->insertSorted ({ name, "Test", "User", {}, {} });

        auto root = c.root;

        // Replaces each "@name" with the target's own index for that preset. For example, with
        // "Aardvark" and "Extra 0" listed, "@Extra 0" becomes the index after Aardvark's.
        for (const auto& name : c.targetExtras)
            root = root.replace ("@" + name, juce::String (indexOfName (*target->presetManager, name, "User")));

        // An empty root or "none" restores the source's real saved state. Any other root is a
        // hand-built blob that carries only the attributes of that case.
        const auto blob = c.root.isEmpty() || c.root == "none"
                              ? stateOf (*source)
                              : blobOf ("<PARAMETERS " + root + R"(><PARAM id="ratio" value="0.25"/></PARAMETERS>)");

        // A precondition: before every restore the target's current preset is "Init".
        ASSERT_EQ (target->presetManager->getPresetName (target->presetManager->getCurrentIndex()), "Init");
        restore (*target, blob);

        auto& presets = *target->presetManager;
        EXPECT_EQ (presets.getPresetKey (presets.getCurrentIndex()), c.expectedKey);
        EXPECT_FALSE (presets.isModified());
    }
}

TEST (PluginState, OfTwoPresetsSharingAKeyTheOneSavedOnIsRestored)
{
    // Two presets with the same name and bank share the key "User/Twin". Building both processors
    // the same way gives both twins the same indexes.
    const auto withTwins = []
    {
        auto processor = makeProcessor();

        for (int i = 0; i < 2; ++i)
            processor->presetManager->insertSorted ({ "Twin", "Test", "User", {}, {} });

        return processor;
    };

    auto source = withTwins();
    // The second twin sits right after the first, so a restore that picked the first index holding
    // the key would fail here.
    const auto second = indexOfName (*source->presetManager, "Twin", "User") + 1;
    ASSERT_EQ (source->presetManager->getPresetKey (second), "User/Twin");
    source->presetManager->setCurrentIndex (second);

    auto target = withTwins();
    restore (*target, stateOf (*source));
    EXPECT_EQ (target->presetManager->getCurrentIndex(), second);
}

TEST (PluginState, NonFiniteParameterValuesTakeTheDefault)
{
    // "1e39" lies outside the float range, like the infinities. The expected defaults are 0.5 for
    // ratio, 0 for master and 0 for the waveform choice.
    for (const auto* text : { "nan", "NaN", "inf", "-inf", "1e39", "-1e300" })
    {
        SCOPED_TRACE (text);
        auto processor = makeProcessor();
        setValue (*processor, "ratio", 0.9f);
        setValue (*processor, "master", -12.0f);
        setValue (*processor, "osc1Waveform", 2.0f);

        restore (*processor, blobOf (juce::String (R"(<PARAMETERS><PARAM id="ratio" value=")") + text
                                     + R"("/><PARAM id="master" value=")" + text + R"("/><PARAM id="osc1Waveform" value=")"
                                     + text + R"("/></PARAMETERS>)"));

        EXPECT_NEAR (valueOf (*processor, "ratio"), 0.5f, 1.0e-6f);
        EXPECT_NEAR (valueOf (*processor, "master"), 0.0f, 1.0e-4f);
        EXPECT_EQ (valueOf (*processor, "osc1Waveform"), 0.0f);

        for (const auto& [id, value] : allValues (*processor))
            EXPECT_TRUE (std::isfinite (value)) << id;
    }
}

TEST (PluginState, NumbersWithAbsurdExponentsCountAsMissingInStateAndPresetFiles)
{
    // The framework's number parser overflows on exponents of ten or more significant digits.
    struct Case { const char* text; std::optional<float> value; };
    const Case cases[] {
        { "1e9999999999", std::nullopt },
        { "-1e-99999999999", std::nullopt },
        { "5e4294967296", std::nullopt }, // wraps to 5 in an unchecked parser
        { " +2.5E+00012345678901", std::nullopt },
        { "0.5", 0.5f },
        { "1e3", 1000.0f },
        { "-1.2e0000000001", -12.0f }, // leading zeros are no digits of the exponent
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        const juce::String text (c.text);
        // A value that is read gets clamped to master's range of -24 to 6. For example, "1e3"
        // gives 6 and "-1.2e0000000001" gives -12.
        const auto master = c.value.has_value() ? juce::jlimit (-24.0f, 6.0f, *c.value) : 0.0f; // missing: the default
        const auto parameters = R"(<PARAMETERS><PARAM id="master" value=")" + text + R"("/></PARAMETERS>)";

        auto processor = makeProcessor();
        processor->uiScale = 1.2f;
        setValue (*processor, "master", -6.0f);
        // The same number text also goes into a uiScale attribute on the root. A missing scale
        // reads as 1, and a value that is read is stored unclamped, as with 1000.
        restore (*processor, blobOf (parameters.replace ("<PARAMETERS>", R"(<PARAMETERS uiScale=")" + text + R"(">)")));
        EXPECT_EQ (processor->uiScale.load(), c.value.value_or (1.0f));
        EXPECT_NEAR (valueOf (*processor, "master"), master, 1.0e-4f);

        // The same parameters then go through a user preset file, which must read the number the
        // same way the state blob does.
        ManagerRig rig;
        writeText (rig.userFolder().getChildFile ("n.xml"), presetText ("Numbers", parameters));
        rig.reopen();
        setValue (*rig.processor, "master", -6.0f);
        rig.manager->loadPreset (indexOfName (*rig.manager, "Numbers", "User"));
        EXPECT_NEAR (valueOf (*rig.processor, "master"), master, 1.0e-4f);
    }
}

TEST (PluginState, AcceptsTheRootNameInAnyLetterCase)
{
    auto processor = makeProcessor();
    // The root element is written in lowercase here.
    restore (*processor, blobOf (R"(<parameters uiScale="1.2"><PARAM id="ratio" value="0.7"/></parameters>)"));

    EXPECT_NEAR (valueOf (*processor, "ratio"), 0.7f, 1.0e-6f);
    EXPECT_EQ (processor->uiScale.load(), 1.2f);
}

// Each processor has a snapshot, a current preset, a scale and an edited ratio. A refused blob
// must leave all four as they were.
TEST (PluginState, RefusedBlobsChangeNothing)
{
    auto reference = makeProcessor();
    moveEveryParameter (*reference);
    const auto good = stateOf (*reference);
    // Drops the 8-byte header and the trailing zero. goodRoot then drops the declaration, keeping
    // only the part after "?> ".
    const auto goodText = juce::String::fromUTF8 (static_cast<const char*> (good.getData()) + 8, (int) good.getSize() - 9);
    const auto goodRoot = goodText.fromFirstOccurrenceOf ("?> ", false, false);

    const auto nested = [] (int depth)
    {
        // With a depth of 200000 the nesting is refused, while a depth of 20 is read.
        return "<PARAMETERS>" + juce::String::repeatedString ("<a>", depth) + juce::String::repeatedString ("</a>", depth)
               + "</PARAMETERS>";
    };

    const auto bytes = [] (std::initializer_list<int> values)
    {
        // Appends the first in-memory byte of each int, which on a little-endian host is the
        // value's low byte.
        juce::MemoryBlock block;
        for (const auto value : values)
            block.append (&value, 1);
        return block;
    };

    struct Case { const char* label; juce::MemoryBlock blob; };
    // "eight bytes" is a header claiming one byte of text with none following it. "truncated"
    // keeps half of a good state. "oversize" carries an attribute of 3 MiB.
    const Case cases[] {
        { "empty", {} },
        { "eight bytes", bytes ({ 'V', 'C', '2', '!', 1, 0, 0, 0 }) },
        { "wrong magic", [&] { auto b = good; static_cast<char*> (b.getData())[0] = 'X'; return b; }() },
        { "length zero", blobWithLength (goodRoot, 0) },
        { "negative length", blobWithLength (goodRoot, 0xffffffffu) },
        { "truncated", juce::MemoryBlock (good.getData(), good.getSize() / 2) },
        { "no XML", blobOf ("this is not XML") },
        { "another root", blobOf (R"(<STATE><PARAM id="ratio" value="0.5"/></STATE>)") },
        { "self-referencing entity",
          blobOf (R"(<!DOCTYPE PARAMETERS [<!ENTITY a "&a;&a;">]><PARAMETERS><PARAM id="ratio" value="&a;"/></PARAMETERS>)") },
        { "external DOCTYPE", blobOf (R"(<!DOCTYPE PARAMETERS SYSTEM "/etc/hostname"><PARAMETERS/>)") },
        { "unknown entity", blobOf (R"(<PARAMETERS><PARAM id="ratio" value="&x;"/></PARAMETERS>)") },
        { "markup inside an entity name", blobOf ("<PARAMETERS>&<a><a><a>;<PARAM id=\"ratio\" value=\"0.5\"/></PARAMETERS>") },
        { "deep nesting", blobOf (nested (200000)) },
        { "oversize", blobOf ("<PARAMETERS x=\"" + juce::String::repeatedString ("y", 3 * 1024 * 1024) + "\"/>") },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        auto processor = makeProcessor();
        addPresets (*processor, 2);
        processor->presetManager->setCurrentIndex (1);
        processor->uiScale = 1.1f;
        // Changing ratio after the snapshot makes isModified true. A restore that retook the
        // snapshot would turn it false.
        setValue (*processor, "ratio", 0.9f); // modified since the snapshot
        const auto before = allValues (*processor);

        processor->setStateInformation (c.blob.getData(), (int) c.blob.getSize());

        EXPECT_EQ (allValues (*processor), before);
        EXPECT_EQ (processor->uiScale.load(), 1.1f);
        EXPECT_EQ (processor->presetManager->getCurrentIndex(), 1);
        EXPECT_TRUE (processor->presetManager->isModified()); // no new snapshot either
    }

    // A depth well inside the bound is fine.
    auto processor = makeProcessor();
    setValue (*processor, "ratio", 0.9f);
    restore (*processor, blobOf (nested (20)));
    EXPECT_NEAR (valueOf (*processor, "ratio"), 0.5f, 1.0e-6f); // no PARAM for it: the default
    EXPECT_FALSE (processor->presetManager->isModified());
}

TEST (PluginState, ASecondSaveWritesTheCurrentIndexAndScaleAgain)
{
    auto processor = makeProcessor();
    // Restores a root whose key names no listed preset. The index is then set by hand, and the
    // next save has to write that index and its key rather than echo the restored attributes.
    restore (*processor, blobOf (R"(<PARAMETERS currentPreset="1" currentPresetKey="Elsewhere/Gone" uiScale="2.0"/>)"));
    processor->presetManager->setCurrentIndex (2);

    const auto xml = xmlOf (stateOf (*processor));
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getIntAttribute ("currentPreset"), 2);
    EXPECT_EQ (xml->getStringAttribute ("currentPresetKey"), processor->presetManager->getPresetKey (2));
    // The restored scale of 2.0 is still what gets saved.
    EXPECT_EQ (xml->getDoubleAttribute ("uiScale"), 2.0);
}

TEST (PluginState, TextEndingInsideACharacterIsReadOrRefusedWithinItsEnd)
{
    // Each text is cut after the lead, or after some continuation bytes, of a 2-, 3- or 4-byte character.
    const std::string cuts[] { "\xc3", "\xe2", "\xe2\x82", "\xf0", "\xf0\x9f", "\xf0\x9f\x98" };

    // Holds an intact ratio child, so a context that goes on reading past it would set ratio to
    // 0.25.
    const std::string ratio = R"(<PARAMETERS><PARAM id="ratio" value="0.25"/>)";
    struct Context { const char* label; std::string before; bool read; };
    const Context contexts[] {
        { "comment before the root", "<!--", false },
        { "comment inside the root", ratio + "<!-- ", false },
        { "comment after the root", ratio + "</PARAMETERS><!--", true },
        { "root attribute", R"(<PARAMETERS uiScale="1.5)", false },
        { "parameter value", R"(<PARAMETERS><PARAM id="ratio" value="0.25)", false },
        { "attribute name", R"(<PARAMETERS><PARAM id="ratio" val)", false },
        { "XML declaration", R"(<?xml version="1.0" encoding="UTF-8)", false },
        { "DOCTYPE declaration", "<!DOCTYPE PARAMETERS", false },
        { "CDATA", "<PARAMETERS><![CDATA[", false },
        { "after a tag's bracket", ratio + "<", false },
    };

    // One processor is reused for all cases. Moving every parameter before each restore makes an
    // unchanged value show up as the earlier moved one, not as a default.
    auto processor = makeProcessor();

    for (const auto& context : contexts)
    {
        for (const auto& cut : cuts)
        {
            // Wrapped as a host hands it back ("<!--" and 0xf0 give the 13-byte blob that read past
            // its end before), and raw, without the wrapper.
            const auto text = context.before + cut;
            // The raw form has no header at all.
            const juce::MemoryBlock wrapped = blobOfBytes (text), raw (text.data(), text.size());

            for (const auto* form : { &wrapped, &raw })
            {
                SCOPED_TRACE (juce::String (context.label) + (form == &raw ? ", raw, " : ", wrapped, ") + hexOf (cut));
                moveEveryParameter (*processor);
                processor->uiScale = 1.1f;
                const auto before = allValues (*processor);

                restore (*processor, *form);
                expectAllFinite (*processor);

                // Only a cut after the closed root, in the wrapped form, is read. The ratio comes
                // through, and the missing uiScale gives 1. Every other form leaves the values and
                // the scale untouched.
                if (context.read && form == &wrapped)
                {
                    EXPECT_NEAR (valueOf (*processor, "ratio"), 0.25f, 1.0e-6f);
                    EXPECT_EQ (processor->uiScale.load(), 1.0f);
                }
                else
                {
                    EXPECT_EQ (allValues (*processor), before);
                    EXPECT_EQ (processor->uiScale.load(), 1.1f);
                }
            }
        }
    }
}

TEST (PluginState, BrokenCharactersInsideAStateAreReplacedNotRefused)
{
    // A flipped byte in a comment or an unread attribute only spoils that text: the state around it is read.
    for (const std::string broken : { "\xc3", "\xe2\x82", "\xf0\x9f\x98", "\xff", "\x80\x80", "\xed\xa0\x80", "\xc0\x80" })
    {
        SCOPED_TRACE (hexOf (broken));
        auto processor = makeProcessor();
        restore (*processor, blobOfBytes (R"(<PARAMETERS uiScale="1.5" note=")" + broken + R"("><!-- )" + broken
                                          + R"( --><PARAM id="ratio" value="0.25"/></PARAMETERS>)"));

        EXPECT_NEAR (valueOf (*processor, "ratio"), 0.25f, 1.0e-6f);
        EXPECT_EQ (processor->uiScale.load(), 1.5f);
    }
}

TEST (PluginState, ByteFlippedBlobsLeaveEveryParameterFinite)
{
    auto reference = makeProcessor();
    moveEveryParameter (*reference);
    const auto good = stateOf (*reference);
    // Lead bytes, a continuation byte, an invalid byte, zero and markup characters are each
    // written into the blob in turn.
    const unsigned char replacements[] { 0xc3, 0xe2, 0xf0, 0x80, 0xff, 0x00, '<', '&', '"' };

    auto processor = makeProcessor();

    // Every fifth byte, the header's included, so each part of the text meets every replacement.
    for (size_t position = 0; position < good.getSize(); position += 5)
    {
        for (const auto replacement : replacements)
        {
            SCOPED_TRACE ("byte " + juce::String ((int) position) + " became " + juce::String (replacement));
            // Each restore starts from a fresh copy of the good state, so exactly one byte differs
            // from it.
            auto blob = good;
            static_cast<unsigned char*> (blob.getData())[position] = replacement;
            restore (*processor, blob);
            expectAllFinite (*processor);
        }
    }
}

TEST (PluginState, AStateAtTheReadersBoundsIsSavedAsOneItReadsAgain)
{
    // Each blob is as far as the reader goes in one direction; what the program adds on saving must not push
    // the state or a preset saved from it past the reader.
    const auto parameters = [] (const juce::String& rootAttributes, const juce::String& children)
    {
        // Every blob sets master to -13, so each stage can check that the parameters still came
        // through.
        return "<PARAMETERS" + rootAttributes + R"(><PARAM id="master" value="-13"/>)" + children + "</PARAMETERS>";
    };
    const auto numbered = [] (const char* pattern, int count)
    {
        juce::String text;

        for (int i = 0; i < count; ++i)
            text << juce::String (pattern).replace ("#", juce::String (i));

        return text;
    };
    const auto nested = [] (int depth)
    {
        return juce::String::repeatedString ("<n>", depth) + juce::String::repeatedString ("</n>", depth);
    };

    struct Case { const char* label; juce::String text; };
    // Counting the four names PARAMETERS, PARAM, id and value, 249 children give 253 distinct
    // names and 252 children give 256.
    const Case cases[] {
        { "62 root attributes", parameters (numbered (" a#=\"\"", 62), {}) },
        { "64 root attributes", parameters (numbered (" a#=\"\"", 64), {}) },
        { "253 distinct names", parameters ({}, numbered ("<e#/>", 249)) },
        { "256 distinct names", parameters ({}, numbered ("<e#/>", 252)) },
        { "32 levels deep", parameters ({}, nested (31)) },
        { "elements and attributes a parameter does not have", parameters ({}, numbered (R"(<PARAM id="x#" value="1" v#=""/>)", 60)) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        TempFolder home;
        // Keeps the user presets saved below inside a temporary home folder.
        const ScopedHome scopedHome (home.get().getFullPathName());
        // A precondition: each text must be within the reader's bounds before any saving adds to
        // it.
        ASSERT_TRUE (safexml::isAcceptable (c.text));

        auto first = makeProcessor();
        restore (*first, blobOf (c.text));
        ASSERT_NEAR (valueOf (*first, "master"), -13.0f, 1.0e-4f);

        // The state is saved and restored twice, so anything added on the first save must still be
        // readable after the second.
        auto second = makeProcessor();
        restore (*second, stateOf (*first));
        EXPECT_NEAR (valueOf (*second, "master"), -13.0f, 1.0e-4f);

        auto third = makeProcessor();
        restore (*third, stateOf (*second));
        EXPECT_NEAR (valueOf (*third, "master"), -13.0f, 1.0e-4f);

        // Saved as a user preset, it is listed and loads.
        ASSERT_TRUE (first->presetManager->saveUserPreset ("Saved"));
        // Resets master first so that loading the preset visibly brings back -13.
        setValue (*first, "master", 0.0f);
        // A new manager over the same folder reads the saved file from disk. It shares first's
        // parameter tree, so loading through it changes first's values.
        PresetManager later (first->apvts, first->presetManager->getPresetsFolder());
        const auto saved = indexOfName (later, "Saved", "User");
        ASSERT_GE (saved, 0);
        later.loadPreset (saved);
        EXPECT_NEAR (valueOf (*first, "master"), -13.0f, 1.0e-4f);
    }
}

TEST (PluginState, TheRestoredPresetKeyStaysOutOfTheParametersAndOfPresetsSavedLater)
{
    TempFolder home;
    const ScopedHome scopedHome (home.get().getFullPathName());
    auto processor = makeProcessor();
    // The key is a User key of one million characters.
    const auto hugeKey = "User/" + juce::String::repeatedString ("n", 1000000);
    restore (*processor, blobOf (R"(<PARAMETERS currentPreset="3" uiScale="1.1" currentPresetKey=")" + hugeKey
                                 + R"("><PARAM id="master" value="-13"/></PARAMETERS>)"));

    // currentPreset and uiScale are kept in the parameter tree's state, but the key is not.
    EXPECT_FALSE (processor->apvts.state.hasProperty ("currentPresetKey"));
    EXPECT_EQ (processor->apvts.state["currentPreset"].toString(), "3");
    EXPECT_EQ (processor->apvts.state["uiScale"].toString(), "1.1");

    ASSERT_TRUE (processor->presetManager->saveUserPreset ("Small"));
    const auto file = processor->presetManager->getUserFolder().getChildFile ("Small.xml");
    // A file under 20000 bytes shows that the million-character key was not written into the
    // preset.
    EXPECT_LT (file.getSize(), 20000);
    const auto xml = juce::parseXML (file);
    ASSERT_NE (xml, nullptr);
    // The preset's State element holds the parameter tree as its first child. That tree is the one
    // checked for the key, the index and the scale.
    const auto* state = xml->getChildByName ("State")->getChildElement (0);
    ASSERT_NE (state, nullptr);
    EXPECT_FALSE (state->hasAttribute ("currentPresetKey"));
    EXPECT_EQ (state->getStringAttribute ("currentPreset"), "3");
    EXPECT_EQ (state->getStringAttribute ("uiScale"), "1.1");
}
