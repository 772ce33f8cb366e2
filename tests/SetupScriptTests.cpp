// The install step's wait for the package manager's lock: tools/apt-get-waiting.sh, and tools/install-deps.sh
// around it, run for real on a stand-in for apt-get, a script that fails with apt's own messages while the
// lock is held, in German where its environment asks for that as gettext reads it, and records its runs.
// Stand-ins for sudo and id play a user other than root.

#include "support/HangGuard.h"
#include "support/PresetTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include <sys/wait.h>

using namespace zevratest;

namespace
{
struct LockMessage
{
    juce::String english, german;
};

const LockMessage listsLock {
    "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (python3)\n"
    "E: Unable to lock directory /var/lib/apt/lists/\n",
    "E: Sperre /var/lib/apt/lists/lock konnte nicht erlangt werden. Sie wird von Prozess 4242 (python3) gehalten.\n"
    "E: Das Verzeichnis /var/lib/apt/lists/ kann nicht gesperrt werden.\n"
};

const LockMessage frontendLock {
    "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4242 (apt-get)\n"
    "E: Unable to acquire the dpkg frontend lock (/var/lib/dpkg/lock-frontend), is another process using it?\n",
    "E: Sperre /var/lib/dpkg/lock-frontend konnte nicht erlangt werden. Sie wird von Prozess 4242 (apt-get) gehalten.\n"
    "E: Sperre für dpkg-Oberfläche (/var/lib/dpkg/lock-frontend) konnte nicht erlangt werden. Wird sie von einem "
    "anderen Prozess verwendet?\n"
};

// The environment of a German desktop, which sudo keeps.
const juce::String germanDesktop = "-u LC_ALL -u LC_MESSAGES LANG=de_DE.UTF-8 LANGUAGE=de:en";

juce::String shellQuoted (const juce::String& text)
{
    return "'" + text.replace ("'", "'\\''") + "'";
}

juce::String pathIn (const TempFolder& temp, const char* name)
{
    return shellQuoted ((temp / name).getFullPathName());
}

void writeScript (const juce::File& file, const juce::String& text)
{
    writeText (file, "#!/bin/sh\n" + text);
    ASSERT_TRUE (file.setExecutePermission (true));
}

struct StandIn
{
    int lockedRuns = 0;             // its first runs find the lock held, saying so on stderr, exit code 100,
    LockMessage lockMessage = listsLock;
    juce::String alwaysLockedFor;   // and so does every run with this argument (an apt-get command), if given;
    juce::String error;             // what other runs say on stderr,
    int exitCode = 0;               // and their exit code
};

// "apt-get" in the folder: says which run it is on stdout, and records each run's front end and arguments.
void writeStandIn (const TempFolder& temp, const StandIn& standIn)
{
    const auto runs = pathIn (temp, "runs");
    writeScript (temp / "apt-get",
                 "echo \"${DEBIAN_FRONTEND:-interactive} $*\" >> " + runs + "\n"
                 "run=$(wc -l < " + runs + ")\n"
                 "echo \"run $run\"\n"
                 // gettext: LC_ALL, LC_MESSAGES, LANG in that order name the locale; LANGUAGE wins unless it is C.
                 "locale=${LC_ALL:-${LC_MESSAGES:-${LANG:-C}}}\n"
                 "case \"$locale\" in C|POSIX) language=C ;; *) language=${LANGUAGE:-$locale} ;; esac\n"
                 "locked=no\n"
                 "[ \"$run\" -le " + juce::String (standIn.lockedRuns) + " ] && locked=yes\n"
                 "for argument in \"$@\"; do\n"
                 "    [ -n " + shellQuoted (standIn.alwaysLockedFor) + " ] && [ \"$argument\" = "
                     + shellQuoted (standIn.alwaysLockedFor) + " ] && locked=yes\n"
                 "done\n"
                 "if [ $locked = yes ]; then\n"
                 "    case \"$language\" in\n"
                 "        de*) printf '%s' " + shellQuoted (standIn.lockMessage.german) + " >&2 ;;\n"
                 "        *) printf '%s' " + shellQuoted (standIn.lockMessage.english) + " >&2 ;;\n"
                 "    esac\n"
                 "    exit 100\n"
                 "fi\n"
                 "printf '%s' " + shellQuoted (standIn.error) + " >&2\n"
                 "exit " + juce::String (standIn.exitCode) + "\n");
}

// "id" and "sudo" in the folder, for a user other than root: sudo counts its runs and leaves the command the
// environment sudo's reset and its PAM session's locale leave, German here.
void writeUserStandIns (const TempFolder& temp)
{
    writeScript (temp / "id", "[ \"$1\" = -u ] && { echo 1000; exit 0; }\nexec /usr/bin/id \"$@\"\n");
    writeScript (temp / "sudo", "echo sudo >> " + pathIn (temp, "sudo-runs") + "\n"
                                "exec env -i PATH=\"$PATH\" LANG=de_DE.UTF-8 LANGUAGE=de \"$@\"\n");
}

int occurrences (const juce::String& text, const juce::String& part)
{
    int count = 0;

    for (auto i = text.indexOf (part); i >= 0; i = text.indexOf (i + part.length(), part))
        ++count;

    return count;
}

juce::StringArray linesOf (const juce::String& text)
{
    juce::StringArray lines;
    lines.addLines (text);
    lines.removeEmptyStrings();
    return lines;
}

struct Run
{
    juce::String frontEnd;
    int lockTimeout = -1;   // the DPkg::Lock::Timeout it was given
    juce::String arguments; // the rest
};

struct Outcome
{
    int exitCode = -1;
    std::vector<Run> runs;
    int sudoRuns = 0;
    juce::String out, err;
    juce::StringArray ownLines; // what the waiting script said itself
    double pauses = 0;          // the pauses it announced, in all
};

// Runs the script of tools/ with the arguments, on the stand-ins, with the environment changes given (env's
// options and assignments), a bound and a short pause between tries; the stand-ins' folder comes first on PATH. A hang
// is cut off, with everything it started, at the hang guard.
Outcome runSetupScript (const TempFolder& temp, const char* script, const juce::String& arguments,
                        const juce::String& environment, const juce::String& boundSeconds)
{
    const auto scriptFile = juce::File (ZEVRA_SOURCE_DIR).getChildFile ("tools").getChildFile (script);
    const auto command = "timeout --kill-after=5 " + juce::String (kHangGuardMilliseconds / 1000) + " env -u ZEVRA_APT_LOCK_DEADLINE " + environment
                         + " PATH=" + shellQuoted (temp.get().getFullPathName()) + ":\"$PATH\""
                         + " ZEVRA_APT_LOCK_WAIT=" + boundSeconds + " ZEVRA_APT_LOCK_RETRY=0.4 "
                         + shellQuoted (scriptFile.getFullPathName()) + " " + arguments
                         + " > " + pathIn (temp, "out") + " 2> " + pathIn (temp, "err");
    const auto status = std::system (command.toRawUTF8());

    Outcome outcome;
    EXPECT_TRUE (WIFEXITED (status)) << status;
    outcome.exitCode = WIFEXITED (status) ? WEXITSTATUS (status) : -1;
    outcome.sudoRuns = linesOf (readText (temp / "sudo-runs")).size();
    outcome.out = readText (temp / "out");
    outcome.err = readText (temp / "err");

    // Each run's line: its front end, "-o DPkg::Lock::Timeout=<seconds>", the arguments it was given.
    const juce::String option = " -o DPkg::Lock::Timeout=";

    for (const auto& line : linesOf (readText (temp / "runs")))
    {
        EXPECT_TRUE (line.contains (option)) << line;
        const auto timeoutAndArguments = line.fromFirstOccurrenceOf (option, false, false);
        outcome.runs.push_back ({ line.upToFirstOccurrenceOf (" ", false, false), timeoutAndArguments.getIntValue(),
                                  timeoutAndArguments.fromFirstOccurrenceOf (" ", false, false) });
    }

    for (const auto& line : linesOf (outcome.err))
    {
        if (line.startsWith ("apt-get-waiting.sh: "))
        {
            outcome.ownLines.add (line);

            if (line.contains ("lock; trying again in "))
                outcome.pauses += line.fromLastOccurrenceOf (" in ", false, false).getDoubleValue();
        }
    }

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
        StandIn standIn;
        juce::String environment; // changes to the script's environment
        bool otherUser;           // run as a user other than root, through sudo
        const char* boundSeconds;
        int expectedExitCode, minRuns, maxRuns;
        const char* reason;       // the script's last line, when it ended without success
    };
    const Case cases[] {
        { "the lists lock held for two runs", { 2, listsLock, {}, "W: Some index files failed to download.\n", 0 },
          {}, false, "600", 0, 3, 3, nullptr },
        { "sudo failing", { 0, listsLock, {}, "sudo: a terminal is required to read the password\n", 1 },
          {}, false, "600", 1, 1, 1, "failed with exit code 1, not for the package manager's lock" },
        { "the dpkg lock held, then a missing package", { 1, frontendLock, {}, "E: Unable to locate package nosuch\n", 100 },
          {}, false, "600", 100, 2, 2, "failed with exit code 100, not for the package manager's lock" },
        { "the lists lock never freed", { 1000000, listsLock, {}, "never reached", 0 },
          {}, false, "1", 100, 1, 4, "the package manager's lock was still held after 1 s; giving up" },
        { "a German desktop, the lists lock held for two runs", { 2, listsLock, {}, "", 0 },
          germanDesktop, false, "600", 0, 3, 3, nullptr },
        { "a German desktop through sudo, the dpkg lock held for two runs", { 2, frontendLock, {}, "", 0 },
          germanDesktop, true, "600", 0, 3, 3, nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        TempFolder temp;
        writeStandIn (temp, c.standIn);

        if (c.otherUser)
            writeUserStandIns (temp);

        const auto outcome = runSetupScript (temp, "apt-get-waiting.sh", pathIn (temp, "apt-get") + " update",
                                             c.environment, c.boundSeconds);
        const auto runs = (int) outcome.runs.size();

        EXPECT_EQ (outcome.exitCode, c.expectedExitCode) << outcome.err;
        EXPECT_GE (runs, c.minRuns);
        EXPECT_LE (runs, c.maxRuns);
        EXPECT_EQ (outcome.sudoRuns, c.otherUser ? runs : 0);

        // Every run is non-interactive, and lets apt itself wait no longer than what is left of the bound.
        for (int run = 0; run < runs; ++run)
        {
            const auto& r = outcome.runs[(size_t) run];
            EXPECT_EQ (r.frontEnd, "noninteractive");
            EXPECT_EQ (r.arguments, "update");
            EXPECT_GE (r.lockTimeout, 0);
            EXPECT_LE (r.lockTimeout, juce::String (c.boundSeconds).getIntValue());
            EXPECT_TRUE (run == 0 || r.lockTimeout <= outcome.runs[(size_t) run - 1].lockTimeout);
        }

        // Every run's output passes through, on the stream it was written to; the lock is told in apt's own
        // words whatever language the desktop speaks.
        juce::String runLines;

        for (int run = 1; run <= runs; ++run)
            runLines << "run " << run << "\n";

        EXPECT_EQ (outcome.out, runLines);
        EXPECT_EQ (occurrences (outcome.err, c.standIn.lockMessage.english), juce::jmin (runs, c.standIn.lockedRuns)) << outcome.err;
        EXPECT_TRUE (c.standIn.error.isEmpty() || occurrences (outcome.err, c.standIn.error) == (runs > c.standIn.lockedRuns ? 1 : 0))
            << outcome.err;

        // The script says so each time it tries again, and why it ended when that was no success; the pauses
        // it announces never add up to more than the bound.
        EXPECT_EQ (outcome.ownLines.size(), runs - 1 + (c.reason == nullptr ? 0 : 1)) << outcome.err;
        EXPECT_TRUE (c.reason == nullptr || outcome.ownLines[outcome.ownLines.size() - 1].endsWith (c.reason)) << outcome.err;
        EXPECT_LE (outcome.pauses, juce::String (c.boundSeconds).getDoubleValue()) << outcome.err;
    }
}

TEST (SetupScript, OneBoundCoversTheWholeSetupThroughSudoOnAGermanDesktop)
{
    // Nothing is installed; the update finds the lists lock held for three runs, so it pauses three times
    // (1.2 s), and the install finds the dpkg lock held for good. The install waits only for what the update
    // left of the bound, and apt is given no more than that: at most 4 of 6 s.
    constexpr int boundSeconds = 6;
    constexpr int updateRuns = 4;
    TempFolder temp;
    writeStandIn (temp, { updateRuns - 1, frontendLock, "install", "", 0 });
    writeUserStandIns (temp);
    writeScript (temp / "dpkg-query", "exit 1\n");

    const auto outcome = runSetupScript (temp, "install-deps.sh", {}, germanDesktop, juce::String (boundSeconds));

    EXPECT_EQ (outcome.exitCode, 100) << outcome.err;
    EXPECT_TRUE (outcome.ownLines[outcome.ownLines.size() - 1].endsWith ("still held after 6 s; giving up")) << outcome.err;
    EXPECT_LE (outcome.pauses, boundSeconds) << outcome.err;
    EXPECT_EQ (outcome.sudoRuns, (int) outcome.runs.size());
    ASSERT_GT (outcome.runs.size(), (size_t) updateRuns) << outcome.err;

    for (size_t run = 0; run < outcome.runs.size(); ++run)
    {
        const auto& r = outcome.runs[run];
        EXPECT_EQ (r.frontEnd, "noninteractive");

        if (run < (size_t) updateRuns)
        {
            EXPECT_EQ (r.arguments, "-q update");
        }
        else
        {
            EXPECT_TRUE (r.arguments.startsWith ("-q install -y --no-install-recommends ")) << r.arguments;
            EXPECT_TRUE (r.arguments.contains (" juce-modules-source ")) << r.arguments;
            EXPECT_LE (r.lockTimeout, boundSeconds - 2);
        }
    }
}
