#include "presets/CrashLeftovers.h"

#include "presets/PathBytes.h"

#include <string>

#if JUCE_LINUX || JUCE_MAC || JUCE_BSD
 #include <ctime>
 #include <dirent.h>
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

// One pass over the folder: old leftovers go, and with subFolders given, the real folders in it (not
// links to folders, which may lead out of the presets folder) are collected.
void removeFrom (const juce::File& folder, time_t olderThan, juce::Array<juce::File>* subFolders)
{
    auto* directory = ::opendir (pathBytesOf (folder).c_str());

    if (directory == nullptr)
        return;

    while (const auto* entry = ::readdir (directory))
    {
        const std::string name (entry->d_name);
        const auto leftover = isLeftoverName (name);

        if (name == "." || name == ".." || (! leftover && subFolders == nullptr))
            continue;

        const auto path = pathBytesOf (childWithNameBytes (folder, name));
        struct stat status {};

        if (::lstat (path.c_str(), &status) != 0)
            continue;

        if (leftover && S_ISREG (status.st_mode) && status.st_mtime < olderThan)
            ::unlink (path.c_str());
        else if (subFolders != nullptr && S_ISDIR (status.st_mode))
            subFolders->add (childWithNameBytes (folder, name));
    }

    ::closedir (directory);
}
#endif
} // namespace

void removeCrashLeftovers (const juce::File& presetsFolder)
{
   #if JUCE_LINUX || JUCE_MAC || JUCE_BSD
    if (pathBytesOf (presetsFolder).empty())
        return;

    const auto olderThan = std::time (nullptr) - kMinAgeSeconds;
    juce::Array<juce::File> bankFolders;
    removeFrom (presetsFolder, olderThan, &bankFolders);

    for (const auto& bankFolder : bankFolders)
        removeFrom (bankFolder, olderThan, nullptr);
   #else
    // Elsewhere files are replaced through the framework, which leaves no such files.
    juce::ignoreUnused (presetsFolder);
   #endif
}
