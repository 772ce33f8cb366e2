/*
 * Orders preset entries by name alone, using the same comparison that bare names use.
 */
#include "presets/PresetOrder.h"

bool presetNameLess (const juce::String& a, const juce::String& b)
{
    const auto aIsInit = a == "Init";
    const auto bIsInit = b == "Init";

    // If only one name is "Init", it sorts first; two "Init" names fall through and compare as
    // equal.
    if (aIsInit != bIsInit)
        return aIsInit;

    return a.compareIgnoreCase (b) < 0;
}

bool presetOrderLess (const PresetEntry& a, const PresetEntry& b)
{
    return presetNameLess (a.name, b.name);
}
