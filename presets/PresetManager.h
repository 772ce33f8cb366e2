#pragma once

// The preset library of one plug-in instance: the ordered preset list (built-in, user and imported
// presets), the current preset, stepping within a bank, loading and saving, the modified snapshot,
// and the presets folder with its tags and hidden list shared by every instance.

#include <juce_audio_processors/juce_audio_processors.h>

#include "presets/FileContent.h"
#include "presets/PresetEntry.h"
#include "presets/PresetKeySet.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

class PresetManager
{
public:
    // The presets folder is the user's application-data one; an empty location keeps the library
    // in memory only (nothing is read or written). Tests pass a temporary folder.
    explicit PresetManager (juce::AudioProcessorValueTreeState& apvts);
    PresetManager (juce::AudioProcessorValueTreeState& apvts, const juce::File& presetsFolderLocation);

    // Stores what is still pending in the lists, waiting for another process a bounded time at most.
    ~PresetManager();

    int getNumPresets() const;
    juce::String getPresetName (int index) const;
    juce::String getPresetCategory (int index) const;
    juce::String getPresetBank (int index) const;
    juce::String getPresetKey (int index) const;

    int getCurrentIndex() const;
    void setCurrentIndex (int index);

    // After a host restored a state: the preset it names becomes current. A listed key wins (the list
    // may have moved since); a key no longer listed, or an index outside the list, leaves no current
    // preset, so no restored sound carries another preset's name. A state without a key (written by an
    // earlier version) keeps its index when that lies inside the list; one naming nothing changes nothing.
    void selectRestoredPreset (const std::optional<juce::String>& key, const std::optional<int>& index);
    juce::String getBankFilter() const;
    void setBankFilter (const juce::String& bank);

    // A preset read from a file that cannot be read changes neither the sound nor the current preset;
    // the list is read again instead.
    void loadPreset (int index);
    void applyFactoryValues (const PresetEntry& entry);

    // Replaces the parameter state from a preset file, as one host gesture; false, changing nothing, when
    // it cannot be read.
    bool applyPresetFile (const juce::File& file);

    // Writes the current parameters as a User preset and makes it current. The name is kept as typed
    // for display and the key; the file name is derived safely. A file of that name that another instance
    // writes meanwhile is replaced only when it holds a preset of this name. False when nothing could be
    // written, and then the list, the current preset and the snapshot are unchanged.
    bool saveUserPreset (const juce::String& name);

    void previousPreset();
    void nextPreset();
    void captureSnapshot();
    bool isModified() const;
    juce::StringArray getBankNames() const;
    void insertSorted (PresetEntry entry);
    void removeEntry (int index);

    // Presets folder. All return an empty File when the library is in memory only.
    juce::File getPresetsFolder() const;
    juce::File getUserFolder() const;
    juce::File getTagsFile() const;
    void rescanPresets();
    void migrateLegacyFiles();
    int importBank (const juce::File& folder);
    bool deletePreset (int index);

    // Tags and the hidden list. Storing merges into the files: each is re-read, only this instance's own
    // changes since its last load or store are applied, and the result is written back, so instances
    // sharing the folder keep each other's changes. A change that cannot be stored now (another process
    // holds the lists past the wait) stays pending: the next store takes it, and so does closing.
    void loadTags();
    void setPresetTag (int index, int colour);
    int getPresetTag (int index) const;
    void loadHiddenList();

    // Each stores that list's pending changes, a caller's own edits of `tags` or `hiddenKeys` included,
    // taking the presets folder's lock only when there is one. False when some change stays pending.
    bool saveTags();
    bool saveHiddenList();

    // Both lists' pending changes in one locked step.
    bool storeListChanges();

    void buildFactoryPresets();

    bool isMemoryOnly() const;

    juce::AudioProcessorValueTreeState& apvts;
    std::vector<PresetEntry> presets;
    int currentIndex = -1;
    juce::String bankFilter;
    std::map<juce::String, float> snapshot;
    std::map<juce::String, int> tags;
    juce::StringArray hiddenKeys;

    // Empty: memory only.
    const juce::File presetsLocation;

    // What this instance last read from or wrote to "tags.xml" and "hidden.xml"; the difference to
    // `tags` and `hiddenKeys` is this instance's own change.
    std::map<juce::String, int> tagsOnDisk;
    juce::StringArray hiddenKeysOnDisk;

    // Digests of those files' bytes as this instance last read or wrote them; none while absent.
    std::optional<size_t> tagsFileDigest;
    std::optional<size_t> hiddenFileDigest;

    // Keys whose tag this instance set or erased and has not stored yet, each with the colour the file held
    // for it when that was done (0: none). A store applies a change only where the file still holds that:
    // elsewhere another process changed the tag since, and its newer change stands.
    std::map<juce::String, int> pendingTagBases;

    // Keys of presets the user saved or imported again, which the next write of "hidden.xml" takes out
    // also when another instance put them there; and keys of built-in presets deleted here, which it adds.
    juce::StringArray pendingUnhides;
    juce::StringArray pendingHides;

private:
    bool isValidIndex (int index) const;
    std::optional<juce::ValueTree> readPresetState (const juce::File& file) const;
    juce::File getHiddenFile() const;

    bool hasTagChanges() const;
    bool hasHiddenListChanges() const;

    // Records this instance's change of these keys' tags (already made in `tags`) as pending, against what
    // the file holds for them now; a key whose tag the file already holds as `tags` does needs no store, and
    // `tagsOnDisk` takes the file's tag for it.
    void recordTagChanges (const juce::StringArray& keys);

    // Keys a caller set or erased in `tags` itself become pending changes.
    void takeTagEdits();

    // Of these keys, those whose presets another process removed: hidden in "hidden.xml", or listed here only
    // with files that are gone.
    PresetKeySet keysOfRemovedPresets (const PresetKeySet& keys) const;

    // Keys a caller put on or took off `hiddenKeys` itself become pending hides and unhides; an edit the file
    // already holds is taken into `hiddenKeysOnDisk` instead.
    void takeHiddenListEdits();

    // Of these keys, those "hidden.xml" holds; nullopt when it cannot be read.
    std::optional<PresetKeySet> keysHiddenInFile (const PresetKeySet& keys) const;

    // The same, with a file that cannot be read counting as what this instance last knew.
    PresetKeySet keysHiddenOnDisk (const PresetKeySet& keys) const;

    // Hides and unhides the file already holds become what this instance knows is on disk.
    void takeAsOnDisk (const juce::StringArray& hidden, const PresetKeySet& unhidden);

    // Stores the pending changes of the chosen lists under one lock, taken only when there is one.
    bool storeLists (bool storeTags, bool storeHidden);

    // The read-merge-write of each list, for a caller that holds the presets folder's lock.
    bool saveTagsLocked();
    bool saveHiddenListLocked();

    // The hidden list on disk, parsed only when it changed since this instance last read or wrote it. A
    // writer replaces a file whole, so the lists can be read without the lock.
    std::optional<juce::StringArray> readHiddenListFile() const;

    bool isInsidePresetsFolder (const juce::File& file) const;
    // Writes the document in the default text form inside the presets folder, unless its reader would
    // refuse it.
    XmlWriteResult writeDocument (const juce::XmlElement& document, const juce::File& destination, size_t maxBytes,
                                  FileWrite how = FileWrite::replace) const;

    // The same for the text of "tags.xml" or "hidden.xml"; when written, the digest of its bytes is kept.
    XmlWriteResult writeListFile (const std::string& text, const juce::File& destination, size_t& writtenDigest) const;
    // Writes the document as the User preset of this name: over the file that holds it, else into a new file
    // of the name derived from it. The file written, or an empty one when none was.
    juce::File writeUserPresetFile (const juce::XmlElement& document, const juce::String& name);
    void stepPreset (bool forward);

    // Makes the preset at a valid index current and applies it; false, changing nothing, when it is a file
    // preset that cannot be read.
    bool applyPreset (int index);

    // A deleted or untagged preset's tag goes, here and, at the next store, in "tags.xml".
    void eraseTag (const juce::String& key);

    // A deleted built-in preset's key goes on the hidden list and its tag goes, in one locked step; false,
    // changing nothing, when the key cannot be stored.
    bool hidePreset (const juce::String& key);

    // Saving or importing a preset is the user asking for it: its key leaves the hidden list, here and
    // in "hidden.xml" (at once, or at the next store), so it is listed again after the next start.
    void unhidePresets (const juce::StringArray& keys);

    JUCE_DECLARE_NON_COPYABLE (PresetManager)
};
