#include "presets/PresetsLocation.h"

#include "presets/PathBytes.h"

#include <cstdlib>
#include <cstring>

namespace
{
bool isUsableFolder (const juce::File& folder)
{
    return folder.getFullPathName().isNotEmpty() && ! folder.isRoot();
}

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
    if (! isUsableFolder (juce::File::getSpecialLocation (juce::File::userHomeDirectory)))
        return {};
   #endif

    const auto folder = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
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
