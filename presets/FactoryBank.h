#pragma once

// The built-in bank as data: the parameter defaults and one row per preset in creation order,
// each row an ordered list of overrides applied on top of the defaults.

#include <juce_core/juce_core.h>

#include <map>
#include <utility>
#include <vector>

struct FactoryPresetRow
{
    juce::String name;
    juce::String category;
    std::vector<std::pair<juce::String, float>> overrides;
};

// The 79 parameter IDs at their layout defaults, in the parameters' own units.
const std::map<juce::String, float>& factoryDefaultValues();

// Every built-in preset, "Init" first, in creation order.
const std::vector<FactoryPresetRow>& factoryPresetRows();
