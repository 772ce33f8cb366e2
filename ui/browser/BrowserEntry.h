#pragma once

// One row of the preset browser: a copy of a preset's fields and its index at the last refresh.

#include <juce_core/juce_core.h>

struct BrowserEntry
{
    int presetIndex = -1;
    juce::String name;
    juce::String category;
    juce::String bank;
};

// The library's own order: a preset named exactly "Init" first, then by name ignoring case.
bool browserEntryLess (const BrowserEntry& a, const BrowserEntry& b);
