#pragma once

// The five LFOs shared by every voice, running at 0.25, 0.5, 1, 2 and 4 times the LFO rate.

#include <cstdint>

#include "engine/Oscillators.h"
#include "engine/Xorshift.h"

constexpr int kNumLfos = 5;
constexpr double kLfoRateMultipliers[kNumLfos] { 0.25, 0.5, 1.0, 2.0, 4.0 };

struct LfoState
{
    double phase[kNumLfos] {};     // radians, kept in [0, 2pi)
    double heldValue[kNumLfos] {}; // current sample-and-hold values
    double prevSine[kNumLfos] {};  // sine at the previous sample, for the upward zero crossing

    // Sample-and-hold generators, one per LFO, seeded apart so the five LFOs hold different values.
    std::uint32_t randomState[kNumLfos] { 0x9e3779b9u, 0x7f4a7c15u, 0x94d049bbu, 0xbf58476du, 0x2545f491u };

    void reset() noexcept { *this = LfoState {}; }

    // Writes the five LFO values at the current phases, then advances each phase by increment times its multiple.
    void advance (int shape, double increment, double (&values)[kNumLfos]) noexcept
    {
        for (int k = 0; k < kNumLfos; ++k)
        {
            if (shape == lfoShapeSampleHold)
            {
                const double s = std::sin (phase[k]);

                if (prevSine[k] <= 0.0 && s > 0.0)
                {
                    randomState[k] = xorshiftStep (randomState[k]);
                    heldValue[k] = xorshiftToDouble (randomState[k]);
                }

                values[k] = heldValue[k];
                prevSine[k] = s;
            }
            else
            {
                values[k] = lfoShapeValue (phase[k], shape);
            }

            phase[k] = wrapPhase (phase[k] + increment * kLfoRateMultipliers[k]);
        }
    }
};
