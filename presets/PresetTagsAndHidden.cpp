// Tag colours ("tags.xml") and the hidden list ("hidden.xml"). Several instances share these files,
// so a save re-reads the file and applies only this instance's own changes before writing it back. A
// file that is there but cannot be read is set aside, never overwritten. Lists can be long (tens of
// thousands of keys): every merge is a pass over sets, never a search of a list per key.

#include "presets/PresetManager.h"

#include "presets/ListFilesLock.h"
#include "presets/NumbersFromText.h"
#include "presets/SafeXmlReader.h"
#include "presets/UnreadableFileSetAside.h"

#include <algorithm>
#include <optional>
#include <set>

namespace
{
using KeySet = std::set<juce::String>;

KeySet setOf (const juce::StringArray& keys)
{
    return KeySet (keys.begin(), keys.end());
}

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

    const auto xml = safexml::readFile (file, safexml::kMaxListFileBytes);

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

// Children are put in front, last first: the framework appends a child by walking all the others.
juce::XmlElement tagsDocument (const std::map<juce::String, int>& tags)
{
    juce::XmlElement document ("ZevraTags");

    for (auto entry = tags.rbegin(); entry != tags.rend(); ++entry)
    {
        auto* tag = new juce::XmlElement ("Tag");
        tag->setAttribute ("name", entry->first);
        tag->setAttribute ("colour", entry->second);
        document.prependChildElement (tag);
    }

    return document;
}

juce::XmlElement hiddenDocument (const juce::StringArray& keys)
{
    juce::XmlElement document ("HiddenPresets");

    for (int i = keys.size(); --i >= 0;)
    {
        auto* preset = new juce::XmlElement ("Preset");
        preset->setAttribute ("key", keys[i]);
        document.prependChildElement (preset);
    }

    return document;
}
} // namespace

void PresetManager::loadTags()
{
    tags = readTagsFile (getTagsFile()).value_or (std::map<juce::String, int>());
    tagsOnDisk = tags;
}

bool PresetManager::saveTags()
{
    if (isMemoryOnly())
        return true;

    const ListFilesLock lock (getPresetsFolder());
    return lock.mayWrite() && saveTagsLocked();
}

bool PresetManager::saveTagsLocked()
{
    const auto file = getTagsFile();
    const auto onDisk = readTagsFile (file);

    if (! onDisk.has_value() && ! setAsideUnreadableFile (file))
        return false;

    // What the file holds with this instance's erasures applied; then its settings on top.
    auto withErasures = onDisk.value_or (tagsOnDisk);
    const auto erased = setOf (pendingTagErasures);

    for (const auto& key : erased)
        withErasures.erase (key);

    for (const auto& known : tagsOnDisk)
        if (tags.count (known.first) == 0)
            withErasures.erase (known.first);

    auto merged = withErasures;

    for (const auto& [key, colour] : tags)
    {
        const auto known = tagsOnDisk.find (key);

        if (known == tagsOnDisk.end() || known->second != colour || erased.count (key) > 0)
            merged[key] = colour;
    }

    auto result = writeDocument (tagsDocument (merged), file, safexml::kMaxListFileBytes);
    const auto complete = result == XmlWriteResult::written;

    // Tags too long to be read back are refused rather than shown until the next start; every other
    // tag stays as it was.
    if (result == XmlWriteResult::refused)
    {
        merged = std::move (withErasures);
        result = writeDocument (tagsDocument (merged), file, safexml::kMaxListFileBytes);
    }

    if (result != XmlWriteResult::written)
        return false;

    tags = merged;
    tagsOnDisk = std::move (merged);
    pendingTagErasures.clear();
    return complete;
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

bool PresetManager::saveHiddenList()
{
    if (isMemoryOnly())
        return true;

    const ListFilesLock lock (getPresetsFolder());
    return lock.mayWrite() && saveHiddenListLocked();
}

bool PresetManager::saveHiddenListLocked()
{
    const auto file = getHiddenFile();
    const auto onDisk = readHiddenFile (file);

    if (! onDisk.has_value() && ! setAsideUnreadableFile (file))
        return false;

    const auto hiddenHere = setOf (hiddenKeys);
    const auto knownOnDisk = setOf (hiddenKeysOnDisk);

    // Keys this instance took off the list, and those saved or imported again, leave the file's list;
    // the keys it added go on its end. Order and repeated keys of the file are kept.
    auto removed = setOf (pendingUnhides);

    for (const auto& key : knownOnDisk)
        if (hiddenHere.count (key) == 0)
            removed.insert (key);

    juce::StringArray merged;
    KeySet inMerged;

    for (const auto& key : onDisk.value_or (hiddenKeysOnDisk))
    {
        if (removed.count (key) == 0)
        {
            merged.add (key);
            inMerged.insert (key);
        }
    }

    const auto withoutAdditions = merged;

    for (const auto& key : hiddenKeys)
    {
        if (knownOnDisk.count (key) == 0 && inMerged.insert (key).second)
            merged.add (key);
    }

    auto result = writeDocument (hiddenDocument (merged), file, safexml::kMaxListFileBytes);
    const auto complete = result == XmlWriteResult::written;

    // Keys too long to be read back are refused; every other key stays as it was.
    if (result == XmlWriteResult::refused)
    {
        merged = withoutAdditions;
        result = writeDocument (hiddenDocument (merged), file, safexml::kMaxListFileBytes);
    }

    if (result != XmlWriteResult::written)
        return false;

    hiddenKeys = merged;
    hiddenKeysOnDisk = std::move (merged);
    pendingUnhides.clear();
    return complete;
}

void PresetManager::unhidePresets (const juce::StringArray& keys)
{
    const auto unhidden = setOf (keys);
    const auto hiddenHere = std::any_of (hiddenKeys.begin(), hiddenKeys.end(),
                                         [&] (const juce::String& key) { return unhidden.count (key) > 0; });

    if (hiddenHere)
    {
        juce::StringArray kept;

        for (const auto& key : hiddenKeys)
            if (unhidden.count (key) == 0)
                kept.add (key);

        hiddenKeys = std::move (kept);
    }

    if (isMemoryOnly())
        return;

    const ListFilesLock lock (getPresetsFolder());

    if (! lock.mayWrite())
        return;

    // Another instance may have hidden one of them since this one read the list.
    const auto onDisk = readHiddenFile (getHiddenFile());
    const auto hiddenOnDisk = onDisk.has_value()
                              && std::any_of (onDisk->begin(), onDisk->end(),
                                              [&] (const juce::String& key) { return unhidden.count (key) > 0; });

    if (! hiddenHere && ! hiddenOnDisk)
        return;

    auto pending = setOf (pendingUnhides);

    for (const auto& key : unhidden)
        if (pending.insert (key).second)
            pendingUnhides.add (key);

    saveHiddenListLocked();
}
