#pragma once

// Temporary files that a process killed while writing a file left behind (see replaceFileContent and
// createFileContent): hidden files named ".zevra-" + 8 lowercase hex digits + ".tmp", never read, which
// nothing else removes.

#include <juce_core/juce_core.h>

// Removes such files from the presets folder itself and each real folder directly inside it (the bank
// folders), once they are an hour old: no live write takes that long. Only regular files of exactly that
// name are removed; links, folders, files dated in the future and every other name are left alone.
void removeCrashLeftovers (const juce::File& presetsFolder);
