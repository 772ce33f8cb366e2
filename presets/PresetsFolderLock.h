#pragma once

// Guards the steps that rewrite what every instance shares at the top of the presets folder against other
// processes (hosts that run each plug-in apart): the read-merge-write of "tags.xml" and "hidden.xml", and
// the move of loose preset files into "User". It is an advisory lock on the presets folder itself, so it
// writes nothing and no file of another user, nor a folder or a link at some name, can keep it from being
// taken. It is held for the length of one step; the wait is bounded, so a process stopped while it holds the
// lock cannot hang this one. Where the file system refuses every lock (a network home whose lock service is
// not running), no process can take one, and the step writes without it.

#include <juce_core/juce_core.h>

class PresetsFolderLock
{
public:
    explicit PresetsFolderLock (const juce::File& presetsFolder);
    ~PresetsFolderLock();

    // True while this process holds the lock.
    bool isHeld() const { return held; }

    // Whether the step may write: the lock is held, or refused outright on the folder and on the lock file
    // alike. False when another process held it past the deadline: what the step would have written stays
    // pending.
    bool allowsWriting() const { return held || refusedEverywhere; }

private:
    int fd = -1;
    bool held = false;
    bool refusedEverywhere = false;

    JUCE_DECLARE_NON_COPYABLE (PresetsFolderLock)
};
