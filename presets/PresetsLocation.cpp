#include "presets/PresetsLocation.h"

namespace
{
bool isUsableFolder (const juce::File& folder)
{
    return folder.getFullPathName().isNotEmpty() && ! folder.isRoot();
}
} // namespace

juce::File defaultPresetsFolderLocation()
{
   #if ! JUCE_WINDOWS
    // Without a home the application-data folder would resolve to "/.config".
    if (! isUsableFolder (juce::File::getSpecialLocation (juce::File::userHomeDirectory)))
        return {};
   #endif

    const auto applicationData = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);

    if (! isUsableFolder (applicationData))
        return {};

    return applicationData.getChildFile ("Tolvarine").getChildFile ("Zevra").getChildFile ("Presets");
}
