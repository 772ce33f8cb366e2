#pragma once

// The engine's one random number generator: a 32-bit xorshift step and its two readings as values in [-1, 1).

#include <cstdint>

inline std::uint32_t xorshiftStep (std::uint32_t x) noexcept
{
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
}

// The state read as a signed 32-bit integer times 2^-31, in single precision.
inline float xorshiftToFloat (std::uint32_t x) noexcept
{
    return static_cast<float> (static_cast<std::int32_t> (x)) * 4.656612873077393e-10f;
}

// The same reading in double precision.
inline double xorshiftToDouble (std::uint32_t x) noexcept
{
    return static_cast<double> (static_cast<std::int32_t> (x)) * 4.656612873077393e-10;
}
