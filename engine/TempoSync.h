#pragma once

// Note lengths for the tempo-synced LFO rate and delay time, from "1/16t" to "4/1".

#include <cmath>

constexpr int kNumSyncDivisions = 15;

constexpr float kSyncDivisionBeats[kNumSyncDivisions] {
    1.0f / 6.0f, 1.0f / 4.0f, 1.0f / 3.0f, 3.0f / 8.0f, 1.0f / 2.0f, 2.0f / 3.0f, 3.0f / 4.0f, 1.0f,
    4.0f / 3.0f, 3.0f / 2.0f, 2.0f, 3.0f, 4.0f, 8.0f, 16.0f
};

constexpr const char* kSyncDivisionNames[kNumSyncDivisions] {
    "1/16t", "1/16", "1/8t", "1/16d", "1/8", "1/4t", "1/8d", "1/4", "1/2t", "1/4d", "1/2", "1/2d", "1/1", "2/1", "4/1"
};

// The division a normalised control position selects: nearest of 15 steps, halves to even.
inline int syncDivisionIndex (float normalisedValue) noexcept
{
    const float scaled = normalisedValue * 14.0f;
    if (! (scaled > 0.0f))
        return 0;
    const int index = (int) std::nearbyint (scaled);
    return index < kNumSyncDivisions - 1 ? index : kNumSyncDivisions - 1;
}
