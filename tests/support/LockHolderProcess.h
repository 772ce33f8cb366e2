#pragma once

// Another process holding the presets folder's lock: this test program started again for the same test. It
// takes the lock of a test folder's "Presets", says so, and keeps it until told to let go; the test can then
// have it act as the other process on the folder before it ends.

#include "presets/PresetsFolderLock.h"
#include "support/HangGuard.h"
#include "support/WorkerProcesses.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace zevratest
{
inline constexpr const char* kLockHolderFolder = "ZEVRA_LOCK_HOLDER_FOLDER";
inline constexpr const char* kLockHolderCase = "ZEVRA_LOCK_HOLDER_CASE";

// What a holding process was started for: the test folder and the case of the test's table.
struct LockHolderRole
{
    juce::File folder;
    int caseIndex = 0;
};

// Set only in a holding process.
inline std::optional<LockHolderRole> lockHolderRole()
{
    const auto* folder = std::getenv (kLockHolderFolder);

    if (folder == nullptr)
        return std::nullopt;

    const auto* index = std::getenv (kLockHolderCase);
    return LockHolderRole { juce::File (folder), index != nullptr ? std::atoi (index) : 0 };
}

// In the holding process: takes the lock, says so, and lets go when told to.
inline void holdLockUntilReleased (const juce::File& folder)
{
    const PresetsFolderLock lock (folder.getChildFile ("Presets"));
    ASSERT_TRUE (lock.isHeld());
    folder.getChildFile ("held").create();

    // A guard against a parent that died, not a condition of the test: longer than all the parent does
    // meanwhile can take.
    for (int waited = 0; ! folder.getChildFile ("release").exists() && waited < 5 * kHangGuardMilliseconds; waited += 5)
        juce::Thread::sleep (5);
}

// The holding process, seen from the test.
class LockHolderProcess
{
public:
    // Starts it for the current test and waits until it holds the lock.
    explicit LockHolderProcess (const juce::File& testFolder, int caseIndex = 0) : folder (testFolder)
    {
        const auto started = startThisTestIn (process, { { kLockHolderFolder, folder.getFullPathName() },
                                                         { kLockHolderCase, juce::String (caseIndex) } });

        for (int waited = 0; started && ! isHolding() && process.isRunning() && waited < kHangGuardMilliseconds; waited += 5)
            juce::Thread::sleep (5);
    }

    ~LockHolderProcess()
    {
        if (! released)
            release();
    }

    bool isHolding() const { return folder.getChildFile ("held").exists(); }

    // Tells it to let go, and waits until it has done all it does after that and ended; successful when its
    // test passed there.
    ::testing::AssertionResult release()
    {
        released = true;
        folder.getChildFile ("release").create();
        const auto output = process.readAllProcessOutput();

        if (! process.waitForProcessToFinish (kHangGuardMilliseconds))
            return ::testing::AssertionFailure() << "the holding process did not end: " << output;

        if (! output.contains ("[  PASSED  ] 1 test."))
            return ::testing::AssertionFailure() << output;

        return ::testing::AssertionSuccess();
    }

private:
    juce::File folder;
    juce::ChildProcess process;
    bool released = false;

    JUCE_DECLARE_NON_COPYABLE (LockHolderProcess)
};
} // namespace zevratest
