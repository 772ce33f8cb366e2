#include "presets/FolderListing.h"

#include <cstdlib>
#include <set>

#if JUCE_LINUX || JUCE_MAC || JUCE_BSD
 #include <stdlib.h>
#endif

namespace
{
constexpr int kMaxDepth = 16;
constexpr int kMaxFiles = 10000;

// The folder's path with every symbolic link resolved; empty when it cannot be resolved.
juce::String realPathOf (const juce::File& folder)
{
   #if JUCE_LINUX || JUCE_MAC || JUCE_BSD
    if (char* resolved = ::realpath (folder.getFullPathName().toRawUTF8(), nullptr))
    {
        const auto path = juce::String::fromUTF8 (resolved);
        std::free (resolved);
        return path;
    }

    return {};
   #else
    // Without a way to resolve links, linked folders are not entered at all.
    return folder.isSymbolicLink() ? juce::String() : folder.getFullPathName();
   #endif
}

void walk (const juce::File& folder, int depth, std::set<juce::String>& visited, juce::Array<juce::File>& found)
{
    const auto realPath = realPathOf (folder);

    if (realPath.isEmpty() || ! visited.insert (realPath).second)
        return;

    for (const auto& file : listSorted (folder, juce::File::findFiles, "*.xml"))
    {
        if (found.size() >= kMaxFiles)
            return;

        found.add (file);
    }

    if (depth >= kMaxDepth)
        return;

    for (const auto& child : listSorted (folder, juce::File::findDirectories, "*"))
        walk (child, depth + 1, visited, found);
}
} // namespace

juce::Array<juce::File> listSorted (const juce::File& folder, int whatToFind, const juce::String& pattern)
{
    auto children = folder.findChildFiles (whatToFind, false, pattern);
    children.sort();
    return children;
}

juce::Array<juce::File> findXmlFilesRecursively (const juce::File& folder)
{
    std::set<juce::String> visited;
    juce::Array<juce::File> found;
    walk (folder, 0, visited, found);
    return found;
}
