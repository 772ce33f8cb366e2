#pragma once

// The five LFOs shared by every voice, running at 0.25, 0.5, 1, 2 and 4 times the LFO rate.

constexpr int kNumLfos = 5;

struct LfoState
{
    double phase[kNumLfos] {};     // radians, kept in [0, 2pi)
    double heldValue[kNumLfos] {}; // current sample-and-hold values
    double prevSine[kNumLfos] {};  // sine at the previous sample, for the upward zero crossing

    void reset() noexcept { *this = LfoState {}; }
};
