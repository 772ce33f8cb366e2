// The install step's wait for the package manager's lock: tools/apt-get-waiting.sh runs for real on a stand-in
// for apt-get, a script that fails with apt's own messages while the lock is held and counts its runs.

#include "support/HangGuard.h"
#include "support/PresetTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <sys/wait.h>

using namespace zevratest;

namespace
{
const juce::String listsLock = "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (python3)\n"
                               "E: Unable to lock directory /var/lib/apt/lists/\n";
const juce::String frontendLock = "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4242 (apt-get)\n"
                                  "E: Unable to acquire the dpkg frontend lock (/var/lib/dpkg/lock-frontend), is another process using it?\n";

juce::String shellQuoted (const juce::String& text)
{
    return "'" + text.replace ("'", "'\\''") + "'";
}

// The stand-in: says which run it is on stdout; fails with the lock message for its first lockedRuns runs,
// then ends with the given error and exit code.
juce::File writeStandIn (const TempFolder& temp, int lockedRuns, const juce::String& lockMessage,
                         const juce::String& error, int exitCode)
{
    const auto file = temp / "apt-get";
    const auto runs = shellQuoted ((temp / "runs").getFullPathName());
    writeText (file, "#!/bin/sh\n"
                     "echo run >> " + runs + "\n"
                     "run=$(wc -l < " + runs + ")\n"
                     "echo \"run $run\"\n"
                     "if [ \"$run\" -le " + juce::String (lockedRuns) + " ]; then\n"
                     "    printf '%s' " + shellQuoted (lockMessage) + " >&2\n"
                     "    exit 100\n"
                     "fi\n"
                     "printf '%s' " + shellQuoted (error) + " >&2\n"
                     "exit " + juce::String (exitCode) + "\n");
    file.setExecutePermission (true);
    return file;
}

int occurrences (const juce::String& text, const juce::String& part)
{
    int count = 0;

    for (auto i = text.indexOf (part); i >= 0; i = text.indexOf (i + part.length(), part))
        ++count;

    return count;
}

struct Outcome
{
    int exitCode = -1;
    int runs = 0;
    juce::String out, err;
};

// Runs the script on the stand-in with that bound; a hang is cut off, with everything it started, at the
// hang guard.
Outcome runWaitingScript (const TempFolder& temp, const juce::File& standIn, const juce::String& boundSeconds)
{
    const auto script = juce::File (ZEVRA_SOURCE_DIR).getChildFile ("tools/apt-get-waiting.sh");
    const auto command = "timeout --kill-after=5 " + juce::String (kHangGuardMilliseconds / 1000)
                         + " env ZEVRA_APT_LOCK_WAIT=" + boundSeconds + " ZEVRA_APT_LOCK_RETRY=0.4 "
                         + shellQuoted (script.getFullPathName()) + " " + shellQuoted (standIn.getFullPathName())
                         + " > " + shellQuoted ((temp / "out").getFullPathName())
                         + " 2> " + shellQuoted ((temp / "err").getFullPathName());
    const auto status = std::system (command.toRawUTF8());

    Outcome outcome;
    EXPECT_TRUE (WIFEXITED (status)) << status;
    outcome.exitCode = WIFEXITED (status) ? WEXITSTATUS (status) : -1;
    outcome.runs = juce::StringArray::fromLines (readText (temp / "runs").trimEnd()).size();
    outcome.out = readText (temp / "out");
    outcome.err = readText (temp / "err");
    return outcome;
}
} // namespace

TEST (SetupScript, AptGetIsRunAgainWhileOnlyThePackageManagersLockFailsIt)
{
    // A bound of 600 s cannot pass in these tests, one of 1 s passes whatever the machine's load. With a
    // pause of 0.4 s between tries, a 1 s bound allows at most three pauses, so four tries.
    struct Case
    {
        const char* label;
        int lockedRuns;              // the stand-in's first runs that find the lock held,
        juce::String lockMessage;    // saying so on stderr, exit code 100;
        juce::String error;          // what later runs say on stderr,
        int finalExitCode;           // and their exit code
        const char* boundSeconds;
        int expectedExitCode, minRuns, maxRuns;
        const char* reason;          // the script's last line, when it ended without success
    };
    const Case cases[] {
        { "the lists lock held for two runs", 2, listsLock, "W: Some index files failed to download.\n", 0,
          "600", 0, 3, 3, nullptr },
        { "sudo failing", 0, listsLock, "sudo: a terminal is required to read the password\n", 1,
          "600", 1, 1, 1, "failed with exit code 1, not for the package manager's lock" },
        { "the dpkg lock held, then a missing package", 1, frontendLock, "E: Unable to locate package nosuch\n", 100,
          "600", 100, 2, 2, "failed with exit code 100, not for the package manager's lock" },
        { "the lists lock never freed", 1000000, listsLock, "never reached", 0,
          "1", 100, 1, 4, "the package manager's lock was still held after 1 s; giving up" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        TempFolder temp;
        const auto standIn = writeStandIn (temp, c.lockedRuns, c.lockMessage, c.error, c.finalExitCode);
        const auto outcome = runWaitingScript (temp, standIn, c.boundSeconds);

        EXPECT_EQ (outcome.exitCode, c.expectedExitCode) << outcome.err;
        EXPECT_GE (outcome.runs, c.minRuns);
        EXPECT_LE (outcome.runs, c.maxRuns);

        // Every run's output passes through, on the stream it was written to.
        juce::String runLines;

        for (int run = 1; run <= outcome.runs; ++run)
            runLines << "run " << run << "\n";

        EXPECT_EQ (outcome.out, runLines);
        EXPECT_EQ (occurrences (outcome.err, c.lockMessage), juce::jmin (outcome.runs, c.lockedRuns)) << outcome.err;
        EXPECT_EQ (occurrences (outcome.err, c.error), outcome.runs > c.lockedRuns ? 1 : 0) << outcome.err;

        // The script says so each time it tries again, and why it ended when that was no success.
        juce::StringArray ownLines;

        for (const auto& line : juce::StringArray::fromLines (outcome.err))
            if (line.startsWith ("apt-get-waiting.sh: "))
                ownLines.add (line);

        EXPECT_EQ (ownLines.size(), outcome.runs - 1 + (c.reason == nullptr ? 0 : 1)) << outcome.err;
        EXPECT_TRUE (c.reason == nullptr || ownLines[ownLines.size() - 1].endsWith (c.reason)) << outcome.err;

        // The pauses it announces never add up to more than the bound.
        double pauses = 0;

        for (int i = 0; i < outcome.runs - 1; ++i)
        {
            EXPECT_TRUE (ownLines[i].contains ("lock; trying again in ")) << ownLines[i];
            pauses += ownLines[i].fromLastOccurrenceOf (" in ", false, false).getDoubleValue();
        }

        EXPECT_LE (pauses, juce::String (c.boundSeconds).getDoubleValue()) << outcome.err;
    }
}
