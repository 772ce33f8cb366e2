#pragma once

// The engine's wave shapes: band-limited oscillator waveforms with their step and ramp corrections, and the LFO shapes.

#include "engine/EngineMath.h"

#include <cmath>

enum Waveform : int { waveformSine = 0, waveformTriangle = 1, waveformSaw = 2, waveformSquare = 3 };
enum LfoShape : int { lfoShapeSine = 0, lfoShapeTriangle = 1, lfoShapeSaw = 2, lfoShapeSquare = 3, lfoShapeSampleHold = 4 };

// Step correction around a discontinuity at t = 0 (t and dt in cycles).
inline double polyBlep (double t, double dt) noexcept
{
    if (t < dt)
    {
        const double x = t / dt;
        return 2.0 * x - x * x - 1.0;
    }

    if (t > 1.0 - dt)
    {
        const double x = (t - 1.0) / dt;
        return x * x + 2.0 * x + 1.0;
    }

    return 0.0;
}

// Ramp correction around a corner at t = 0 (t and dt in cycles).
inline double polyBlamp (double t, double dt) noexcept
{
    if (dt <= 0.0)
        return 0.0;

    if (t < dt)
    {
        const double x = t / dt;
        return ((0.5 - x / 3.0) * x * x - 0.5) * dt;
    }

    if (t > 1.0 - dt)
    {
        const double x = (t - 1.0) / dt;
        return (x * x * (x / 3.0 + 0.5) + 0.5) * dt;
    }

    return 0.0;
}

namespace oscillator_detail
{
// fmod (p, 2pi), lifted into [0, 2pi) when negative, as a fraction of the cycle. The phases the voices pass
// lie within one cycle of [0, 2pi), where a single exact subtraction or addition gives fmod's result to the bit.
inline double cycleFraction (double p) noexcept
{
    double r;

    if (p >= 0.0 && p < kTwoPi)
        r = p;
    else if (p >= kTwoPi && p < 2.0 * kTwoPi)
        r = p - kTwoPi;
    else if (p < 0.0 && p > -kTwoPi)
        r = p + kTwoPi;
    else
    {
        r = std::fmod (p, kTwoPi);

        if (r < 0.0)
            r += kTwoPi;
    }

    return r / kTwoPi;
}

// fmod (t + 0.5, 1) for t in [0, 1], where subtracting 1 is exact.
inline double halfCycleLater (double t) noexcept
{
    const double x = t + 0.5;

    if (x >= 0.0 && x < 1.0)
        return x;

    if (x >= 1.0 && x < 2.0)
        return x - 1.0;

    return std::fmod (x, 1.0);
}
} // namespace oscillator_detail

// One oscillator sample at phase p (radians) advancing by increment (radians per sample).
inline double bandLimitedWave (double p, double increment, int waveform) noexcept
{
    if (waveform != waveformTriangle && waveform != waveformSaw && waveform != waveformSquare)
        return std::sin (p);

    const double t = oscillator_detail::cycleFraction (p);
    const double dt = std::abs (increment) / kTwoPi;

    if (waveform == waveformTriangle)
        return (2.0 * std::abs (2.0 * t - 1.0) - 1.0) + 8.0 * polyBlamp (t, dt)
               - 8.0 * polyBlamp (oscillator_detail::halfCycleLater (t), dt);

    if (waveform == waveformSaw)
        return (2.0 * t - 1.0) - polyBlep (t, dt);

    return (t < 0.5 ? 1.0 : -1.0) + polyBlep (t, dt) - polyBlep (oscillator_detail::halfCycleLater (t), dt);
}

// The value of one LFO shape at a phase in [0, 2pi); sample-and-hold reads as the sine here.
inline double lfoShapeValue (double phase, int shape) noexcept
{
    const double a = phase / kTwoPi;

    switch (shape)
    {
        case lfoShapeTriangle: return a < 0.5 ? 4.0 * a - 1.0 : 3.0 - 4.0 * a;
        case lfoShapeSaw:      return 2.0 * a - 1.0;
        case lfoShapeSquare:   return a < 0.5 ? 1.0 : -1.0;
        default:               return std::sin (phase);
    }
}

// Subtracts 2pi for as long as the phase is 2pi or more.
inline double wrapPhase (double phase) noexcept
{
    if (phase >= kTwoPi)
    {
        phase -= kTwoPi;

        // Only an absurd increment gets here; an infinite phase must not hang the audio thread.
        if (phase >= kTwoPi)
        {
            if (! std::isfinite (phase))
                return 0.0;

            while (phase >= kTwoPi)
                phase -= kTwoPi;
        }
    }

    return phase;
}
