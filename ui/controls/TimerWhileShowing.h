#pragma once

// An animation timer that runs only while its window shows. The window tells its controls when that changes,
// since asking the desktop on every tick costs a round trip to the display server.

#include <juce_events/juce_events.h>

// Idempotent, so a timer already running keeps its rhythm.
inline void runTimerWhileShowing (juce::Timer& timer, bool showing, int intervalMilliseconds)
{
    if (showing == timer.isTimerRunning())
        return;

    if (showing)
        timer.startTimer (intervalMilliseconds);
    else
        timer.stopTimer();
}
