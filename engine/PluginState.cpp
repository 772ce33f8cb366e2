// Saving and restoring the instance's state inside the host's project.

#include "engine/ZevraAudioProcessor.h"

#include "engine/StateBlob.h"
#include "presets/ParameterStateTree.h"
#include "presets/XmlNumbers.h"

void ZevraAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    auto state = apvts.copyState();

    state.setProperty ("currentPreset", presetManager->getCurrentIndex(), nullptr);

    state.setProperty ("uiScale", (double) uiScale.load(), nullptr);

    if (auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void ZevraAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto xml = readStateBlobXml (data, sizeInBytes);

    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (apvts.state.getType().toString()))
        return;

    // Parameter values that are not finite are dropped here, so those parameters take their defaults.
    auto tree = parameterTreeFromXml (*xml);

    const auto index = tree.hasProperty ("currentPreset") ? readDecimalInt (tree["currentPreset"].toString()) : -1;
    const auto scale = tree.hasProperty ("uiScale") ? readFiniteFloat (tree["uiScale"]).value_or (1.0f) : 1.0f;
    uiScale.store (scale);

    apvts.replaceState (tree);

    presetManager->setCurrentIndex (index);
    presetManager->captureSnapshot();
}
