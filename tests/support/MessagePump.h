#pragma once

// Runs posted callbacks, async updates and due timers on the test's own message thread, without a
// modal loop (the plug-in's shared code is built without modal loops).

#include "support/HangGuard.h"

#include <juce_events/juce_events.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace juce
{
// The framework's own step of its message loop on Linux.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace zevratest
{
// Dispatches every pending message; with a duration, keeps doing so (and firing due timers) until that
// long has passed on the framework's timer clock. Every timer then running with an interval no longer
// than that has fired at least once, and what it posted has run, however late a loaded machine runs
// the timer thread.
inline void pumpMessages (int milliseconds = 0)
{
    // Started last, so the framework calls it after every timer due no later.
    struct Reference : juce::Timer
    {
        bool fired = false;
        void timerCallback() override
        {
            fired = true;
            stopTimer();
        }
    } reference;

    if (milliseconds > 0)
        reference.startTimer (milliseconds);

    const auto giveUp = juce::Time::getMillisecondCounterHiRes() + milliseconds + kHangGuardMilliseconds;

    for (;;)
    {
        while (juce::dispatchNextMessageOnSystemQueue (true))
        {
        }

        juce::Timer::callPendingTimersSynchronously();

        while (juce::dispatchNextMessageOnSystemQueue (true))
        {
        }

        if (milliseconds <= 0 || reference.fired)
            return;

        if (juce::Time::getMillisecondCounterHiRes() > giveUp)
        {
            std::fprintf (stderr, "pumpMessages: the framework's timers stopped running\n");
            std::abort();
        }

        juce::Thread::sleep (1);
    }
}

// Pumps messages until the condition holds; whether it held before the deadline, which only a hang
// should reach. For what waits on a timer of the plug-in's, another thread or process, or the X server.
inline bool pumpUntil (const std::function<bool()>& condition, int milliseconds = kHangGuardMilliseconds)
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
