#include "presets/UnreadableFileSetAside.h"

#include "presets/FileContent.h"
#include "presets/PathBytes.h"

#include <string>

namespace
{
constexpr int kMaxSetAsideNumber = 9999;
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

        if (moveWithoutReplacing (file, destination))
            return true;

        // Taken in the meantime: try the next name. Anything else: the file stays where it is.
        if (! isPresent (destination))
            return ! isPresent (file);
    }

    return false;
}
