#include "presets/Utf8Text.h"

#include "presets/PathBytes.h"

#include <limits>
#include <string>

namespace
{
struct Sequence
{
    size_t length; // bytes taken
    bool whole;    // false: the bytes stand for one U+FFFD
};

// The sequence at the start of the bytes. A byte that starts no sequence is taken alone; so is a lead whose
// second byte is outside the range it allows (the ranges leave out overlong forms, surrogates and code points
// above U+10FFFF), and the continuation bytes after it are then taken one by one as bytes that start no
// sequence. A sequence cut short by a byte that does not continue it, or by the end, takes its lead and the
// bytes that fitted: one cut character, one replacement.
Sequence sequenceAt (const unsigned char* bytes, size_t available)
{
    const auto lead = bytes[0];

    if (lead < 0x80)
        return { 1, true };

    size_t length = 0;
    unsigned char low = 0x80, high = 0xbf;

    if (lead >= 0xc2 && lead <= 0xdf)       length = 2;
    else if (lead == 0xe0)                  { length = 3; low = 0xa0; }
    else if (lead == 0xed)                  { length = 3; high = 0x9f; }
    else if (lead >= 0xe1 && lead <= 0xef)  length = 3;
    else if (lead == 0xf0)                  { length = 4; low = 0x90; }
    else if (lead >= 0xf1 && lead <= 0xf3)  length = 4;
    else if (lead == 0xf4)                  { length = 4; high = 0x8f; }
    else                                    return { 1, false };

    for (size_t i = 1; i < length; ++i)
    {
        const auto byte = i < available ? bytes[i] : 0;
        const auto fits = i == 1 ? (byte >= low && byte <= high) : (byte & 0xc0) == 0x80;

        if (! fits)
            return { i, false };
    }

    return { length, true };
}

// Text is built as UTF-8 bytes and made a juce::String once (see appendUtf8).
juce::String stringOfUtf8 (const std::string& text)
{
    return juce::String (juce::CharPointer_UTF8 (text.data()), juce::CharPointer_UTF8 (text.data() + text.size()));
}

// UTF-16 after its byte-order mark, up to the first zero unit; an odd last byte is left out.
juce::String decodeUtf16Text (const juce::uint8* bytes, size_t sizeInBytes, bool bigEndian)
{
    const auto units = sizeInBytes / 2;
    const auto unitAt = [&] (size_t i) -> juce::juce_wchar
    {
        const auto first = bytes[2 * i], second = bytes[2 * i + 1];
        return bigEndian ? (juce::juce_wchar) ((first << 8) | second) : (juce::juce_wchar) ((second << 8) | first);
    };

    // A unit takes at most three bytes in UTF-8, a pair of them four.
    std::string text;
    text.reserve (units * 3);

    for (size_t i = 0; i < units; ++i)
    {
        auto c = unitAt (i);

        if (c == 0)
            break;

        if (isHighSurrogate (c) && i + 1 < units && isLowSurrogate (unitAt (i + 1)))
            c = combinedSurrogates (c, unitAt (++i));
        else if (isHighSurrogate (c) || isLowSurrogate (c))
            c = 0xfffd;

        appendUtf8 (text, c);
    }

    return stringOfUtf8 (text);
}
} // namespace

juce::String decodeUtf8Text (const void* data, size_t sizeInBytes)
{
    if (data == nullptr)
        return {};

    const auto* bytes = static_cast<const unsigned char*> (data);
    std::string text;
    text.reserve (sizeInBytes);

    for (size_t i = 0; i < sizeInBytes && bytes[i] != 0;)
    {
        const auto sequence = sequenceAt (bytes + i, sizeInBytes - i);

        if (sequence.whole)
            text.append (reinterpret_cast<const char*> (bytes + i), sequence.length);
        else
            text.append ("\xef\xbf\xbd");

        i += sequence.length;
    }

    return stringOfUtf8 (text);
}

void appendUtf8 (std::string& text, juce::juce_wchar character)
{
    char bytes[4];
    juce::CharPointer_UTF8 end (bytes);
    end.write (character);
    text.append (bytes, end.getAddress());
}

juce::String decodeFileText (const void* data, size_t sizeInBytes)
{
    if (data == nullptr || sizeInBytes == 0)
        return {};

    const auto* const original = static_cast<const juce::uint8*> (data);
    const auto originalSize = sizeInBytes;
    const auto* bytes = original;

    if (sizeInBytes >= 2 && (juce::CharPointer_UTF16::isByteOrderMarkBigEndian (bytes)
                             || juce::CharPointer_UTF16::isByteOrderMarkLittleEndian (bytes)))
        return decodeUtf16Text (bytes + 2, sizeInBytes - 2, juce::CharPointer_UTF16::isByteOrderMarkBigEndian (bytes));

    if (sizeInBytes >= 3 && juce::CharPointer_UTF8::isByteOrderMark (bytes))
    {
        bytes += 3;
        sizeInBytes -= 3;
    }

    // Text that is no UTF-8 at all stays single-byte text, as files written by hand in Latin-1 were always
    // read; the framework's check lets through encoded surrogates and overlong forms, whose bytes are then
    // replaced one by one. The framework is given the whole file: after a UTF-8 mark it reads a UTF-16 one
    // as single bytes too, where from the bytes after the mark it would decode UTF-16 keeping stray halves.
    const auto* text = reinterpret_cast<const char*> (bytes);

    if (! juce::CharPointer_UTF8::isValidString (text, (int) juce::jmin (sizeInBytes, (size_t) std::numeric_limits<int>::max())))
        return juce::String::createStringFromData (original, (int) juce::jmin (originalSize, (size_t) std::numeric_limits<int>::max()));

    return decodeUtf8Text (text, sizeInBytes);
}

juce::String withoutSurrogates (const juce::String& text)
{
    auto p = text.getCharPointer();

    for (; ! p.isEmpty(); ++p)
        if (isHighSurrogate (*p) || isLowSurrogate (*p))
            break;

    if (p.isEmpty())
        return text;

    std::string result (text.getCharPointer().getAddress(), p.getAddress());
    result.reserve (text.getNumBytesAsUTF8());

    while (! p.isEmpty())
    {
        auto c = p.getAndAdvance();

        if (isHighSurrogate (c) && isLowSurrogate (*p))
            c = combinedSurrogates (c, p.getAndAdvance());
        else if (isHighSurrogate (c) || isLowSurrogate (c))
            c = 0xfffd;

        appendUtf8 (result, c);
    }

    return stringOfUtf8 (result);
}

juce::String wholeCharacterFileName (const juce::File& file)
{
    // Only bytes are looked at: the path as text may already end inside a character.
    const auto name = fileNameBytesOf (file);
    return decodeUtf8Text (name.data(), name.size());
}

juce::String wholeCharacterFileNameWithoutExtension (const juce::File& file)
{
    const auto name = wholeCharacterFileName (file);
    const auto lastDot = name.lastIndexOfChar ('.');
    return lastDot > 0 ? name.substring (0, lastDot) : name;
}
