/*
 * Byte-level path helpers. Each one takes a File's path as bytes with pathBytesOf, works on it
 * with plain string operations on the platform separator, and turns the result back into a File
 * with fileWithPathBytes. On POSIX systems, folder and presence checks call stat or lstat on those
 * bytes directly; elsewhere the framework's own calls are used.
 */
#include "presets/PathBytes.h"

#if JUCE_LINUX || JUCE_MAC || JUCE_BSD
 #include <cerrno>
 #include <sys/stat.h>
#endif

namespace
{
#if JUCE_WINDOWS
constexpr char separator = '\\';
#else
constexpr char separator = '/';
#endif

// The component after the last separator, and where it starts.
size_t nameStart (const std::string& path)
{
    // For "/a/b.xml" this gives 3. A path with no separator gives 0, so the whole path is the
    // name.
    const auto last = path.find_last_of (separator);
    return last == std::string::npos ? 0 : last + 1;
}

#if JUCE_LINUX || JUCE_MAC || JUCE_BSD
bool isFolder (const std::string& path)
{
    struct stat status {};
    return ::stat (path.c_str(), &status) == 0 && S_ISDIR (status.st_mode);
}
#endif
} // namespace

std::string pathBytesOf (const juce::File& file)
{
    return file.getFullPathName().toStdString();
}

juce::File fileWithPathBytes (const std::string& bytes)
{
    if (bytes.empty())
        return {};

    // Copied byte for byte: the framework's other ways of making text from bytes decode them first.
    const auto* start = bytes.data();
    return juce::File::createFileWithoutCheckingPath (
        juce::String (juce::CharPointer_UTF8 (start), juce::CharPointer_UTF8 (start + bytes.size())));
}

juce::File parentFolderOf (const juce::File& file)
{
    const auto path = pathBytesOf (file);
    const auto last = path.find_last_of (separator);

    if (last == std::string::npos)
        return file;

    // "/a/b" gives "/a". "/a" has its separator at 0 and gives "/". "/" also gives "/", which is
    // why the root is its own parent.
    return fileWithPathBytes (last == 0 ? path.substr (0, 1) : path.substr (0, last));
}

bool isFileSystemRoot (const juce::File& file)
{
    return pathBytesOf (parentFolderOf (file)) == pathBytesOf (file);
}

bool liesDirectlyIn (const juce::File& file, const juce::File& folder)
{
    return pathBytesOf (parentFolderOf (file)) == pathBytesOf (folder);
}

std::string fileNameBytesOf (const juce::File& file)
{
    const auto path = pathBytesOf (file);
    return path.substr (nameStart (path));
}

juce::File childWithNameBytes (const juce::File& folder, const std::string& name)
{
    auto path = pathBytesOf (folder);

    if (path.empty() || path.back() != separator)
        path += separator;

    return fileWithPathBytes (path + name);
}

bool hasFileName (const juce::File& file, const char* name)
{
    return fileNameBytesOf (file) == name;
}

bool isInsideFolder (const juce::File& file, const juce::File& folder)
{
    auto root = pathBytesOf (folder);
    const auto path = pathBytesOf (file);

    if (root.empty())
        return false;

    if (root.back() != separator)
        root += separator;

    // The path must be longer than the folder's path plus its separator. So the folder itself is
    // not inside, and "/ab/x" is not inside "/a", because the prefix compared is "/a/".
    if (path.size() <= root.size() || path.compare (0, root.size(), root) != 0)
        return false;

    // The bound start <= size also visits the piece after a trailing separator. "/a/b/" therefore
    // ends in an empty component and is refused, as is "/a/b/../c" because of its "..".
    for (size_t start = root.size(); start <= path.size();)
    {
        const auto end = std::min (path.find (separator, start), path.size());
        const auto component = path.substr (start, end - start);

        if (component.empty() || component == "." || component == "..")
            return false;

        start = end + 1;
    }

    return true;
}

bool isPresent (const juce::File& file)
{
   #if JUCE_LINUX || JUCE_MAC || JUCE_BSD
    const auto path = pathBytesOf (file);
    struct stat status {};
    // lstat does not follow links, so a dangling link still counts as present.
    return ! path.empty() && ::lstat (path.c_str(), &status) == 0;
   #else
    return file.exists() || file.isSymbolicLink();
   #endif
}

bool createFolderWithParents (const juce::File& folder)
{
   #if JUCE_LINUX || JUCE_MAC || JUCE_BSD
    const auto path = pathBytesOf (folder);

    if (path.empty())
        return false;

    if (isFolder (path))
        return true;

    // Each missing component in turn, from the first one that does not exist.
    for (auto end = path.find (separator, 1);; end = path.find (separator, end + 1))
    {
        const auto prefix = path.substr (0, end);

        // A prefix ending in a separator, as from a doubled "//", is skipped. EEXIST is accepted
        // when the folder appeared meanwhile.
        if (! prefix.empty() && prefix.back() != separator && ! isFolder (prefix))
            if (::mkdir (prefix.c_str(), 0777) != 0 && errno != EEXIST)
                return false;

        if (end == std::string::npos)
            break;
    }

    // Checked again because EEXIST can also come from a file of that name.
    return isFolder (path);
   #else
    return folder.createDirectory().wasOk() && folder.isDirectory();
   #endif
}
