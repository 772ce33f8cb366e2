#pragma once

// Runs posted callbacks, async updates and due timers on the test's own message thread, without a
// modal loop (the plug-in's shared code is built without modal loops).

#include <juce_events/juce_events.h>

#include <functional>

namespace juce
{
// The framework's own step of its message loop on Linux.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace zevratest
{
// Dispatches every pending message; with a duration, keeps doing so (and firing due timers) until it
// has passed.
inline void pumpMessages (int milliseconds = 0)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + milliseconds;

    for (;;)
    {
        while (juce::dispatchNextMessageOnSystemQueue (true))
        {
        }

        juce::Timer::callPendingTimersSynchronously();

        while (juce::dispatchNextMessageOnSystemQueue (true))
        {
        }

        if (juce::Time::getMillisecondCounterHiRes() >= end)
            return;

        juce::Thread::sleep (1);
    }
}

// Pumps messages until the condition holds or the time is up; whether it held. For what waits on a
// timer, whose ticks come late on a loaded machine or in a sanitized build.
inline bool pumpUntil (const std::function<bool()>& condition, int milliseconds = 5000)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + milliseconds;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounterHiRes() > end)
            return false;

        pumpMessages (10);
    }

    return true;
}
} // namespace zevratest
