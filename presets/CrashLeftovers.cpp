#include "presets/CrashLeftovers.h"

#include "presets/FolderListing.h"
#include "presets/PathBytes.h"

#include <string>

#if JUCE_LINUX || JUCE_MAC || JUCE_BSD
 #include <ctime>
 #include <sys/stat.h>
 #include <unistd.h>
#endif

namespace
{
#if JUCE_LINUX || JUCE_MAC || JUCE_BSD
constexpr time_t kMinAgeSeconds = 60 * 60;

bool isLeftoverName (const std::string& name)
{
    static const std::string prefix = ".zevra-", suffix = ".tmp";
    constexpr size_t digits = 8;

    if (name.size() != prefix.size() + digits + suffix.size() || name.compare (0, prefix.size(), prefix) != 0
        || name.compare (prefix.size() + digits, suffix.size(), suffix) != 0)
        return false;

    for (size_t i = prefix.size(); i < prefix.size() + digits; ++i)
        if (! ((name[i] >= '0' && name[i] <= '9') || (name[i] >= 'a' && name[i] <= 'f')))
            return false;

    return true;
}

// Old leftovers in the folder go; a link of their name is left, whatever it leads to.
void removeFrom (const juce::File& folder, time_t olderThan)
{
    for (const auto& file : listSorted (folder, juce::File::findFiles, ".zevra-*.tmp"))
    {
        const auto path = pathBytesOf (file);
        struct stat status {};

        if (isLeftoverName (fileNameBytesOf (file)) && ::lstat (path.c_str(), &status) == 0 && S_ISREG (status.st_mode)
            && status.st_mtime < olderThan)
            ::unlink (path.c_str());
    }
}

// A folder, not a link to one, which may lead out of the presets folder.
bool isRealFolder (const juce::File& folder)
{
    struct stat status {};
    return ::lstat (pathBytesOf (folder).c_str(), &status) == 0 && S_ISDIR (status.st_mode);
}
#endif
} // namespace

void removeCrashLeftovers (const juce::File& presetsFolder)
{
   #if JUCE_LINUX || JUCE_MAC || JUCE_BSD
    if (pathBytesOf (presetsFolder).empty())
        return;

    const auto olderThan = std::time (nullptr) - kMinAgeSeconds;
    removeFrom (presetsFolder, olderThan);

    for (const auto& bankFolder : listSorted (presetsFolder, juce::File::findDirectories, "*"))
        if (isRealFolder (bankFolder))
            removeFrom (bankFolder, olderThan);
   #else
    // Elsewhere files are replaced through the framework, which leaves no such files.
    juce::ignoreUnused (presetsFolder);
   #endif
}
