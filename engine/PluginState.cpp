// Saving and restoring the instance's state inside the host's project.

#include "engine/ZevraAudioProcessor.h"

#include "engine/StateBlob.h"
#include "presets/ParameterStateTree.h"
#include "presets/SafeXmlReader.h"
#include "presets/XmlNumbers.h"

#include <optional>

void ZevraAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    auto state = apvts.copyState();

    // The key beside the index: the list may have moved by the time the state comes back.
    const auto currentIndex = presetManager->getCurrentIndex();
    state.setProperty ("currentPreset", currentIndex, nullptr);
    state.setProperty ("currentPresetKey", presetManager->getPresetKey (currentIndex), nullptr);

    state.setProperty ("uiScale", (double) uiScale.load(), nullptr);

    auto xml = state.createXml();

    if (xml == nullptr)
        return;

    // A state its reader would refuse would lose the whole sound; a preset name that long is left out,
    // and the state then restores with no current preset.
    if (xml->toString (juce::XmlElement::TextFormat().singleLine()).getNumBytesAsUTF8() > safexml::kMaxBytes)
        xml->setAttribute ("currentPresetKey", juce::String());

    copyXmlToBinary (*xml, destData);
}

void ZevraAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto xml = readStateBlobXml (data, sizeInBytes);

    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (apvts.state.getType().toString()))
        return;

    // Parameter values that are not finite are dropped here, so those parameters take their defaults.
    auto tree = parameterTreeFromXml (*xml);

    const auto index = tree.hasProperty ("currentPreset") ? std::optional<int> (readDecimalInt (tree["currentPreset"].toString()))
                                                          : std::nullopt;
    const auto key = tree.hasProperty ("currentPresetKey") ? std::optional<juce::String> (tree["currentPresetKey"].toString())
                                                           : std::nullopt;
    const auto scale = tree.hasProperty ("uiScale") ? readFiniteFloat (tree["uiScale"]).value_or (1.0f) : 1.0f;
    uiScale.store (scale);

    apvts.replaceState (tree);

    presetManager->selectRestoredPreset (key, index);
    presetManager->captureSnapshot();
}
