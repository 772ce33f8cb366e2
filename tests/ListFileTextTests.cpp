// The list files' text is the framework's own default text form of those documents, byte for byte.

#include "presets/ListFileText.h"

#include <gtest/gtest.h>

namespace
{
// Renders the document with writeTo's default format, which is the reference each list file's text
// must match byte for byte.
std::string frameworkText (const juce::XmlElement& document)
{
    juce::MemoryOutputStream text;
    document.writeTo (text);
    return text.toString().toStdString();
}
} // namespace

// Besides the wrap lengths and escapes named below, the keys include an empty one and a lone
// surrogate half, 0xd83d.
TEST (ListFileText, IsTheFrameworksDefaultTextFormOfTheLists)
{
    // Short and long keys (the wrap comes after 60 columns of attributes), every escaped kind of character.
    const juce::StringArray keys {
        "Factory/Init",
        "",
        "User/" + juce::String::repeatedString ("x", 40),
        "User/" + juce::String::repeatedString ("y", 53),
        "User/" + juce::String::repeatedString ("z", 54),
        "Bank/" + juce::String::repeatedString ("long ", 300),
        "A & B <\"quoted\"> 'single' `tick` ^caret\ttab\nnew line\r",
        juce::String (juce::CharPointer_UTF8 ("Caf\xc3\xa9/\xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x98\x80 \x01\x7f")),
        juce::String::charToString (0xd83d) + "half",
        " .,;:-()_+=?!$#@[]/|*%~{}'\\",
    };

    std::map<juce::String, int> tags;
    juce::XmlElement tagsDocument ("ZevraTags");
    juce::XmlElement hiddenDocument ("HiddenPresets");

    for (int i = 0; i < keys.size(); ++i)
    {
        // i * 7 - 3 gives -3 for the first key and 60 for the tenth, so both negative and
        // two-digit colours are written.
        tags[keys[i]] = i * 7 - 3;
        hiddenDocument.createNewChildElement ("Preset")->setAttribute ("key", keys[i]);
    }

    // The map iterates in key order, so tagsFileText must emit tags sorted by key to match, while
    // the hidden list keeps the array's order.
    for (const auto& [key, colour] : tags)
    {
        auto* tag = tagsDocument.createNewChildElement ("Tag");
        tag->setAttribute ("name", key);
        tag->setAttribute ("colour", colour);
    }

    EXPECT_EQ (tagsFileText (tags), frameworkText (tagsDocument));
    EXPECT_EQ (hiddenFileText (keys), frameworkText (hiddenDocument));
    // With no entries, both texts must equal the bare root element's form.
    EXPECT_EQ (tagsFileText ({}), frameworkText (juce::XmlElement ("ZevraTags")));
    EXPECT_EQ (hiddenFileText ({}), frameworkText (juce::XmlElement ("HiddenPresets")));
}
