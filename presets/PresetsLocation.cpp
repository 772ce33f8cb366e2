#include "presets/PresetsLocation.h"

#include "presets/FileContent.h"
#include "presets/PathBytes.h"
#include "presets/Utf8Text.h"

#include <cstdlib>
#include <cstring>

namespace
{
bool isUsableFolder (const juce::File& folder)
{
    return folder.getFullPathName().isNotEmpty() && ! folder.isRoot();
}

#if JUCE_LINUX || JUCE_BSD
// A user-dirs.dirs holds a few hundred bytes; a larger file is taken as none.
constexpr size_t maxUserDirsBytes = 256 * 1024;

// The folder the framework's userApplicationDataDirectory names, found the way it finds it but without
// its reading of user-dirs.dirs, which opens the file blocking and reads it to its end: a FIFO there
// hangs the host's scan, a link to /dev/zero reads until memory runs out. The first XDG_CONFIG_HOME
// line naming an existing folder wins; else it is home/.config.
juce::File configFolderOf (const juce::File& home)
{
    if (const auto bytes = readRegularFileBounded (home.getChildFile (".config/user-dirs.dirs"), maxUserDirsBytes))
    {
        for (const auto& rawLine : juce::StringArray::fromLines (decodeFileText (bytes->getData(), bytes->getSize())))
        {
            const auto line = rawLine.trimStart();

            if (! line.startsWith ("XDG_CONFIG_HOME"))
                continue;

            const auto path = line.replace ("$HOME", home.getFullPathName())
                                  .fromFirstOccurrenceOf ("=", false, false).trim().unquoted();

            if (path.isEmpty())
                continue;

            // As the framework takes a path: "~" is a home folder, a relative one lies in the working folder.
            const auto folder = path.startsWithChar ('/') || path.startsWithChar ('~')
                                    ? juce::File (path)
                                    : juce::File::getCurrentWorkingDirectory().getChildFile (path);

            if (folder.isDirectory())
                return folder;
        }
    }

    return home.getChildFile (".config");
}
#endif

// The user's application-data folder; empty when there is no usable one.
juce::File applicationDataFolder()
{
   #if JUCE_LINUX || JUCE_BSD
    // A home folder whose name is no UTF-8 is taken as its bytes: the framework would make text of them
    // by decoding, which miscounts them. Its application-data folder there is "~/.config" as well.
    if (const char* home = std::getenv ("HOME"); home != nullptr
        && ! juce::CharPointer_UTF8::isValidString (home, (int) std::strlen (home)))
    {
        if (home[0] != '/' || std::strcmp (home, "/") == 0)
            return {};

        return childWithNameBytes (fileWithPathBytes (home), ".config");
    }
   #endif

   #if ! JUCE_WINDOWS
    // Without a home the application-data folder would resolve to "/.config".
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);

    if (! isUsableFolder (home))
        return {};
   #endif

   #if JUCE_LINUX || JUCE_BSD
    const auto folder = configFolderOf (home);
   #else
    const auto folder = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
   #endif

    return isUsableFolder (folder) ? folder : juce::File();
}
} // namespace

juce::File defaultPresetsFolderLocation()
{
    const auto applicationData = applicationDataFolder();

    if (applicationData.getFullPathName().isEmpty())
        return {};

    return applicationData.getChildFile ("Tolvarine").getChildFile ("Zevra").getChildFile ("Presets");
}
