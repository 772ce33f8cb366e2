#pragma once

// The order of the preset list: every preset named exactly "Init" first, then by name ignoring case.

#include "presets/PresetEntry.h"

bool presetNameLess (const juce::String& a, const juce::String& b);
bool presetOrderLess (const PresetEntry& a, const PresetEntry& b);
