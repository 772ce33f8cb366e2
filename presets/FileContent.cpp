#include "presets/FileContent.h"

#include "presets/PathBytes.h"
#include "presets/SafeXmlReader.h"

#if JUCE_LINUX || JUCE_MAC || JUCE_BSD
 #include <cerrno>
 #include <fcntl.h>
 #include <sys/stat.h>
 #include <unistd.h>
#endif

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace
{
// Reads until end of file; more than maxBytes means the file grew past the bound and is refused. The
// buffer starts at the size the file had and grows only if it grows.
template <typename ReadFn>
std::optional<juce::MemoryBlock> readAtMost (size_t expectedBytes, size_t maxBytes, ReadFn&& readSome)
{
    juce::MemoryBlock block;
    block.setSize (juce::jmin (expectedBytes, maxBytes) + 1, false);
    size_t total = 0;

    while (total <= maxBytes)
    {
        if (total == block.getSize())
            block.setSize (juce::jmin (block.getSize() * 2, maxBytes + 1), false);

        const auto got = readSome (static_cast<char*> (block.getData()) + total, block.getSize() - total);

        if (got < 0)
            return std::nullopt;

        if (got == 0)
            break;

        total += (size_t) got;
    }

    if (total > maxBytes)
        return std::nullopt;

    block.setSize (total, false);
    return block;
}

#if JUCE_LINUX || JUCE_MAC || JUCE_BSD
bool writeAll (int fd, const char* data, size_t size)
{
    while (size > 0)
    {
        const auto written = ::write (fd, data, size);

        if (written < 0 && errno == EINTR)
            continue;

        if (written <= 0)
            return false;

        data += written;
        size -= (size_t) written;
    }

    return true;
}

// The rename itself is on the disk only once its folder is.
void flushFolder (const std::string& folder)
{
    const int fd = ::open (folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);

    if (fd >= 0)
    {
        ::fsync (fd);
        ::close (fd);
    }
}

// Makes an empty file, or an empty folder, only where nothing is; errno tells why not.
bool claimWithPlaceholder (const std::string& path, bool asFolder)
{
    if (asFolder)
        return ::mkdir (path.c_str(), 0700) == 0;

    const int fd = ::open (path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);

    if (fd < 0)
        return false;

    ::close (fd);
    return true;
}

std::string randomHex (juce::Random& random)
{
    static constexpr char digits[] = "0123456789abcdef";
    auto bits = (juce::uint32) random.nextInt();
    std::string hex (8, '0');

    for (auto& digit : hex)
    {
        digit = digits[bits & 15];
        bits >>= 4;
    }

    return hex;
}
#endif
} // namespace

std::optional<juce::MemoryBlock> readRegularFileBounded (const juce::File& file, size_t maxBytes)
{
    const auto path = pathBytesOf (file);

    if (path.empty())
        return std::nullopt;

   #if JUCE_LINUX || JUCE_MAC || JUCE_BSD
    // Non-blocking open: opening a FIFO for reading would otherwise wait for a writer.
    const int fd = ::open (path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);

    if (fd < 0)
        return std::nullopt;

    struct stat status {};
    std::optional<juce::MemoryBlock> result;

    if (::fstat (fd, &status) == 0 && S_ISREG (status.st_mode) && (juce::uint64) status.st_size <= maxBytes)
    {
        result = readAtMost ((size_t) status.st_size, maxBytes, [fd] (char* destination, size_t count) -> long
        {
            for (;;)
            {
                const auto got = ::read (fd, destination, count);

                if (got >= 0 || errno != EINTR)
                    return (long) got;
            }
        });
    }

    ::close (fd);
    return result;
   #else
    if (! file.existsAsFile() || file.getSize() > (juce::int64) maxBytes)
        return std::nullopt;

    juce::FileInputStream in (file);

    if (! in.openedOk())
        return std::nullopt;

    return readAtMost ((size_t) file.getSize(), maxBytes, [&in] (char* destination, size_t count) -> long
    {
        return (long) in.read (destination, (int) juce::jmin (count, (size_t) 1 << 20));
    });
   #endif
}

namespace
{
#if JUCE_LINUX || JUCE_MAC || JUCE_BSD
// Writes the bytes to a new hidden file of fixed-length name beside the target and flushes it; it gets the
// mode given, else the default one, which the process's umask shapes. Its path, or empty when not written.
std::string writeTemporaryBeside (const juce::File& file, const void* data, size_t size, std::optional<mode_t> mode)
{
    const auto path = pathBytesOf (file);

    if (path.empty() || pathBytesOf (parentFolderOf (file)) == path || fileNameBytesOf (file).empty())
        return {};

    // A hidden name of fixed length: a target whose name is as long as the file system allows can still be
    // written, and a leftover of a crash matches no "*.xml" listing, so it is never read as a preset.
    const auto prefix = pathBytesOf (childWithNameBytes (parentFolderOf (file), ".zevra-"));
    juce::Random random;

    for (int attempt = 0; attempt < 100; ++attempt)
    {
        auto temporary = prefix + randomHex (random) + ".tmp";
        const int fd = ::open (temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode.has_value() ? 0600 : 0666);

        if (fd < 0)
        {
            if (errno == EEXIST)
                continue;

            return {};
        }

        const auto written = writeAll (fd, static_cast<const char*> (data), size)
                             && (! mode.has_value() || ::fchmod (fd, *mode) == 0)
                             && ::fsync (fd) == 0;
        const auto closed = ::close (fd) == 0;

        if (written && closed)
            return temporary;

        ::unlink (temporary.c_str());
        return {};
    }

    return {};
}
#endif

// Renames the file to a path where nothing is: taken when something is there, also when it got there
// after the path was last looked at. Where the file system cannot refuse to replace in a rename, the name is
// claimed by a step that fails when it is there: a hard link to the file, else an empty file (for a folder, an
// empty folder) created only where nothing is, which the rename then replaces.
FileCreateResult renameWithoutReplacing (const std::string& source, const std::string& destination)
{
   #if JUCE_LINUX
    if (::renameat2 (AT_FDCWD, source.c_str(), AT_FDCWD, destination.c_str(), RENAME_NOREPLACE) == 0)
        return FileCreateResult::created;

    if (errno == EEXIST)
        return FileCreateResult::taken;

    if (errno != EINVAL && errno != ENOSYS)
        return FileCreateResult::failed;
   #endif

   #if JUCE_LINUX || JUCE_MAC || JUCE_BSD
    // A link is made, never followed: a moved link stays a link.
    if (::linkat (AT_FDCWD, source.c_str(), AT_FDCWD, destination.c_str(), 0) == 0)
    {
        if (::unlink (source.c_str()) == 0 || errno == ENOENT)
            return FileCreateResult::created;

        // A file moved must not stay at both names, or it would be moved again.
        ::unlink (destination.c_str());
        return FileCreateResult::failed;
    }

    if (errno == EEXIST)
        return FileCreateResult::taken;

    // A folder has no hard links, and a rename puts a folder only over an empty folder: its placeholder is one.
    struct stat status {};
    const auto movesFolder = ::lstat (source.c_str(), &status) == 0 && S_ISDIR (status.st_mode);

    if (claimWithPlaceholder (destination, movesFolder))
    {
        if (std::rename (source.c_str(), destination.c_str()) == 0)
            return FileCreateResult::created;

        // Nobody else replaces an empty placeholder: a save replaces only a file holding its preset.
        movesFolder ? ::rmdir (destination.c_str()) : ::unlink (destination.c_str());
        return FileCreateResult::failed;
    }

    if (errno == EEXIST)
        return FileCreateResult::taken;
   #endif

    // Neither is possible here: the check before the rename has to do.
    if (isPresent (fileWithPathBytes (destination)))
        return FileCreateResult::taken;

    return std::rename (source.c_str(), destination.c_str()) == 0 ? FileCreateResult::created : FileCreateResult::failed;
}
} // namespace

bool replaceFileContent (const juce::File& file, const void* data, size_t size)
{
   #if JUCE_LINUX || JUCE_MAC || JUCE_BSD
    const auto path = pathBytesOf (file);

    // The file replaced keeps its mode (a tags file kept private stays private).
    struct stat existing {};
    const auto keepsMode = ::stat (path.c_str(), &existing) == 0 && S_ISREG (existing.st_mode);
    const auto temporary = writeTemporaryBeside (file, data, size, keepsMode ? std::optional<mode_t> (existing.st_mode & 07777) : std::nullopt);

    if (temporary.empty())
        return false;

    if (std::rename (temporary.c_str(), path.c_str()) == 0)
    {
        flushFolder (pathBytesOf (parentFolderOf (file)));
        return true;
    }

    ::unlink (temporary.c_str());
    return false;
   #else
    return file.replaceWithData (data, size);
   #endif
}

FileCreateResult createFileContent (const juce::File& file, const void* data, size_t size)
{
   #if JUCE_LINUX || JUCE_MAC || JUCE_BSD
    const auto temporary = writeTemporaryBeside (file, data, size, std::nullopt);

    if (temporary.empty())
        return FileCreateResult::failed;

    const auto result = renameWithoutReplacing (temporary, pathBytesOf (file));

    if (result == FileCreateResult::created)
        flushFolder (pathBytesOf (parentFolderOf (file)));
    else
        ::unlink (temporary.c_str());

    return result;
   #else
    if (isPresent (file))
        return FileCreateResult::taken;

    return file.replaceWithData (data, size) ? FileCreateResult::created : FileCreateResult::failed;
   #endif
}

size_t digestOf (const void* data, size_t size)
{
    return std::hash<std::string_view>() (std::string_view (static_cast<const char*> (data), size));
}

XmlWriteResult writeXmlDocument (const juce::XmlElement& document, const juce::File& file, size_t maxBytes,
                                 FileWrite how, size_t* writtenDigest)
{
    juce::MemoryOutputStream text;
    document.writeTo (text);

    if (text.getDataSize() > maxBytes || ! safexml::isAcceptable (text.toUTF8(), maxBytes))
        return XmlWriteResult::refused;

    if (how == FileWrite::create)
    {
        const auto created = createFileContent (file, text.getData(), text.getDataSize());

        if (created != FileCreateResult::created)
            return created == FileCreateResult::taken ? XmlWriteResult::taken : XmlWriteResult::failed;
    }
    else if (! replaceFileContent (file, text.getData(), text.getDataSize()))
    {
        return XmlWriteResult::failed;
    }

    if (writtenDigest != nullptr)
        *writtenDigest = digestOf (text.getData(), text.getDataSize());

    return XmlWriteResult::written;
}

bool moveWithoutReplacing (const juce::File& from, const juce::File& to)
{
    return renameWithoutReplacing (pathBytesOf (from), pathBytesOf (to)) == FileCreateResult::created;
}

bool deleteFileAt (const juce::File& file)
{
   #if JUCE_LINUX || JUCE_MAC || JUCE_BSD
    const auto path = pathBytesOf (file);
    return ! path.empty() && (::unlink (path.c_str()) == 0 || errno == ENOENT);
   #else
    return file.deleteFile();
   #endif
}
