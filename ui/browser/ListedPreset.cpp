#include "ui/browser/ListedPreset.h"

#include "presets/PresetManager.h"
#include "ui/browser/BrowserEntry.h"

ListedPreset listedPresetAt (const PresetManager& manager, int index)
{
    const auto key = manager.getPresetKey (index);
    return key.isEmpty() ? ListedPreset() : ListedPreset { index, key };
}

ListedPreset listedPresetOf (const BrowserEntry& entry)
{
    return { entry.presetIndex, entry.bank + "/" + entry.name };
}

int findListedPreset (const PresetManager& manager, const ListedPreset& preset)
{
    if (preset.key.isEmpty())
        return -1;

    // Two presets of a bank may share a name: while the list is unchanged the old index tells them apart.
    if (manager.getPresetKey (preset.index) == preset.key)
        return preset.index;

    for (int i = 0; i < manager.getNumPresets(); ++i)
        if (manager.getPresetKey (i) == preset.key)
            return i;

    return -1;
}
