#pragma once

// Whole files of the presets folder, read and written by their paths' bytes: a read within a size bound
// that refuses pipes, devices and folders without blocking, so a stray special file cannot hang the host;
// and writes that replace a file as a whole, flushed to the disk, so a reader (another instance, or the next
// start after a power cut) sees the old content or the new, never a part or nothing; or that create a file
// only where nothing is, so a file another process wrote there meanwhile is kept.

#include <juce_core/juce_core.h>

#include <optional>

std::optional<juce::MemoryBlock> readRegularFileBounded (const juce::File& file, size_t maxBytes);

// Writes the bytes to a hidden file of fixed-length name beside the target, flushes it, gives it the mode of
// the file it replaces, and renames it over the target. False when nothing was replaced.
bool replaceFileContent (const juce::File& file, const void* data, size_t size);

enum class FileCreateResult { created, taken, failed };

// The same for a file that must not exist yet: the temporary file is moved to the path only while nothing is
// there, so a file another process put there after the path was found free is kept, and the result is taken.
// Unless created, the temporary file is removed.
FileCreateResult createFileContent (const juce::File& file, const void* data, size_t size);

// A digest of a file's bytes: a reader that kept the digest of what it last read or wrote can tell whether
// the file changed since without parsing it again.
size_t digestOf (const void* data, size_t size);

// Whether a write replaces the file at the path, or only creates one where nothing is.
enum class FileWrite { replace, create };

// taken: only when creating, a file was at the path.
enum class XmlWriteResult { written, refused, failed, taken };

// Writes the document in the framework's default text form, unless the program's own reader would refuse
// that text (larger than maxBytes, or beyond any other of its bounds): what it held would be gone at the
// next start. When written, the digest of the bytes written goes to writtenDigest if given.
XmlWriteResult writeXmlDocument (const juce::XmlElement& document, const juce::File& file, size_t maxBytes,
                                 FileWrite how = FileWrite::replace, size_t* writtenDigest = nullptr);


// Renames the file (a link is moved, not followed) to a path where nothing is, never replacing what another
// process may have put there meanwhile. False when it was not moved.
bool moveWithoutReplacing (const juce::File& from, const juce::File& to);

// Removes the file (a link itself, not what it leads to). True when nothing is left at the path.
bool deleteFileAt (const juce::File& file);
