// Tag colours ("tags.xml") and the hidden list ("hidden.xml"). Several instances share these files,
// so a save re-reads the file and applies only this instance's own changes before writing it back. A
// file that is there but cannot be read is set aside, never overwritten.

#include "presets/PresetManager.h"

#include "presets/SafeXmlReader.h"
#include "presets/UnreadableFileSetAside.h"
#include "presets/XmlNumbers.h"

#include <algorithm>
#include <optional>

namespace
{
bool isPresent (const juce::File& file)
{
    return file.exists() || file.isSymbolicLink();
}

// Absent reads as empty; nullopt when a file is there but cannot be read as the expected document.
template <typename Result, typename ReadChild>
std::optional<Result> readListFile (const juce::File& file, const char* rootName, const char* childName, ReadChild&& readChild)
{
    Result result;

    if (file.getFullPathName().isEmpty() || ! isPresent (file))
        return result;

    const auto xml = safexml::readFile (file);

    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (rootName))
        return std::nullopt;

    for (auto* child : xml->getChildIterator())
        if (child->getTagName().equalsIgnoreCase (childName))
            readChild (*child, result);

    return result;
}

std::optional<std::map<juce::String, int>> readTagsFile (const juce::File& file)
{
    return readListFile<std::map<juce::String, int>> (file, "ZevraTags", "Tag",
                                                      [] (const juce::XmlElement& tag, std::map<juce::String, int>& tags)
    {
        const auto key = tag.getStringAttribute ("name");
        const auto colour = readDecimalInt (tag.getStringAttribute ("colour"));

        if (key.isNotEmpty() && colour > 0)
            tags[key] = colour;
    });
}

std::optional<juce::StringArray> readHiddenFile (const juce::File& file)
{
    return readListFile<juce::StringArray> (file, "HiddenPresets", "Preset",
                                            [] (const juce::XmlElement& preset, juce::StringArray& keys)
    {
        keys.add (preset.getStringAttribute ("key"));
    });
}
} // namespace

void PresetManager::loadTags()
{
    tags = readTagsFile (getTagsFile()).value_or (std::map<juce::String, int>());
    tagsOnDisk = tags;
}

void PresetManager::saveTags()
{
    if (isMemoryOnly())
        return;

    const auto file = getTagsFile();
    const auto onDisk = readTagsFile (file);

    if (! onDisk.has_value() && ! setAsideUnreadableFile (file))
        return;

    auto merged = onDisk.value_or (tagsOnDisk);

    for (const auto& key : pendingTagErasures)
        merged.erase (key);

    for (const auto& known : tagsOnDisk)
        if (tags.count (known.first) == 0)
            merged.erase (known.first);

    for (const auto& [key, colour] : tags)
    {
        const auto known = tagsOnDisk.find (key);

        if (known == tagsOnDisk.end() || known->second != colour || pendingTagErasures.contains (key))
            merged[key] = colour;
    }

    juce::XmlElement document ("ZevraTags");

    for (const auto& [key, colour] : merged)
    {
        auto* tag = document.createNewChildElement ("Tag");
        tag->setAttribute ("name", key);
        tag->setAttribute ("colour", colour);
    }

    if (! writeDocument (document, file))
        return;

    tags = merged;
    tagsOnDisk = std::move (merged);
    pendingTagErasures.clear();
}

void PresetManager::setPresetTag (int index, int colour)
{
    const auto key = getPresetKey (index);

    if (key.isEmpty())
        return;

    if (colour > 0)
    {
        tags[key] = colour;
    }
    else
    {
        tags.erase (key);
        pendingTagErasures.addIfNotAlreadyThere (key);
    }

    saveTags();
}

int PresetManager::getPresetTag (int index) const
{
    const auto found = tags.find (getPresetKey (index));
    return found != tags.end() ? found->second : 0;
}

juce::File PresetManager::getHiddenFile() const
{
    const auto folder = getPresetsFolder();
    return folder.getFullPathName().isEmpty() ? juce::File() : folder.getChildFile ("hidden.xml");
}

void PresetManager::loadHiddenList()
{
    hiddenKeys = readHiddenFile (getHiddenFile()).value_or (juce::StringArray());
    hiddenKeysOnDisk = hiddenKeys;
}

void PresetManager::saveHiddenList()
{
    if (isMemoryOnly())
        return;

    const auto file = getHiddenFile();
    const auto onDisk = readHiddenFile (file);

    if (! onDisk.has_value() && ! setAsideUnreadableFile (file))
        return;

    auto merged = onDisk.value_or (hiddenKeysOnDisk);

    for (const auto& key : hiddenKeysOnDisk)
        if (! hiddenKeys.contains (key))
            merged.removeString (key);

    for (const auto& key : pendingUnhides)
        merged.removeString (key);

    for (const auto& key : hiddenKeys)
        if (! hiddenKeysOnDisk.contains (key))
            merged.addIfNotAlreadyThere (key);

    juce::XmlElement document ("HiddenPresets");

    for (const auto& key : merged)
        document.createNewChildElement ("Preset")->setAttribute ("key", key);

    if (! writeDocument (document, file))
        return;

    hiddenKeys = merged;
    hiddenKeysOnDisk = std::move (merged);
    pendingUnhides.clear();
}

void PresetManager::unhidePresets (const juce::StringArray& keys)
{
    bool hiddenHere = false;

    for (const auto& key : keys)
    {
        hiddenHere = hiddenHere || hiddenKeys.contains (key);
        hiddenKeys.removeString (key);
    }

    if (isMemoryOnly())
        return;

    // Another instance may have hidden one of them since this one read the list.
    const auto onDisk = readHiddenFile (getHiddenFile());
    const auto hiddenOnDisk = onDisk.has_value()
                              && std::any_of (keys.begin(), keys.end(), [&] (const juce::String& key) { return onDisk->contains (key); });

    if (! hiddenHere && ! hiddenOnDisk)
        return;

    for (const auto& key : keys)
        pendingUnhides.addIfNotAlreadyThere (key);

    saveHiddenList();
}
