#pragma once

// Listing folders for the preset library, in a stable (sorted) order.

#include <juce_core/juce_core.h>

// The folder's direct children of one kind (juce::File::findFiles or findDirectories) matching the pattern.
juce::Array<juce::File> listSorted (const juce::File& folder, int whatToFind, const juce::String& pattern);

// The "*.xml" files of a folder and all its sub-folders, for a bank import. A symbolic link, to a file or
// a folder, is followed only when it leads inside the folder; each real folder is visited once, so links
// that loop back are not followed around; depth and count are bounded.
juce::Array<juce::File> findXmlFilesRecursively (const juce::File& folder);
