/*
 * Orders browser rows by their names alone, through presetNameLess.
 */
#include "ui/browser/BrowserEntry.h"

#include "presets/PresetOrder.h"

bool browserEntryLess (const BrowserEntry& a, const BrowserEntry& b)
{
    return presetNameLess (a.name, b.name);
}
