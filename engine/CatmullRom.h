#pragma once

// Catmull-Rom cubic through p1 (t = 0) and p2 (t = 1), the fractional read of the chorus and delay lines.
// It reproduces a linear ramp exactly, so a steady sweep through a line adds no interpolation ripple.

inline float catmullRom (float p0, float p1, float p2, float p3, float t) noexcept
{
    return ((((p1 - p2) * 1.5f + (p3 - p0) * 0.5f) * t + (p0 - 2.5f * p1 + 2.0f * p2 - 0.5f * p3)) * t
            + (p2 - p0) * 0.5f) * t
           + p1;
}
