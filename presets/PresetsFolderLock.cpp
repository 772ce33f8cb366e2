#include "presets/PresetsFolderLock.h"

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

#if JUCE_LINUX || JUCE_MAC || JUCE_BSD
enum class Outcome { locked, busy, unsupported };

// Tries until the deadline while another process holds the lock; any other failure is final.
Outcome lockBefore (int fd, juce::uint32 start)
{
    int pause = 1;

    for (;;)
    {
        if (::flock (fd, LOCK_EX | LOCK_NB) == 0)
            return Outcome::locked;

        if (errno != EWOULDBLOCK && errno != EINTR)
            return Outcome::unsupported;

        if (juce::Time::getMillisecondCounter() - start >= kDeadlineMs)
            return Outcome::busy;

        juce::Thread::sleep (pause);
        pause = juce::jmin (pause * 2, 20);
    }
}
#endif
} // namespace

PresetsFolderLock::PresetsFolderLock (const juce::File& presetsFolder)
{
   #if JUCE_LINUX || JUCE_MAC || JUCE_BSD
    const auto folder = pathBytesOf (presetsFolder);

    if (folder.empty())
        return;

    const auto start = juce::Time::getMillisecondCounter();
    fd = ::open (folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);

    if (fd >= 0)
    {
        const auto outcome = lockBefore (fd, start);

        if (outcome != Outcome::unsupported)
        {
            held = outcome == Outcome::locked;
            return;
        }

        ::close (fd);
    }

    // File systems that lock only files open for writing (NFS) refuse a lock on a folder: every process
    // there refuses it alike, and they all meet on a file beside the lists instead.
    fd = ::open ((folder + "/.zevra-lists.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0666);

    if (fd >= 0)
    {
        const auto outcome = lockBefore (fd, start);
        held = outcome == Outcome::locked;
        refusedEverywhere = outcome == Outcome::unsupported;
    }
    else
    {
        // Nobody can open it either (a folder, a link or another user's file at its name), unless this
        // process is out of descriptors.
        refusedEverywhere = errno != EMFILE && errno != ENFILE;
    }
   #else
    juce::ignoreUnused (presetsFolder);
    held = true;
   #endif
}

PresetsFolderLock::~PresetsFolderLock()
{
   #if JUCE_LINUX || JUCE_MAC || JUCE_BSD
    // Closing the descriptor releases the lock.
    if (fd >= 0)
        ::close (fd);
   #endif
}
