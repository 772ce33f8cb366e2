// The one reader for XML from outside: what it lets through to the framework's parser and what it
// refuses before the parser could recurse without end, loop, or read other files.

#include "presets/SafeXmlReader.h"
#include "support/PresetTestSupport.h"

#include <gtest/gtest.h>

#include <string>

#include <sys/stat.h>

using namespace zevratest;

namespace
{
juce::String nested (int depth)
{
    return juce::String::repeatedString ("<a>", depth) + juce::String::repeatedString ("</a>", depth);
}

// One element with the given number of attributes, named a0, a1, ... or all named a.
juce::String attributes (int count, bool distinctNames)
{
    juce::String text ("<e");

    for (int i = 0; i < count; ++i)
        text << " a" << (distinctNames ? juce::String (i) : juce::String()) << "=\"\"";

    return text + "/>";
}

// A document of the given number of distinct names: the root "r", then children named c0, c1, ... or
// children "c" with one attribute each, named a0, a1, ...
juce::String names (int count, bool asAttributes)
{
    juce::String text ("<r>");

    for (int i = 0; i < count - (asAttributes ? 2 : 1); ++i)
        text << (asAttributes ? "<c a" : "<c") << i << (asAttributes ? "=\"\"/>" : "/>");

    return text + "</r>";
}
} // namespace

TEST (SafeXmlReader, LetsThroughWhatTheProgramWritesAndPlainHandEdits)
{
    juce::XmlElement preset ("ZevraPreset");
    preset.setAttribute ("name", juce::CharPointer_UTF8 ("A & B <\"quoted\"> \xc3\xa9\t\x01"));
    preset.createNewChildElement ("State")->createNewChildElement ("PARAMETERS")->createNewChildElement ("PARAM")->setAttribute ("id", "ratio");

    const juce::String cases[] {
        preset.toString(),
        preset.toString (juce::XmlElement::TextFormat().singleLine()),
        "<a/>",
        "  <!-- before --> <?xml version=\"1.0\"?>\n<a x='1'   y = \"2\"><!-- inside -->text &amp; &lt;&gt;&quot;&apos;&#65;&#x263A;<![CDATA[<raw> & ]]></a> trailing",
        nested (safexml::kMaxDepth),
        // Declarations are only refused where they are declarations: in comments, CDATA and attribute
        // values they are text.
        "<!-- <!DOCTYPE a [<!ENTITY e \"&e;&e;\">]> --><a/>",
        "<a><!-- <!entity x \"y\"> <!DOCTYPE a> --></a>",
        "<a><![CDATA[<!ENTITY x \"y\">]]></a>",
        "<a b=\"<!ENTITY x 'y'>\" c='&lt;!DOCTYPE a&gt;'/>",
        // Halves of surrogate pairs, as the framework's writer writes a string holding them.
        "<a b=\"&#55357;&#56832;\" c=\"&#xD800;\">&#xDC00;</a>",
        attributes (safexml::kMaxAttributes, true),
        names (safexml::kMaxNames, false),
        names (safexml::kMaxNames, true),
        // A tags file of many tags uses four names however many tags it holds.
        "<ZevraTags>" + juce::String::repeatedString ("<Tag name=\"User/A preset\" colour=\"2\"/>", 50000) + "</ZevraTags>",
    };

    for (const auto& text : cases)
    {
        EXPECT_TRUE (safexml::isAcceptable (text)) << text;
        EXPECT_NE (safexml::parse (text), nullptr) << text;
    }

    const auto parsed = safexml::parse (preset.toString());
    ASSERT_NE (parsed, nullptr);
    EXPECT_EQ (parsed->getStringAttribute ("name"), preset.getStringAttribute ("name"));
}

TEST (SafeXmlReader, RefusesWhatTheParserMishandles)
{
    struct Case { const char* label; juce::String text; };
    const Case cases[] {
        { "internal DOCTYPE", "<!DOCTYPE a [<!ENTITY e \"&e;&e;\">]><a>&e;</a>" },
        { "external DOCTYPE", "<!DOCTYPE a SYSTEM \"other.dtd\"><a/>" },
        { "DOCTYPE after a comment", "<!-- <!ENTITY x \"y\"> --><!DOCTYPE a [<!ENTITY e \"&e;&e;\">]><a>&e;</a>" },
        { "DOCTYPE after the XML declaration", "<?xml version=\"1.0\"?>\n<!DOCTYPE a SYSTEM \"other.dtd\"><a/>" },
        { "ENTITY declaration inside an element, any case", "<a><!-- --><!entity x \"y\"></a>" },
        { "DOCTYPE after a comment that holds a comment opener", "<!-- <!-- --><!DOCTYPE a><a/>" },
        { "other declaration", "<a><!ELEMENT a ANY></a>" },
        { "unknown entity", "<a>&x;</a>" },
        { "unknown entity in an attribute", "<a b=\"&x;\"/>" },
        { "markup inside an entity name", "<a>&<a><a><a>;</a>" },
        { "bare ampersand", "<a>fish & chips</a>" },
        { "character zero", "<a>&#0;</a>" },
        { "code point too large", "<a>&#x110000;</a>" },
        { "processing instruction followed by text inside an element", "<a><?pi?>text</a>" },
        { "attribute without value hiding markup", "<a b c=\"<a><a><a>\"></a>" },
        { "attributes not separated", "<a b=\"1\"c=\"2\"/>" },
        { "space after the bracket", "< a/>" },
        { "unterminated comment", "<a><!-- </a>" },
        { "unterminated tag", "<a b=\"1\"" },
        { "unterminated quote", "<a b=\"1/>" },
        { "unclosed element", "<a><b/>" },
        { "text before the root", "text<a/>" },
        { "CDATA before the root", "<![CDATA[x]]><a/>" },
        { "too deep", nested (safexml::kMaxDepth + 1) },
        { "far too deep", nested (200000) },
        { "too large", "<a b=\"" + juce::String::repeatedString ("x", (int) safexml::kMaxBytes) + "\"/>" },
        { "too many attributes", attributes (safexml::kMaxAttributes + 1, true) },
        { "an attribute name twice", attributes (2, false) },
        { "400,000 attributes in 2 MB", "<PARAMETERS" + juce::String::repeatedString (" a=\"\"", 400000) + "/>" },
        { "too many element names", names (safexml::kMaxNames + 1, false) },
        { "too many attribute names", names (safexml::kMaxNames + 1, true) },
        { "empty", "" },
    };

    for (const auto& c : cases)
    {
        EXPECT_FALSE (safexml::isAcceptable (c.text)) << c.label;
        EXPECT_EQ (safexml::parse (c.text), nullptr) << c.label;
    }
}

TEST (SafeXmlReader, ReadsReferencesInValuesAsTheFrameworkDoes)
{
    // The writer escapes every character outside ASCII; the reader decodes such values itself.
    juce::XmlElement preset ("ZevraPreset");
    preset.setAttribute ("name", juce::String::repeatedString (juce::CharPointer_UTF8 ("\xe3\x81\x82 & <\"\xf0\x9f\x98\x80\"> '\t"), 1000));
    preset.setAttribute ("category", "User");
    preset.createNewChildElement ("State")->createNewChildElement ("PARAMETERS")->setAttribute ("currentPresetKey", juce::CharPointer_UTF8 ("Caf\xc3\xa9/\xc3\x89t\xc3\xa9"));

    const juce::String cases[] {
        preset.toString(),
        // Values with and without references among text, comments and CDATA, so that every value finds its element.
        R"(<r a="x&amp;y" b='&apos;&#39;&#x27;' c="plain"><!-- <q z="&amp;"/> --><s d="&#x1F600;">text &amp; more<![CDATA[<t e="&amp;"/>]]>)"
        R"(<t/><u e="&lt;&GT;" f="&Quot;"/></s><v g="&Amp;&#0065;&#X41;"/>tail</r>)",
    };

    for (const auto& text : cases)
    {
        const auto framework = juce::parseXML (text);
        const auto parsed = safexml::parse (text);
        ASSERT_NE (framework, nullptr);
        ASSERT_NE (parsed, nullptr) << text;
        EXPECT_TRUE (parsed->isEquivalentTo (framework.get(), false)) << parsed->toString() << "\n" << framework->toString();
    }
}

TEST (SafeXmlReader, RefusesTextThatIsNotWholeCharactersWithoutReadingPastItsEnd)
{
    // The framework keeps bytes that end inside a character as they are; walking such a text by
    // characters steps over its terminator. Each cut comes where a scan is looking for its end.
    const std::string cuts[] { "\xc3", "\xe2\x82", "\xf0", "\xf0\x9f\x98" };
    const std::string before[] { "<!--", "<?xml version=\"1.0", "<a><![CDATA[", "<a b=\"", "<a b='&#x", "<a>text",
                                 "<a", "<a b", "<a/>", "<a></a", "" };

    for (const auto& start : before)
    {
        for (const auto& cut : cuts)
        {
            const auto bytes = start + cut;
            const juce::String text (juce::CharPointer_UTF8 (bytes.data()), juce::CharPointer_UTF8 (bytes.data() + bytes.size()));
            EXPECT_FALSE (safexml::isAcceptable (text)) << start << " + " << juce::String::toHexString (cut.data(), (int) cut.size());
            EXPECT_EQ (safexml::parse (text), nullptr);
        }
    }

    // Broken inside, whole at the end: still refused, as the parser would step over what follows.
    EXPECT_FALSE (safexml::isAcceptable (juce::String (juce::CharPointer_UTF8 ("<a b=\"\xf0\"/>"))));

    // Bytes that are not UTF-8 at all read as single-byte text, which is always whole.
    const char latin1[] = "<a b=\"caf\xe9\"/>";
    const auto parsed = safexml::parse (juce::MemoryBlock (latin1, sizeof (latin1) - 1));
    ASSERT_NE (parsed, nullptr);
    EXPECT_EQ (parsed->getStringAttribute ("b"), juce::String (L"caf\u00e9"));
}

TEST (SafeXmlReader, ReadsOnlyRegularFilesWithinTheBound)
{
    TempFolder temp;
    const auto good = temp / "good.xml";
    writeText (good, "<a x=\"1\"/>");
    EXPECT_NE (safexml::readFile (good), nullptr);

    // Byte-order marks are understood.
    const auto utf8 = temp / "bom8.xml";
    utf8.replaceWithData ("\xef\xbb\xbf<a/>", 7);
    EXPECT_NE (safexml::readFile (utf8), nullptr);

    const auto utf16 = temp / "bom16.xml";
    utf16.replaceWithText ("<a/>", true, true, nullptr);
    EXPECT_NE (safexml::readFile (utf16), nullptr);

    const auto big = temp / "big.xml";
    writeText (big, "<a b=\"" + juce::String::repeatedString ("x", (int) safexml::kMaxBytes) + "\"/>");
    const auto fifo = temp / "fifo.xml";
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0644), 0);
    const auto device = temp / "zero.xml";
    ASSERT_TRUE (juce::File::createSymbolicLink (device, "/dev/zero", false));
    const auto folder = temp / "folder.xml";
    folder.createDirectory();

    for (const auto& file : { big, fifo, device, folder, temp / "missing.xml", juce::File() })
        EXPECT_EQ (safexml::readFile (file), nullptr) << file.getFullPathName();
}
