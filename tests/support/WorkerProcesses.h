#pragma once

// Tests that need processes of their own on one folder: the test program runs the current test again in each
// worker process, which tells by an environment variable that it is a worker and which one. The workers
// start their part together, each once all of them are ready, so the result cannot depend on which one was
// started first.

#include "support/HangGuard.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

namespace zevratest
{
// Starts the current test again in a child process, with the environment variables given set for it only.
// The run's own test settings stay with this process: a shard of the run would leave the child without its
// test, a repeat would run it again, and a report file would be written over this one's.
inline bool startThisTestIn (juce::ChildProcess& process, const std::vector<std::pair<const char*, juce::String>>& environment)
{
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::vector<std::pair<std::string, std::string>> runSettings;

    for (auto** variable = environ; *variable != nullptr; ++variable)
    {
        const std::string entry (*variable);

        if (entry.rfind ("GTEST_", 0) == 0 && entry.find ('=') != std::string::npos)
            runSettings.emplace_back (entry.substr (0, entry.find ('=')), entry.substr (entry.find ('=') + 1));
    }

    for (const auto& [name, value] : runSettings)
        unsetenv (name.c_str());

    for (const auto& [name, value] : environment)
        setenv (name, value.toRawUTF8(), 1);

    const auto started = process.start (juce::StringArray { juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName(),
                                                            juce::String ("--gtest_filter=") + test->test_suite_name() + "." + test->name() });

    for (const auto& [name, value] : environment)
        unsetenv (name);

    for (const auto& [name, value] : runSettings)
        setenv (name.c_str(), value.c_str(), 1);

    return started;
}

// Runs the current test once more in a process of its own, with the variables given, and waits for it to end;
// successful when its test passed there.
inline ::testing::AssertionResult runThisTestInAnotherProcess (const std::vector<std::pair<const char*, juce::String>>& environment)
{
    juce::ChildProcess process;

    if (! startThisTestIn (process, environment))
        return ::testing::AssertionFailure() << "the process did not start";

    const auto output = process.readAllProcessOutput();

    if (! process.waitForProcessToFinish (kHangGuardMilliseconds))
        return ::testing::AssertionFailure() << "the process did not end: " << output;

    if (process.getExitCode() != 0 || ! output.contains ("[  PASSED  ] 1 test."))
        return ::testing::AssertionFailure() << output;

    return ::testing::AssertionSuccess();
}

// In a worker: says it is ready in the shared folder, then waits until the test lets all of them go.
inline void waitForTheOtherWorkers (const juce::File& folder, int role)
{
    folder.getChildFile ("ready-" + juce::String (role)).create();

    for (int waited = 0; ! folder.getChildFile ("go").exists() && waited < kHangGuardMilliseconds; waited += 2)
        juce::Thread::sleep (2);
}

// Runs the current test in that many worker processes, each with its role (0, 1, ...) in roleVariable and the
// other variables given; lets them go together once all are ready, and waits for each to end having passed.
inline void runWorkersTogether (const juce::File& folder, int count, const char* roleVariable,
                                const std::vector<std::pair<const char*, juce::String>>& environment)
{
    std::vector<std::unique_ptr<juce::ChildProcess>> workers;

    for (int role = 0; role < count; ++role)
    {
        auto variables = environment;
        variables.emplace_back (roleVariable, juce::String (role));
        workers.push_back (std::make_unique<juce::ChildProcess>());
        EXPECT_TRUE (startThisTestIn (*workers.back(), variables)) << role;
    }

    const auto allReady = [&]
    {
        for (int role = 0; role < count; ++role)
            if (workers[(size_t) role]->isRunning() && ! folder.getChildFile ("ready-" + juce::String (role)).exists())
                return false;

        return true;
    };

    for (int waited = 0; waited < kHangGuardMilliseconds && ! allReady(); waited += 5)
        juce::Thread::sleep (5);

    folder.getChildFile ("go").create();

    for (auto& worker : workers)
    {
        const auto output = worker->readAllProcessOutput();
        ASSERT_TRUE (worker->waitForProcessToFinish (kHangGuardMilliseconds)) << output;
        EXPECT_TRUE (output.contains ("[  PASSED  ] 1 test.")) << output;
    }
}
} // namespace zevratest
