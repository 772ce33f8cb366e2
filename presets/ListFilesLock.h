#pragma once

// Makes a read-merge-write of "tags.xml" or "hidden.xml" one step against other processes sharing the
// presets folder (hosts that run each plug-in in a process of their own): an advisory lock on a hidden file
// beside the lists, held for the length of the step. The wait is bounded, so a process stopped while it
// holds the lock cannot hang this one.

#include <juce_core/juce_core.h>

class ListFilesLock
{
public:
    explicit ListFilesLock (const juce::File& presetsFolder);
    ~ListFilesLock();

    // False when another process held the lock past the deadline: the step must not write. Where no lock
    // file can be made (a read-only folder), there is nothing to serialise against, and this is true.
    bool mayWrite() const { return acquired; }

private:
    int fd = -1;
    bool acquired = true;

    JUCE_DECLARE_NON_COPYABLE (ListFilesLock)
};
