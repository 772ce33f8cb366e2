#pragma once

// A preset the browser will act on later (a delete or a tag it asks about, a row it shows): named by its key,
// bank + "/" + name, with the index it had in the library's list at the time. The list may change meanwhile
// (a save, an import, a rescan), so the index alone could name another preset by then.

#include <juce_core/juce_core.h>

class PresetManager;
struct BrowserEntry;

struct ListedPreset
{
    int index = -1;
    juce::String key; // empty: no preset
};

// The preset at that index of the list now; no preset for an index outside it.
ListedPreset listedPresetAt (const PresetManager& manager, int index);
ListedPreset listedPresetOf (const BrowserEntry& entry);

// Where the list holds that preset now: its old index while that still holds its key, else the first index
// with its key; -1 when it is no longer listed.
int findListedPreset (const PresetManager& manager, const ListedPreset& preset);
