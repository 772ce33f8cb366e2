/*
 * Opens or creates a lock file in the presets folder and retries a non-blocking exclusive flock,
 * with growing pauses, until it gets the lock or the deadline passes. The destructor closes the
 * descriptor. On other platforms nothing is locked and writing is always allowed.
 */
#include "presets/ListFilesLock.h"

#include "presets/PathBytes.h"

#if JUCE_LINUX || JUCE_MAC || JUCE_BSD
 #include <cerrno>
 #include <fcntl.h>
 #include <sys/file.h>
 #include <unistd.h>
#endif

namespace
{
constexpr juce::uint32 kDeadlineMs = 3000;
}

ListFilesLock::ListFilesLock (const juce::File& presetsFolder)
{
   #if JUCE_LINUX || JUCE_MAC || JUCE_BSD
    // With no folder path there is no lock file, and acquired stays true.
    if (presetsFolder.getFullPathName().isEmpty())
        return;

    const auto path = pathBytesOf (childWithNameBytes (presetsFolder, ".zevra-lists.lock"));
    // O_NOFOLLOW makes the open fail if a link sits at the lock's name. O_NONBLOCK keeps the open
    // from waiting on a FIFO.
    fd = ::open (path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0666);

    if (fd < 0)
        return;

    const auto start = juce::Time::getMillisecondCounter();
    int pause = 1;

    for (;;)
    {
        if (::flock (fd, LOCK_EX | LOCK_NB) == 0)
            return;

        // A file that cannot be locked at all (a pipe put there) serialises nothing.
        if (errno != EWOULDBLOCK && errno != EINTR)
            return;

        // The counter is unsigned, so the difference stays right across a wrap of the counter.
        if (juce::Time::getMillisecondCounter() - start >= kDeadlineMs)
        {
            acquired = false;
            return;
        }

        juce::Thread::sleep (pause);
        // The pauses run 1, 2, 4, 8, 16, 20, 20… ms.
        pause = juce::jmin (pause * 2, 20);
    }
   #else
    juce::ignoreUnused (presetsFolder);
   #endif
}

ListFilesLock::~ListFilesLock()
{
   #if JUCE_LINUX || JUCE_MAC || JUCE_BSD
    // Closing the file releases the lock.
    if (fd >= 0)
        ::close (fd);
   #endif
}
