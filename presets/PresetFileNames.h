#pragma once

// File and folder names inside the presets folder that are derived from outside text (a typed preset
// name, an imported folder's name) or that must not clash with files already there.

#include <juce_core/juce_core.h>

// A single path component: separators, reserved and control characters replaced, leading and trailing
// dots and spaces trimmed, length bounded, reserved device names escaped. May be empty.
juce::String safeFileStem (const juce::String& text);

// The file name for a user preset: never empty, never "bank.xml", always ending in ".xml".
juce::String presetFileNameFor (const juce::String& presetName);

// The folder name for an imported bank; empty when the name cannot name a bank folder.
juce::String bankFolderNameFor (const juce::String& bankName);

// The first free destination in the folder for a file of that name: the name itself, else
// base_1.xml, base_2.xml, ... with base the name without its extension. Empty when none is free.
juce::File clashFreeDestination (const juce::File& folder, const juce::String& sourceFileName);
