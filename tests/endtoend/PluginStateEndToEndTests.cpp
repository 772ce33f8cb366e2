// The plug-in state through the built VST3, as a host saves and restores it with a project.

#include "PluginHost.h"

#include <gtest/gtest.h>

namespace
{
std::unique_ptr<juce::AudioPluginInstance> loadZevra()
{
    auto loaded = zevrahost::loadPlugin (juce::File (ZEVRA_VST3_PATH), 48000.0, 512);
    EXPECT_NE (loaded.instance, nullptr) << loaded.error;
    return std::move (loaded.instance);
}

juce::Array<float> valuesOf (const juce::Array<juce::AudioProcessorParameter*>& parameters)
{
    juce::Array<float> values;

    for (auto* parameter : parameters)
        values.add (parameter->getValue());

    return values;
}
} // namespace

TEST (HostedPluginState, RestoresEveryParameterAfterTheyChanged)
{
    auto plugin = loadZevra();
    ASSERT_NE (plugin, nullptr);
    const auto parameters = zevrahost::getOwnParameters (*plugin);
    ASSERT_EQ (parameters.size(), 79);

    // Saved values alternate between the ends of each range, which every parameter type holds
    // exactly (the plug-in snaps other values to its steps); the changes then swap them.
    for (int i = 0; i < parameters.size(); ++i)
        parameters[i]->setValueNotifyingHost (i % 2 == 0 ? 1.0f : 0.0f);

    const auto saved = valuesOf (parameters);
    juce::MemoryBlock state;
    plugin->getStateInformation (state);
    ASSERT_GT (state.getSize(), 0u);

    for (int i = 0; i < parameters.size(); ++i)
        parameters[i]->setValueNotifyingHost (i % 2 == 0 ? 0.0f : 1.0f);

    plugin->setStateInformation (state.getData(), (int) state.getSize());

    const auto restored = valuesOf (parameters);
    for (int i = 0; i < parameters.size(); ++i)
        EXPECT_NEAR (restored[i], saved[i], 1.0e-6f) << parameters[i]->getName (100);

    // A second instance restored from the same state ends up with the same values.
    auto second = loadZevra();
    ASSERT_NE (second, nullptr);
    second->setStateInformation (state.getData(), (int) state.getSize());
    const auto secondValues = valuesOf (zevrahost::getOwnParameters (*second));
    for (int i = 0; i < parameters.size(); ++i)
        EXPECT_NEAR (secondValues[i], saved[i], 1.0e-6f) << parameters[i]->getName (100);
}
