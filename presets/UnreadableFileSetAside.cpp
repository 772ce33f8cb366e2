#include "presets/UnreadableFileSetAside.h"

#include "presets/PathBytes.h"

#include <cstdio>
#include <string>

#if JUCE_LINUX
 #include <cerrno>
 #include <fcntl.h>
#endif

namespace
{
constexpr int kMaxSetAsideNumber = 9999;

bool isPresent (const juce::File& file)
{
    return file.exists() || file.isSymbolicLink();
}

// A plain rename of whatever is there (a link is moved, not followed), never replacing a file that
// another instance may have set aside in the meantime.
bool renameWithoutReplacing (const juce::File& from, const juce::File& to)
{
    const auto source = from.getFullPathName().toStdString();
    const auto destination = to.getFullPathName().toStdString();

   #if JUCE_LINUX
    if (::renameat2 (AT_FDCWD, source.c_str(), AT_FDCWD, destination.c_str(), RENAME_NOREPLACE) == 0)
        return true;

    // Some file systems cannot refuse to replace; there the check before the call has to do.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
   #endif

    return ! isPresent (to) && std::rename (source.c_str(), destination.c_str()) == 0;
}
} // namespace

bool setAsideUnreadableFile (const juce::File& file)
{
    // Named from the path's bytes: the folder's own name need not be UTF-8.
    const auto name = fileNameBytesOf (file) + ".unreadable";
    const auto folder = parentFolderOf (file);

    for (int n = 1; n <= kMaxSetAsideNumber; ++n)
    {
        if (! isPresent (file))
            return true;

        const auto destination = childWithNameBytes (folder, n == 1 ? name : name + "-" + std::to_string (n));

        if (isPresent (destination))
            continue;

        if (renameWithoutReplacing (file, destination))
            return true;

        // Taken in the meantime: try the next name. Anything else: the file stays where it is.
        if (! isPresent (destination))
            return ! isPresent (file);
    }

    return false;
}
