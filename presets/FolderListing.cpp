#include "presets/FolderListing.h"

#include "presets/PathBytes.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#if JUCE_LINUX || JUCE_MAC || JUCE_BSD
 #include <dirent.h>
 #include <fnmatch.h>
 #include <sys/stat.h>
#endif

namespace
{
constexpr int kMaxDepth = 16;
constexpr int kMaxFiles = 10000;

#if JUCE_LINUX || JUCE_MAC || JUCE_BSD
// A folder is known by its device and inode: its path may be no UTF-8, and text made from such bytes can
// end at the first broken character, so two folders would compare equal by their paths.
using FolderIdentity = std::pair<dev_t, ino_t>;

bool identityOf (const juce::File& folder, FolderIdentity& identity)
{
    struct stat status {};

    if (::stat (pathBytesOf (folder).c_str(), &status) != 0 || ! S_ISDIR (status.st_mode))
        return false;

    identity = { status.st_dev, status.st_ino };
    return true;
}

// The path with every link resolved, as bytes; empty when it cannot be resolved (a dangling link).
std::string realPathOf (const juce::File& file)
{
    std::string path;

    if (auto* resolved = ::realpath (pathBytesOf (file).c_str(), nullptr))
    {
        path = resolved;
        ::free (resolved);
    }

    return path;
}

// An entry that is no link is taken; a link only when what it leads to lies inside the imported folder,
// so a link to "/" or to a folder elsewhere brings in nothing from outside.
bool staysInside (const juce::File& entry, const std::string& realRoot)
{
    struct stat status {};

    if (::lstat (pathBytesOf (entry).c_str(), &status) != 0)
        return false;

    return ! S_ISLNK (status.st_mode) || isInsideFolder (fileWithPathBytes (realPathOf (entry)), fileWithPathBytes (realRoot));
}
#else
// Without device and inode, no link is followed at all.
using FolderIdentity = juce::String;

bool identityOf (const juce::File& folder, FolderIdentity& identity)
{
    if (folder.isSymbolicLink() || ! folder.isDirectory())
        return false;

    identity = folder.getFullPathName();
    return true;
}

std::string realPathOf (const juce::File&)
{
    return {};
}

bool staysInside (const juce::File& entry, const std::string&)
{
    return ! entry.isSymbolicLink();
}
#endif

struct Walk
{
    std::string realRoot;
    std::set<FolderIdentity> visited;
    juce::Array<juce::File> found;
};

void walk (const juce::File& folder, int depth, Walk& state)
{
    FolderIdentity identity;

    if (! identityOf (folder, identity) || ! state.visited.insert (identity).second)
        return;

    for (const auto& file : listSorted (folder, juce::File::findFiles, "*.xml"))
    {
        if (state.found.size() >= kMaxFiles)
            return;

        if (staysInside (file, state.realRoot))
            state.found.add (file);
    }

    if (depth >= kMaxDepth)
        return;

    for (const auto& child : listSorted (folder, juce::File::findDirectories, "*"))
        if (staysInside (child, state.realRoot))
            walk (child, depth + 1, state);
}
} // namespace

juce::Array<juce::File> listSorted (const juce::File& folder, int whatToFind, const juce::String& pattern)
{
   #if JUCE_LINUX || JUCE_MAC || JUCE_BSD
    // Read with the system's calls: the framework's listing makes text of each name by decoding it,
    // which miscounts the bytes of a name that is no UTF-8.
    std::vector<std::string> names;
    const auto folderPath = pathBytesOf (folder);

    if (auto* directory = folderPath.empty() ? nullptr : ::opendir (folderPath.c_str()))
    {
        const auto wildcard = pattern.toStdString();

        while (const auto* entry = ::readdir (directory))
        {
            const std::string name (entry->d_name);

            if (name == "." || name == ".." || ::fnmatch (wildcard.c_str(), name.c_str(), FNM_CASEFOLD) != 0)
                continue;

            // As the framework decides: what the path leads to, links followed; anything but a folder is a file.
            struct stat status {};
            const auto path = pathBytesOf (childWithNameBytes (folder, name));
            const auto isFolder = ::stat (path.c_str(), &status) == 0 && S_ISDIR (status.st_mode);

            if ((whatToFind & (isFolder ? juce::File::findDirectories : juce::File::findFiles)) != 0)
                names.push_back (name);
        }

        ::closedir (directory);
    }

    // Byte order, which is code-point order for names that are UTF-8.
    std::sort (names.begin(), names.end());

    juce::Array<juce::File> children;

    for (const auto& name : names)
        children.add (childWithNameBytes (folder, name));

    return children;
   #else
    auto children = folder.findChildFiles (whatToFind, false, pattern);
    children.sort();
    return children;
   #endif
}

juce::Array<juce::File> findXmlFilesRecursively (const juce::File& folder)
{
    Walk state { realPathOf (folder), {}, {} };
    walk (folder, 0, state);
    return state.found;
}
