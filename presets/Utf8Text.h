#pragma once

// Text from bytes that come from outside (a host's state blob, a file, a name on disk). The result always
// holds whole, well-formed characters, so nothing that walks the text character by character can step past
// its end. Decoding takes time linear in the size of the bytes.

#include <juce_core/juce_core.h>

#include <string>

// Bytes that claim to be UTF-8, read up to the first zero byte or the end of the bytes, whichever comes
// first. Well-formed sequences are kept; the rest become U+FFFD as the Unicode Standard recommends
// ("maximal subparts"):
// - a byte that starts no sequence (a continuation byte, C0, C1, F5 to FF) becomes one U+FFFD;
// - a lead followed by fewer fitting bytes than its sequence needs becomes one U+FFFD together with the bytes
//   that fitted, and decoding goes on at the byte that did not fit (E2 82 at the end: one U+FFFD). A second
//   byte fits only within the range its lead allows, which leaves out overlong forms, encoded surrogates and
//   code points above U+10FFFF: such a form is a lead standing alone, then stray continuation bytes, so each
//   of its bytes becomes a U+FFFD of its own (C0 AF: two; E0 80 AF and ED A0 80: three each).
// Preset keys stored in the tags and hidden lists hold these replacements, so they must stay as they are.
juce::String decodeUtf8Text (const void* data, size_t sizeInBytes);

// A file's text, read as the framework reads a file, but holding only characters the XML writer and the
// reader agree on:
// - after a UTF-16 byte-order mark of either order: UTF-16 up to the first zero unit (an odd last byte is
//   left out), surrogate pairs combined, each other surrogate one U+FFFD;
// - else, after a UTF-8 byte-order mark if there is one, bytes that the framework's check takes as UTF-8
//   (each lead followed by as many continuation bytes as it announces up to the first zero byte, nothing
//   above U+10FFFF): read as decodeUtf8Text reads them, so each byte of an overlong form or an encoded
//   surrogate becomes one U+FFFD (ED A0 80: three);
// - else (a stray continuation byte, a cut sequence, a code point above U+10FFFF): one Windows-1252
//   character for each byte up to the first zero byte, as the framework reads such a file (its table gives
//   the five bytes Windows-1252 leaves unassigned as U+0007).
juce::String decodeFileText (const void* data, size_t sizeInBytes);

// Appends the character's UTF-8 bytes. Text of many characters is built this way and made a juce::String
// once: appending a character to a juce::String looks for the string's end each time.
void appendUtf8 (std::string& text, juce::juce_wchar character);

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
