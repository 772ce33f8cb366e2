#pragma once

// Guards the steps that rewrite what every instance shares at the top of the presets folder against other
// processes (hosts that run each plug-in apart): the read-merge-write of "tags.xml" and "hidden.xml", and
// the move of loose preset files into "User". It is an advisory lock on the presets folder itself, so it
// writes nothing and no file of another user, nor a folder or a link at some name, can keep it from being
// taken. It is held for the length of one step; the wait is bounded, so a process stopped while it holds the
// lock cannot hang this one.

#include <juce_core/juce_core.h>

class PresetsFolderLock
{
public:
    explicit PresetsFolderLock (const juce::File& presetsFolder);
    ~PresetsFolderLock();

    // False when another process held the lock past the deadline, or no lock could be taken at all: the
    // step must not write, and what it would have written stays pending.
    bool isHeld() const { return held; }

private:
    int fd = -1;
    bool held = false;

    JUCE_DECLARE_NON_COPYABLE (PresetsFolderLock)
};
