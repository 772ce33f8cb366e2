#pragma once

// One preset of the library: a built-in one carries its values, a file preset names its file.

#include <juce_core/juce_core.h>

#include <map>

struct PresetEntry
{
    juce::String name;
    juce::String category;
    juce::String bank;
    juce::File file;
    std::map<juce::String, float> values;
};
