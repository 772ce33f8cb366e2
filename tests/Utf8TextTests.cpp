// Text decoded from a host's bytes: whole characters always, one replacement for each broken sequence.

#include "presets/Utf8Text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST (Utf8Text, KeepsWholeCharactersAndReplacesEachBrokenSequenceOnce)
{
    struct Case { const char* label; std::string bytes; const wchar_t* expected; };
    const Case cases[] {
        { "ASCII", "<a b=\"1\"/>", L"<a b=\"1\"/>" },
        { "2, 3 and 4 bytes", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", L"\u00e9\u20ac\U0001F600" },
        { "largest code point", "\xf4\x8f\xbf\xbf", L"\U0010FFFF" },
        { "2-byte lead at the end", "a\xc3", L"a\uFFFD" },
        { "3-byte lead at the end", "a\xe2", L"a\uFFFD" },
        { "3-byte sequence cut after two", "a\xe2\x82", L"a\uFFFD" },
        { "4-byte lead at the end", "\xf0", L"\uFFFD" },
        { "4-byte sequence cut after three", "\xf0\x9f\x98", L"\uFFFD" },
        { "cut sequence before text", "\xf0\x9f\x98-->", L"\uFFFD-->" },
        { "lone continuation bytes", "\x80\xbf", L"\uFFFD\uFFFD" },
        { "overlong forms", "\xc0\x80\xe0\x80\xaf", L"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD" },
        { "surrogate", "\xed\xa0\x80", L"\uFFFD\uFFFD\uFFFD" },
        { "above the last code point", "\xf4\x90\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD" },
        { "bytes no sequence starts with", "\xf8\x88\x80\x80\x80\xff", L"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD" },
        { "zero byte ends the text", std::string ("a\0b", 3), L"a" },
        { "zero byte inside a sequence", std::string ("\xe2\0\x82", 3), L"\uFFFD" },
        { "nothing", "", L"" },
    };

    for (const auto& c : cases)
    {
        const auto text = decodeUtf8Text (c.bytes.data(), c.bytes.size());
        EXPECT_EQ (text, juce::String (c.expected)) << c.label;
        EXPECT_TRUE (juce::CharPointer_UTF8::isValidString (text.toRawUTF8(), (int) std::strlen (text.toRawUTF8()))) << c.label;
    }

    // Only the given bytes are read, also when a sequence would continue past them.
    EXPECT_EQ (decodeUtf8Text ("ab\xc3\xa9", 3), juce::String (L"ab\uFFFD"));
    EXPECT_EQ (decodeUtf8Text (nullptr, 4), juce::String());
}
