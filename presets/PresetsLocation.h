#pragma once

// Where the presets folder lives: the user's application-data folder / "Tolvarine" / "Zevra" / "Presets".
// Empty when there is no usable application-data folder (no home, or it would resolve to the
// file-system root); the library then lives in memory only.

#include <juce_core/juce_core.h>

juce::File defaultPresetsFolderLocation();
