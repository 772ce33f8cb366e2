#pragma once

// Turns a parsed parameter-state element (from a preset file or a host state blob) into the tree the
// parameter state is replaced with. It keeps only what this program reads: one "PARAM" per known
// parameter (the last one naming it, as the framework would apply it) with its "id" and a finite "value",
// and the root's "currentPreset" and "uiScale". Anything else a file or a host brought along is dropped,
// so the live tree, and every state and preset written from it, stays within what the reader accepts. A
// "value" that is no finite number is dropped too: that parameter then takes its default instead of
// passing NaN or infinity to the engine.

#include <juce_audio_processors/juce_audio_processors.h>

juce::ValueTree parameterTreeFromXml (const juce::XmlElement& xml, const juce::AudioProcessorValueTreeState& apvts);
