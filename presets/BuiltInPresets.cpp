// Fills the preset list with the built-in bank, in creation order.

#include "presets/FactoryBank.h"
#include "presets/PresetManager.h"

void PresetManager::buildFactoryPresets()
{
    // Clearing first makes a rebuild replace the list rather than append a second copy of the
    // bank.
    presets.clear();

    const auto makeFactoryValues = [] (const std::vector<std::pair<juce::String, float>>& overrides)
    {
        auto values = factoryDefaultValues();

        // Overrides win over the defaults; a later pair with the same ID wins over an earlier one,
        // and an ID not among the defaults is added.
        for (const auto& [id, value] : overrides)
            values[id] = value;

        return values;
    };

    const auto addFactoryPreset = [this] (const juce::String& name, const juce::String& category,
                                          std::map<juce::String, float> values)
    {
        // Each factory preset is tagged "Factory" and gets an empty juce::File.
        presets.push_back ({ name, category, "Factory", juce::File(), std::move (values) });
    };

    for (const auto& row : factoryPresetRows())
        addFactoryPreset (row.name, row.category, makeFactoryValues (row.overrides));
}
