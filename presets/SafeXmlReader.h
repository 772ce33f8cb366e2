#pragma once

// The one way this program reads XML that came from outside: files in the presets folder, imported
// banks and host state blobs. Text is refused before the framework's parser sees it when it is too
// large, is not whole UTF-8 characters (walking a cut character steps past the end of the text), holds
// a DOCTYPE or ENTITY declaration (never written here; the parser can recurse without end on a
// self-referencing entity and follows external references), nests too deeply, uses too many distinct
// names, has an element with too many attributes or with one attribute name twice, or is malformed in a
// way the parser would skip over. Files are read only when they are regular files within the size bound.
// Reading takes time linear in the size of the text.

#include <juce_core/juce_core.h>

#include <memory>

namespace safexml
{
// Far above anything the program writes (a preset file is a few kilobytes).
inline constexpr size_t kMaxBytes = 2 * 1024 * 1024;

// "tags.xml" and "hidden.xml" hold preset keys, and a name read from a preset file can be nearly as large
// as the file: a list of a few such keys must still be readable.
inline constexpr size_t kMaxListFileBytes = 16 * 1024 * 1024;

// Our deepest document is four levels (preset, State, PARAMETERS, PARAM).
inline constexpr int kMaxDepth = 32;

// Our elements carry at most four attributes, and one document of ours uses about a dozen distinct element
// and attribute names (a tags file of any length uses four).
inline constexpr int kMaxAttributes = 64;
inline constexpr int kMaxNames = 256;

// Checks the text as described above; true when the framework's parser may be given it.
bool isAcceptable (const juce::String& text, size_t maxBytes = kMaxBytes);

std::unique_ptr<juce::XmlElement> parse (const juce::String& text, size_t maxBytes = kMaxBytes);

// Decodes the bytes (UTF-8, or UTF-16 with a byte-order mark) and parses them.
std::unique_ptr<juce::XmlElement> parse (const juce::MemoryBlock& bytes, size_t maxBytes = kMaxBytes);

std::unique_ptr<juce::XmlElement> readFile (const juce::File& file, size_t maxBytes = kMaxBytes);
} // namespace safexml
