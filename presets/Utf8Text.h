#pragma once

// Text from bytes that claim to be UTF-8 but come from outside (a host's state blob, a name on disk).
// The result always holds whole, well-formed characters: each invalid or cut-short sequence becomes
// one U+FFFD, so nothing that walks the text character by character can step past its end.

#include <juce_core/juce_core.h>

// Reads up to the first zero byte or the end of the bytes, whichever comes first.
juce::String decodeUtf8Text (const void* data, size_t sizeInBytes);

// A file's text, read as the framework reads a file (UTF-16 after a byte-order mark, else UTF-8, else
// Windows-1252 when the bytes are no UTF-8 at all), but holding only characters the XML writer and the
// reader agree on: UTF-16 surrogate pairs are combined, and each stray surrogate, each encoded surrogate
// and each overlong or broken UTF-8 sequence becomes one U+FFFD.
juce::String decodeFileText (const void* data, size_t sizeInBytes);

// Halves of a UTF-16 surrogate pair, as code points, and the one character a pair stands for.
inline bool isHighSurrogate (juce::juce_wchar c) { return c >= 0xd800 && c <= 0xdbff; }
inline bool isLowSurrogate (juce::juce_wchar c) { return c >= 0xdc00 && c <= 0xdfff; }

inline juce::juce_wchar combinedSurrogates (juce::juce_wchar high, juce::juce_wchar low)
{
    return 0x10000 + ((high - 0xd800) << 10) + (low - 0xdc00);
}

// The text with every surrogate code point (which only a broken decoder leaves in a string) made whole:
// a high one followed by a low one combined, any other one U+FFFD.
juce::String withoutSurrogates (const juce::String& text);

// The last component of the file's path, decoded from its bytes as above. Names on disk are bytes: the
// framework keeps one that ends inside a character as it is, and walking it steps past its end.
juce::String wholeCharacterFileName (const juce::File& file);

// The same name without its extension (from its last dot on, unless that is its first character).
juce::String wholeCharacterFileNameWithoutExtension (const juce::File& file);
