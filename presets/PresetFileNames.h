#pragma once

// File and folder names inside the presets folder that are derived from outside text (a typed preset
// name, an imported folder's name) or that must not clash with files already there.

#include <juce_core/juce_core.h>

#include <map>
#include <utility>

// A single path component: separators, reserved and control characters replaced, leading and trailing
// dots and spaces trimmed, length bounded, reserved device names escaped. May be empty.
juce::String safeFileStem (const juce::String& text);

// The file name for a user preset: never empty, never "bank.xml", always ending in ".xml".
juce::String presetFileNameFor (const juce::String& presetName);

// The folder name for an imported bank; empty when the name cannot name a bank folder.
juce::String bankFolderNameFor (const juce::String& bankName);

// Free destinations in one folder for a run of files put there one after another: for each file the
// first free of its name itself, else base_1.xml, base_2.xml, ... with base the name without its
// extension; empty when none is free. A name longer than a file name may be (255 bytes) has its base cut
// at a whole character, before the number and the extension, so that it fits. A number found taken is
// not tried again for the same base (one freed meanwhile by someone else stays unused), so each file
// costs a few probes, not one per copy of its name before it.
class ClashFreeNames
{
public:
    explicit ClashFreeNames (const juce::File& folder);

    juce::File destinationFor (const juce::String& sourceFileName);

private:
    juce::File folder;
    std::map<std::pair<juce::String, int>, int> firstNumberToTry; // by cut base and first number of a length
};
