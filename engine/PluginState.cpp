// Saving and restoring the instance's state inside the host's project.

#include "engine/ZevraAudioProcessor.h"

#include "engine/StateBlob.h"
#include "presets/NumbersFromText.h"
#include "presets/ParameterStateTree.h"
#include "presets/SafeXmlReader.h"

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

    // A state its reader would refuse would lose the whole sound; a preset name too long for it is left
    // out, and the state then restores with no current preset.
    if (! safexml::isAcceptable (xml->toString (juce::XmlElement::TextFormat().singleLine())))
        xml->setAttribute ("currentPresetKey", juce::String());

    copyXmlToBinary (*xml, destData);
}

void ZevraAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto xml = readStateBlobXml (data, sizeInBytes);

    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (apvts.state.getType().toString()))
        return;

    const auto index = xml->hasAttribute ("currentPreset")
                           ? std::optional<int> (readDecimalInt (xml->getStringAttribute ("currentPreset")))
                           : std::nullopt;
    const auto key = xml->hasAttribute ("currentPresetKey")
                         ? std::optional<juce::String> (xml->getStringAttribute ("currentPresetKey"))
                         : std::nullopt;
    const auto scale = xml->hasAttribute ("uiScale") ? readFiniteFloat (xml->getStringAttribute ("uiScale")).value_or (1.0f)
                                                     : 1.0f;
    uiScale.store (scale);

    // Only what the program reads goes into the live tree: the key names a preset of this session only,
    // and whatever else the blob carried would otherwise travel into every state and preset saved later.
    apvts.replaceState (parameterTreeFromXml (*xml, apvts));

    presetManager->selectRestoredPreset (key, index);
    presetManager->captureSnapshot();
}
