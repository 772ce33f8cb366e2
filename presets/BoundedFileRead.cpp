/*
 * Reads a whole regular file into memory, refusing anything larger than maxBytes. On POSIX systems
 * it opens the path without blocking, checks through fstat on the same descriptor that it is a
 * regular file within the bound, and only then reads. Elsewhere it asks juce::File for the type
 * and size and reads through a FileInputStream. Either way readAtMost does the reading, so a file
 * that grows after the size check is still refused.
 */
#include "presets/BoundedFileRead.h"

#if JUCE_LINUX || JUCE_MAC || JUCE_BSD
 #include <cerrno>
 #include <fcntl.h>
 #include <sys/stat.h>
 #include <unistd.h>
#endif

namespace
{
// Reads until end of file; more than maxBytes means the file grew past the bound and is refused.
template <typename ReadFn>
std::optional<juce::MemoryBlock> readAtMost (size_t maxBytes, ReadFn&& readSome)
{
    juce::MemoryBlock block;
    // One byte beyond the bound lets growth show: with maxBytes 4, a file now 5 bytes long fills
    // all 5, the loop stops, and total > maxBytes refuses it.
    block.setSize (maxBytes + 1, false);
    size_t total = 0;

    while (total <= maxBytes)
    {
        // The count asked for is never more than the space left, so a read cannot run past the
        // buffer.
        const auto got = readSome (static_cast<char*> (block.getData()) + total, maxBytes + 1 - total);

        if (got < 0)
            return std::nullopt;

        // Zero means end of file, so a file shorter than the bound ends the loop here.
        if (got == 0)
            break;

        total += (size_t) got;
    }

    if (total > maxBytes)
        return std::nullopt;

    // Shrinks to the bytes actually read; an empty file gives an empty block, not nullopt.
    block.setSize (total, false);
    return block;
}
} // namespace

std::optional<juce::MemoryBlock> readRegularFileBounded (const juce::File& file, size_t maxBytes)
{
    const auto path = file.getFullPathName();

    if (path.isEmpty())
        return std::nullopt;

   #if JUCE_LINUX || JUCE_MAC || JUCE_BSD
    // Non-blocking open: opening a FIFO for reading would otherwise wait for a writer.
    const int fd = ::open (path.toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);

    if (fd < 0)
        return std::nullopt;

    struct stat status {};
    std::optional<juce::MemoryBlock> result;

    // A folder, pipe or device, or a regular file over the bound, leaves result empty, and the
    // descriptor is still closed below.
    if (::fstat (fd, &status) == 0 && S_ISREG (status.st_mode) && (juce::uint64) status.st_size <= maxBytes)
    {
        result = readAtMost (maxBytes, [fd] (char* destination, size_t count) -> long
        {
            for (;;)
            {
                const auto got = ::read (fd, destination, count);

                // A read cut short by a signal is retried; any other failure returns negative and
                // refuses the file.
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

    return readAtMost (maxBytes, [&in] (char* destination, size_t count) -> long
    {
        // Reads at most 1 MiB at a time so the count fits the stream's int argument.
        return (long) in.read (destination, (int) juce::jmin (count, (size_t) 1 << 20));
    });
   #endif
}
