#pragma once

// Keeps a list file that is present but cannot be read before a new one is written in its place: it is
// renamed, untouched, to "<name>.unreadable" (or "<name>.unreadable-2", -3, ...) beside itself, so
// whatever it held can still be recovered by hand. The new name does not end in ".xml", so no scan
// of the folder ever reads it.

#include <juce_core/juce_core.h>

// True when nothing is left at the file's path (moved, or nothing was there). False when it could not
// be moved, and then nothing may be written there.
bool setAsideUnreadableFile (const juce::File& file);
