#include "presets/Utf8Text.h"

#include "presets/PathBytes.h"

#include <string>

namespace
{
struct Sequence
{
    size_t length; // bytes taken
    bool whole;    // false: the bytes are an invalid or cut-short sequence and stand for one U+FFFD
};

// The sequence at the start of the bytes. The allowed ranges of the second byte leave out overlong
// forms, surrogates and code points above U+10FFFF; a broken sequence takes its lead and the bytes that
// still fitted, as many decoders do, so one cut character gives one replacement.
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

    return juce::String::fromUTF8 (text.data(), (int) text.size());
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
