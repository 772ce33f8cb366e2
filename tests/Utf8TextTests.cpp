// Text decoded from a host's bytes or a file's: whole characters always, broken sequences replaced as the
// decoder's header says (stored preset keys hold its replacements, so they must not change).

#include "presets/Utf8Text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

// Each case feeds raw bytes to decodeUtf8Text and expects exact wide text. By the cases, a valid
// but cut-off sequence yields one replacement character for the whole run of its bytes. Lone
// continuation bytes, overlong forms, encoded surrogates, points above the last code point and
// bytes that no sequence starts with yield one replacement per byte.
TEST (Utf8Text, KeepsWholeCharactersAndReplacesEachBrokenSequenceOnce)
{
    // The bytes are held in a std::string so that cases built with an explicit length keep their
    // embedded zero bytes.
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
        // The size is passed explicitly, so a zero byte reaches the decoder. The cases show that
        // it ends the text, and that inside a sequence the bytes before it give a single
        // replacement.
        const auto text = decodeUtf8Text (c.bytes.data(), c.bytes.size());
        EXPECT_EQ (text, juce::String (c.expected)) << c.label;
        // Besides matching, the decoded string's own UTF-8 form must pass JUCE's validity check
        // over its whole length.
        EXPECT_TRUE (juce::CharPointer_UTF8::isValidString (text.toRawUTF8(), (int) std::strlen (text.toRawUTF8()))) << c.label;
    }

    // Only the given bytes are read, also when a sequence would continue past them.
    EXPECT_EQ (decodeUtf8Text ("ab\xc3\xa9", 3), juce::String (L"ab\uFFFD"));
    // A null pointer gives an empty string whatever size comes with it.
    EXPECT_EQ (decodeUtf8Text (nullptr, 4), juce::String());
}

// decodeFileText chooses the encoding from the bytes. A UTF-16 mark selects that byte order;
// halves then pair into one code point, each unpaired half is replaced once, a zero unit stops the
// text and an odd trailing byte is dropped. A UTF-8 mark is skipped. Encoded surrogates and
// overlong forms still read as UTF-8 with one replacement per byte, while lone continuation bytes,
// cut sequences and points above the last code point make the whole text single-byte.
TEST (Utf8Text, FileTextIsReadInTheEncodingItsBytesShow)
{
    struct Case { const char* label; std::string bytes; const wchar_t* expected; };
    const Case cases[] {
        { "UTF-16 LE", std::string ("\xff\xfe" "a\0\xe9\0\x3d\xd8\x00\xde", 10), L"a\u00e9\U0001F600" },
        { "UTF-16 BE", std::string ("\xfe\xff" "\0a\0\xe9\xd8\x3d\xde\x00", 10), L"a\u00e9\U0001F600" },
        { "UTF-16, a high half before text", std::string ("\xff\xfe" "\x3d\xd8" "a\0", 6), L"\uFFFDa" },
        { "UTF-16, a low half alone", std::string ("\xff\xfe" "\x00\xde" "a\0", 6), L"\uFFFDa" },
        { "UTF-16, a high half at the end", std::string ("\xff\xfe" "a\0\x3d\xd8", 6), L"a\uFFFD" },
        { "UTF-16, two high halves, then a low one", std::string ("\xff\xfe" "\x3d\xd8\x3d\xd8\x00\xde", 8), L"\uFFFD\U0001F600" },
        { "UTF-16, a low half before a high one", std::string ("\xff\xfe" "\x00\xde\x3d\xd8", 6), L"\uFFFD\uFFFD" },
        { "UTF-16, a zero unit ends the text", std::string ("\xff\xfe" "a\0\0\0b\0", 8), L"a" },
        { "UTF-16, an odd last byte", std::string ("\xff\xfe" "a\0b", 5), L"a" },
        { "UTF-16, the mark alone", "\xff\xfe", L"" },
        { "UTF-8 after its mark", "\xef\xbb\xbf" "a\xc3\xa9", L"a\u00e9" },
        { "UTF-8, an encoded surrogate", "a\xed\xa0\x80", L"a\uFFFD\uFFFD\uFFFD" },
        { "UTF-8, an overlong form", "a\xc0\xaf", L"a\uFFFD\uFFFD" },
        { "UTF-8, a zero byte ends the text", std::string ("a\0\xc3\xa9", 4), L"a" },
        // Bytes that are no UTF-8 at all are single-byte text (Windows-1252).
        { "a lone continuation byte", "a\x80", L"a\u20AC" },
        { "a cut sequence", "a\xc3", L"a\u00C3" },
        { "above the last code point", "a\xf4\x90\x80\x80", L"a\u00F4\u0007\u20AC\u20AC" },
        { "a UTF-8 mark, then a UTF-16 one", std::string ("\xef\xbb\xbf\xff\xfe\x3d\xd8" "a\0", 9), L"\u00FF\u00FE=\u00D8a" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (decodeFileText (c.bytes.data(), c.bytes.size()), juce::String (c.expected)) << c.label;
}

// withoutSurrogates joins a high half that is directly followed by a low half into one code point
// and replaces every other half with U+FFFD. With two high halves before a low one, only the first
// is replaced.
TEST (Utf8Text, SurrogateCodePointsInAStringAreMadeWhole)
{
    struct Case { const char* label; std::u32string text; const wchar_t* expected; };
    const Case cases[] {
        { "none", U"Pad \u00e9", L"Pad \u00e9" },
        { "a pair after text", { 'a', 'b', 0xd83d, 0xde00, 'c' }, L"ab\U0001F600c" },
        { "a high half alone", { 'a', 0xd83d, 'b' }, L"a\uFFFDb" },
        { "a high half at the end", { 'a', 0xd83d }, L"a\uFFFD" },
        { "a low half alone", { 0xde00, 'b' }, L"\uFFFDb" },
        { "a low half before a high one", { 0xde00, 0xd83d }, L"\uFFFD\uFFFD" },
        { "two high halves, then a low one", { 0xd83d, 0xd83d, 0xde00 }, L"\uFFFD\U0001F600" },
    };

    for (const auto& c : cases)
    {
        // The input is built from UTF-32 values so that surrogate halves can be placed one by one;
        // c_str supplies the terminating zero that the pointer is read up to.
        const auto text = juce::String (juce::CharPointer_UTF32 (reinterpret_cast<const juce::juce_wchar*> (c.text.c_str())));
        EXPECT_EQ (withoutSurrogates (text), juce::String (c.expected)) << c.label;
    }
}
