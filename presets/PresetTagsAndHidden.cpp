// Tag colours ("tags.xml") and the hidden list ("hidden.xml"). Several instances share these files, in
// one process or in several: a store locks the presets folder against other processes, re-reads the file
// and applies only this instance's own changes (tags it set or erased, presets it hid or listed again)
// before writing it back. The lock is taken only when there is a change to store; a change it keeps out
// stays pending for the next store or the instance's close, and a pending tag never overrides one another
// process stored after it was made. A file that is there but cannot be read is set aside, never
// overwritten. Lists can be long (hundreds of thousands of keys, up to the size their reader takes): a file
// unchanged since this instance last read or wrote it is not parsed again, and every merge is a pass over
// the lists or over hashed sets, never a search of a list per key.

#include "presets/PresetManager.h"

#include "presets/FactoryBank.h"
#include "presets/FileContent.h"
#include "presets/ListFileText.h"
#include "presets/NumbersFromText.h"
#include "presets/PathBytes.h"
#include "presets/PresetKeySet.h"
#include "presets/PresetsFolderLock.h"
#include "presets/SafeXmlReader.h"
#include "presets/UnreadableFileSetAside.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <set>

namespace
{
// A list file as read: absent (an empty list), unreadable, or its bytes.
struct ListFileBytes
{
    bool unreadable = false;
    std::optional<juce::MemoryBlock> bytes;

    std::optional<size_t> digest() const
    {
        return bytes.has_value() ? std::optional<size_t> (digestOf (bytes->getData(), bytes->getSize())) : std::nullopt;
    }
};

ListFileBytes readListFileBytes (const juce::File& file)
{
    if (file.getFullPathName().isEmpty() || ! isPresent (file))
        return {};

    auto bytes = readRegularFileBounded (file, safexml::kMaxListFileBytes);
    return { ! bytes.has_value(), std::move (bytes) };
}

// Absent reads as empty; nullopt when a file is there but cannot be read as the expected document.
template <typename Result, typename ReadChild>
std::optional<Result> parseListFile (const ListFileBytes& file, const char* rootName, const char* childName, ReadChild&& readChild)
{
    Result result;

    if (file.unreadable)
        return std::nullopt;

    if (! file.bytes.has_value())
        return result;

    const auto xml = safexml::parse (*file.bytes, safexml::kMaxListFileBytes);

    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (rootName))
        return std::nullopt;

    for (auto* child : xml->getChildIterator())
        if (child->getTagName().equalsIgnoreCase (childName))
            readChild (*child, result);

    return result;
}

// A later key of the file wins over an earlier one.
std::optional<std::map<juce::String, int>> parseTagsFile (const ListFileBytes& file)
{
    return parseListFile<std::map<juce::String, int>> (file, "ZevraTags", "Tag",
                                                       [] (const juce::XmlElement& tag, std::map<juce::String, int>& tags)
    {
        const auto key = tag.getStringAttribute ("name");
        const auto colour = readDecimalInt (tag.getStringAttribute ("colour"));

        // The file is written in key order: each key goes in at the end, without a search.
        if (key.isNotEmpty() && colour > 0)
            tags.insert_or_assign (tags.end(), key, colour);
    });
}

// Tags of the earliest format are keyed by the preset's name alone.
bool isEarlierFormatKey (const juce::String& key)
{
    return ! key.containsChar ('/');
}

// Old keys given their bank: "Factory" for a built-in preset's name, deleted ones included, else "User". A
// key that already has its bank was set later, and wins over an old key given that bank.
std::map<juce::String, int> withBanks (const std::map<juce::String, int>& tags)
{
    std::set<juce::String> builtInNames;

    for (const auto& row : factoryPresetRows())
        builtInNames.insert (row.name);

    std::map<juce::String, int> result;

    for (const auto& [key, colour] : tags)
        if (! isEarlierFormatKey (key))
            result.emplace_hint (result.end(), key, colour);

    for (const auto& [key, colour] : tags)
        if (isEarlierFormatKey (key))
            result.try_emplace ((builtInNames.count (key) > 0 ? "Factory/" : "User/") + key, colour);

    return result;
}

std::optional<juce::StringArray> parseHiddenFile (const ListFileBytes& file)
{
    return parseListFile<juce::StringArray> (file, "HiddenPresets", "Preset",
                                             [] (const juce::XmlElement& preset, juce::StringArray& keys)
    {
        keys.add (preset.getStringAttribute ("key"));
    });
}

// What `use` makes of the list as its file holds it now: of the list this instance knows when the file's
// bytes are as it last read or wrote them (not parsed again), else of the file parsed; none when the file
// cannot be read.
template <typename List, typename Parse, typename Use>
auto useListOnDisk (const juce::File& path, const std::optional<size_t>& knownDigest, const List& known, Parse&& parse,
                    Use&& use) -> std::optional<decltype (use (known))>
{
    const auto file = readListFileBytes (path);
    const auto digest = file.digest();

    if (digest.has_value() && digest == knownDigest)
        return use (known);

    if (auto parsed = parse (file))
        return use (std::move (*parsed));

    return std::nullopt;
}

juce::StringArray withoutKeys (const juce::StringArray& list, const PresetKeySet& keys)
{
    juce::StringArray kept;
    kept.ensureStorageAllocated (list.size());

    for (const auto& key : list)
        if (keys.count (key) == 0)
            kept.add (key);

    return kept;
}

// Those of the keys the list holds.
PresetKeySet keysAmong (const juce::StringArray& list, const PresetKeySet& keys)
{
    PresetKeySet found;

    for (const auto& key : list)
        if (keys.count (key) > 0)
            found.insert (key);

    return found;
}

// Key order by bytes: the same as the maps' order (UTF-8 keeps the order of code points), far cheaper.
bool keyBefore (const juce::String& a, const juce::String& b)
{
    return std::strcmp (a.toRawUTF8(), b.toRawUTF8()) < 0;
}

// This instance's own tag changes: what `tags` sets differently from what it knew on disk, and what it
// dropped. Both maps are in key order, so one walk over both finds them.
struct TagChanges
{
    std::vector<std::pair<juce::String, int>> set;
    juce::StringArray erased;
};

TagChanges tagChangesBetween (const std::map<juce::String, int>& known, const std::map<juce::String, int>& now)
{
    TagChanges changes;
    auto k = known.begin();
    auto n = now.begin();

    while (k != known.end() || n != now.end())
    {
        if (n == now.end() || (k != known.end() && keyBefore (k->first, n->first)))
        {
            changes.erased.add ((k++)->first);
        }
        else if (k == known.end() || keyBefore (n->first, k->first))
        {
            changes.set.emplace_back (n->first, n->second);
            ++n;
        }
        else
        {
            if (k->second != n->second)
                changes.set.emplace_back (n->first, n->second);

            ++k;
            ++n;
        }
    }

    return changes;
}

// Changes applied to a map in place, each with what it replaced, so that they can be taken back.
class TagEdits
{
public:
    explicit TagEdits (std::map<juce::String, int>& mapToEdit) : map (mapToEdit) {}

    void erase (const juce::String& key)
    {
        if (const auto found = map.find (key); found != map.end())
        {
            undo.emplace_back (key, found->second);
            map.erase (found);
        }
    }

    void set (const juce::String& key, int colour)
    {
        const auto [position, added] = map.try_emplace (key, colour);
        undo.emplace_back (key, added ? std::nullopt : std::optional<int> (position->second));
        position->second = colour;
    }

    size_t size() const { return undo.size(); }

    // Takes back the edits from the given one on, last first.
    void takeBack (size_t from = 0)
    {
        while (undo.size() > from)
        {
            const auto& [key, previous] = undo.back();

            if (previous.has_value())
                map[key] = *previous;
            else
                map.erase (key);

            undo.pop_back();
        }
    }

private:
    std::map<juce::String, int>& map;
    std::vector<std::pair<juce::String, std::optional<int>>> undo;
};
} // namespace

void PresetManager::loadTags()
{
    // A file that cannot be read leaves no digest: the next store must find it unreadable again.
    const auto path = getTagsFile();
    const auto file = readListFileBytes (path);
    const auto parsed = parseTagsFile (file);
    tags = parsed.value_or (std::map<juce::String, int>());
    tagsOnDisk = tags;
    tagsFileDigest = parsed.has_value() ? file.digest() : std::nullopt;
    pendingTagBases.clear();

    if (std::none_of (tags.begin(), tags.end(), [] (const auto& tag) { return isEarlierFormatKey (tag.first); }))
        return;

    // Keys of the earliest format are given their bank once, as the file is now; until that can be stored
    // they are read as they are.
    const PresetsFolderLock lock (getPresetsFolder());

    if (! lock.allowsWriting())
        return;

    const auto current = parseTagsFile (readListFileBytes (path));

    if (! current.has_value())
        return;

    auto rewritten = withBanks (*current);
    size_t writtenDigest = 0;

    if (writeListFile (tagsFileText (rewritten), path, writtenDigest) == XmlWriteResult::written)
    {
        tags = std::move (rewritten);
        tagsOnDisk = tags;
        tagsFileDigest = writtenDigest;
    }
}

bool PresetManager::hasTagChanges() const
{
    return ! pendingTagBases.empty();
}

void PresetManager::recordTagChanges (const juce::StringArray& keys)
{
    if (isMemoryOnly() || keys.isEmpty())
        return;

    const auto colourIn = [] (const std::map<juce::String, int>& list, const juce::String& key)
    {
        const auto found = list.find (key);
        return found != list.end() ? found->second : 0;
    };

    // What the file holds for each key; a file that cannot be read counts as what this instance last knew,
    // which is what a store merges into once it has set that file aside.
    std::vector<std::pair<juce::String, int>> heldAlready;

    const auto record = [&] (const std::map<juce::String, int>& onDisk)
    {
        for (const auto& key : keys)
        {
            const auto base = colourIn (onDisk, key);

            if (base != colourIn (tags, key))
            {
                pendingTagBases[key] = base;
                continue;
            }

            pendingTagBases.erase (key);

            if (base != colourIn (tagsOnDisk, key))
                heldAlready.emplace_back (key, base);
        }

        return true;
    };

    if (! useListOnDisk (getTagsFile(), tagsFileDigest, tagsOnDisk, [] (const ListFileBytes& file) { return parseTagsFile (file); },
                         record)
              .has_value())
        record (tagsOnDisk);

    // A change the file holds already is known to be on disk, or a later store would find it again and set it
    // over whatever another process stored by then.
    for (const auto& [key, colour] : heldAlready)
    {
        if (colour > 0)
            tagsOnDisk[key] = colour;
        else
            tagsOnDisk.erase (key);
    }

    // The known list is no longer the one those bytes hold.
    if (! heldAlready.empty())
        tagsFileDigest.reset();
}

void PresetManager::takeTagEdits()
{
    auto changes = tagChangesBetween (tagsOnDisk, tags);
    juce::StringArray edited;

    for (const auto& [key, colour] : changes.set)
        if (pendingTagBases.count (key) == 0)
            edited.add (key);

    for (const auto& key : changes.erased)
        if (pendingTagBases.count (key) == 0)
            edited.add (key);

    recordTagChanges (edited);
}

bool PresetManager::saveTagsLocked()
{
    const auto path = getTagsFile();
    const auto file = readListFileBytes (path);
    const auto digest = file.digest();
    const auto unchanged = digest.has_value() && digest == tagsFileDigest;

    // The list the changes go into: what this instance knows is on disk, edited in place when the file is
    // as it left it, else what the file holds now.
    std::map<juce::String, int> read;

    if (! unchanged)
    {
        if (auto parsed = parseTagsFile (file))
        {
            read = std::move (*parsed);
        }
        else
        {
            if (! setAsideUnreadableFile (path))
                return false;

            read = tagsOnDisk;
        }
    }

    auto& merged = unchanged ? tagsOnDisk : read;

    // A change goes in only where the file still holds what it held when the change was made; elsewhere
    // another process changed that tag since, and this instance takes its change.
    juce::StringArray erased;
    std::vector<std::pair<juce::String, int>> set;
    auto tookOthers = false;

    for (const auto& [key, base] : pendingTagBases)
    {
        const auto found = merged.find (key);

        if ((found != merged.end() ? found->second : 0) != base)
            tookOthers = true;
        else if (const auto target = tags.find (key); target != tags.end())
            set.emplace_back (key, target->second);
        else
            erased.add (key);
    }

    // A tag kept pending outlives no preset: one whose preset is gone by now is dropped.
    if (! set.empty())
    {
        PresetKeySet keys;

        for (const auto& change : set)
            keys.insert (change.first);

        const auto removed = keysOfRemovedPresets (keys);

        if (! removed.empty())
        {
            set.erase (std::remove_if (set.begin(), set.end(), [&removed] (const auto& change) { return removed.count (change.first) > 0; }),
                       set.end());
            tookOthers = true;
        }
    }

    TagEdits edits (merged);

    for (const auto& key : erased)
        edits.erase (key);

    const auto erasures = edits.size();

    for (const auto& [key, colour] : set)
        edits.set (key, colour);

    size_t writtenDigest = 0;
    auto result = writeListFile (tagsFileText (merged), path, writtenDigest);
    const auto complete = result == XmlWriteResult::written;

    // Tags too long to be read back are refused rather than shown until the next start; every other
    // tag stays as it was.
    if (result == XmlWriteResult::refused && edits.size() > erasures)
    {
        edits.takeBack (erasures);
        result = writeListFile (tagsFileText (merged), path, writtenDigest);
    }

    if (result != XmlWriteResult::written)
    {
        edits.takeBack();
        return false;
    }

    // Edited in place with every change stored, the known list is what `tags` already holds.
    if (! unchanged)
        tagsOnDisk = std::move (read);

    if (! (unchanged && complete && ! tookOthers))
        tags = tagsOnDisk;

    tagsFileDigest = writtenDigest;
    pendingTagBases.clear();
    return complete;
}

PresetKeySet PresetManager::keysOfRemovedPresets (const PresetKeySet& keys) const
{
    PresetKeySet removed;

    // A key this instance is about to take off the list is not one another process hid.
    for (const auto& key : keysHiddenInFile (keys).value_or (PresetKeySet()))
        if (! pendingUnhides.contains (key))
            removed.insert (key);

    // Listed with a file that is still there, or built in: the preset is there.
    PresetKeySet present, listedWithGoneFile;

    for (const auto& entry : presets)
    {
        const auto key = entry.bank + "/" + entry.name;

        if (keys.count (key) == 0)
            continue;

        if (entry.file.getFullPathName().isEmpty() || entry.file.existsAsFile())
            present.insert (key);
        else
            listedWithGoneFile.insert (key);
    }

    for (const auto& key : listedWithGoneFile)
        if (present.count (key) == 0)
            removed.insert (key);

    return removed;
}

void PresetManager::setPresetTag (int index, int colour)
{
    const auto key = getPresetKey (index);

    if (key.isEmpty())
        return;

    if (colour > 0)
    {
        tags[key] = colour;
        recordTagChanges ({ key });
    }
    else
    {
        eraseTag (key);
    }

    storeListChanges();
}

void PresetManager::eraseTag (const juce::String& key)
{
    // Also a tag this instance never knew of: another one set it since, and the file holds it.
    tags.erase (key);
    recordTagChanges ({ key });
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
    const auto file = readListFileBytes (getHiddenFile());
    const auto parsed = parseHiddenFile (file);
    hiddenKeys = parsed.value_or (juce::StringArray());
    hiddenKeysOnDisk = hiddenKeys;
    hiddenFileDigest = parsed.has_value() ? file.digest() : std::nullopt;
}

bool PresetManager::hasHiddenListChanges() const
{
    return ! pendingHides.isEmpty() || ! pendingUnhides.isEmpty();
}

std::optional<juce::StringArray> PresetManager::readHiddenListFile() const
{
    return useListOnDisk (getHiddenFile(), hiddenFileDigest, hiddenKeysOnDisk, parseHiddenFile,
                          [] (juce::StringArray list) { return list; });
}

bool PresetManager::saveHiddenListLocked()
{
    const auto path = getHiddenFile();
    auto merged = readHiddenListFile();

    if (! merged.has_value())
    {
        if (! setAsideUnreadableFile (path))
            return false;

        merged = hiddenKeysOnDisk;
    }

    // Keys saved or imported again leave the file's list; the keys this instance hid go on its end. Order
    // and repeated keys of the file are kept.
    if (! pendingUnhides.isEmpty())
        merged = withoutKeys (*merged, presetKeySetOf (pendingUnhides));

    const auto keptCount = merged->size();

    if (! pendingHides.isEmpty())
    {
        // One search of the list per key for a few keys; a set for many.
        const auto listed = pendingHides.size() > 8 ? presetKeySetOf (*merged) : PresetKeySet();

        for (const auto& key : pendingHides)
            if (pendingHides.size() > 8 ? listed.count (key) == 0 : ! merged->contains (key))
                merged->add (key);
    }

    size_t writtenDigest = 0;
    auto result = writeListFile (hiddenFileText (*merged), path, writtenDigest);
    const auto complete = result == XmlWriteResult::written;

    // Keys too long to be read back are refused; every other key stays as it was.
    if (result == XmlWriteResult::refused && merged->size() > keptCount)
    {
        merged->removeRange (keptCount, merged->size() - keptCount);
        result = writeListFile (hiddenFileText (*merged), path, writtenDigest);
    }

    if (result != XmlWriteResult::written)
        return false;

    hiddenKeys = *merged;
    hiddenKeysOnDisk = std::move (*merged);
    hiddenFileDigest = writtenDigest;
    pendingHides.clear();
    pendingUnhides.clear();
    return complete;
}

void PresetManager::unhidePresets (const juce::StringArray& keys)
{
    const auto unhidden = presetKeySetOf (keys);

    // Those this instance holds hidden, or has on their way on or off the list.
    PresetKeySet ownView;

    for (const auto* list : { &hiddenKeys, &pendingHides, &pendingUnhides })
        ownView.merge (keysAmong (*list, unhidden));

    if (! ownView.empty())
        hiddenKeys = withoutKeys (hiddenKeys, unhidden);

    if (isMemoryOnly())
        return;

    // Another instance may have hidden one of them since this one read the list; and one this instance held
    // hidden that the file no longer holds is known to be off it, so nothing of it is stored later.
    const auto inFile = keysHiddenOnDisk (unhidden);
    PresetKeySet offFile;

    for (const auto& key : ownView)
        if (inFile.count (key) == 0)
            offFile.insert (key);

    if (! ownView.empty())
    {
        pendingHides = withoutKeys (pendingHides, unhidden);
        pendingUnhides = withoutKeys (pendingUnhides, offFile);
    }

    takeAsOnDisk ({}, offFile);

    if (inFile.empty())
        return;

    auto pending = presetKeySetOf (pendingUnhides);

    for (const auto& key : inFile)
        if (pending.insert (key).second)
            pendingUnhides.add (key);

    storeListChanges();
}

std::optional<PresetKeySet> PresetManager::keysHiddenInFile (const PresetKeySet& keys) const
{
    return useListOnDisk (getHiddenFile(), hiddenFileDigest, hiddenKeysOnDisk, parseHiddenFile,
                          [&keys] (const juce::StringArray& hidden) { return keysAmong (hidden, keys); });
}

PresetKeySet PresetManager::keysHiddenOnDisk (const PresetKeySet& keys) const
{
    if (auto found = keysHiddenInFile (keys))
        return std::move (*found);

    // What a store merges into once it has set the unreadable file aside.
    return keysAmong (hiddenKeysOnDisk, keys);
}

void PresetManager::takeAsOnDisk (const juce::StringArray& hidden, const PresetKeySet& unhidden)
{
    const auto before = hiddenKeysOnDisk.size();

    if (! unhidden.empty())
        hiddenKeysOnDisk = withoutKeys (hiddenKeysOnDisk, unhidden);

    hiddenKeysOnDisk.addArray (hidden);

    // The known list is no longer the one those bytes hold.
    if (hiddenKeysOnDisk.size() != before || ! hidden.isEmpty())
        hiddenFileDigest.reset();
}

void PresetManager::takeHiddenListEdits()
{
    // Both lists share their strings after every load or store, so this is a pass of pointer compares.
    if (hiddenKeys == hiddenKeysOnDisk)
        return;

    const auto known = presetKeySetOf (hiddenKeysOnDisk);
    const auto listed = presetKeySetOf (hiddenKeys);
    auto hidesTaken = presetKeySetOf (pendingHides);
    auto unhidesTaken = presetKeySetOf (pendingUnhides);
    juce::StringArray hides, unhides;

    for (const auto& key : hiddenKeys)
        if (known.count (key) == 0 && hidesTaken.insert (key).second)
            hides.add (key);

    for (const auto& key : hiddenKeysOnDisk)
        if (listed.count (key) == 0 && unhidesTaken.insert (key).second)
            unhides.add (key);

    if (hides.isEmpty() && unhides.isEmpty())
        return;

    // An edit the file holds already is known to be on disk: nothing of it is stored later.
    auto edited = presetKeySetOf (hides);
    edited.merge (presetKeySetOf (unhides));
    const auto inFile = keysHiddenOnDisk (edited);
    juce::StringArray heldHides;
    PresetKeySet heldUnhides;

    for (const auto& key : hides)
    {
        pendingUnhides.removeString (key);
        (inFile.count (key) > 0 ? heldHides : pendingHides).add (key);
    }

    for (const auto& key : unhides)
    {
        pendingHides.removeString (key);

        if (inFile.count (key) > 0)
            pendingUnhides.add (key);
        else
            heldUnhides.insert (key);
    }

    takeAsOnDisk (heldHides, heldUnhides);
}

bool PresetManager::saveTags() { return storeLists (true, false); }

bool PresetManager::saveHiddenList() { return storeLists (false, true); }

bool PresetManager::storeListChanges() { return storeLists (true, true); }

bool PresetManager::storeLists (bool storeTags, bool storeHidden)
{
    if (isMemoryOnly())
        return true;

    if (storeHidden)
        takeHiddenListEdits();

    if (storeTags)
        takeTagEdits();

    const auto hidden = storeHidden && hasHiddenListChanges();
    const auto tagged = storeTags && hasTagChanges();

    if (! (hidden || tagged))
        return true;

    const PresetsFolderLock lock (getPresetsFolder());

    if (! lock.allowsWriting())
        return false;

    const auto hiddenStored = ! hidden || saveHiddenListLocked();
    const auto tagsStored = ! tagged || saveTagsLocked();
    return hiddenStored && tagsStored;
}
