/*
 * Per-sample stereo distortion. applyDistortion turns amount into a drive of 1 to 3 and shapes
 * each channel through distortionShape, which blends the shaped and dry sample by amount; the
 * result is then mixed with the dry sample by mix. The BIT type shares one counter, so left is
 * always shaped before right.
 */
#include "engine/Distortion.h"

#include <algorithm>
#include <cmath>

namespace
{
    // Sample-and-hold with requantisation; one counter serves both channels, so it advances twice per
    // stereo sample and whichever channel crosses the threshold supplies the value both channels hold.
    float bitCrush (DistortionState& state, float x, float amount) noexcept
    {
        state.holdCounter += 1.0f;
        // Hold length: amount 0 takes a new value on every call, amount 1 every 31 calls.
        const float threshold = amount * 30.0f + 1.0f;

        if (state.holdCounter >= threshold)
        {
            state.holdCounter -= threshold;
            // Quantisation levels: 256 at amount 0, down to 4 at amount 1.
            const float levels = (1.0f - amount) * 252.0f + 4.0f;
            state.holdValue = std::round (levels * x) / levels;
        }

        return state.holdValue;
    }
}

float distortionShape (DistortionState& state, float x, float drive, int type, float amount) noexcept
{
    const float d = x * drive;
    float shape = 0.0f;

    switch (type)
    {
        case (int) DistortionType::tape:
        {
            const float c = std::clamp (d, -1.0f, 1.0f);
            shape = (c - c * c * c / 3.0f) * 1.5f;
            break;
        }
        case (int) DistortionType::fuzz:
            // Asymmetric: positive input clips at 0.8, while negative input is scaled by 0.3
            // before the same limit.
            shape = d > 0.0f ? std::min (d, 0.8f) : std::max (0.3f * d, -0.8f);
            break;
        case (int) DistortionType::bit:
            shape = bitCrush (state, x, amount);
            break;
        case (int) DistortionType::fold:
            shape = std::sin (d * 1.5707964f);
            break;
        default:
            shape = std::tanh (d);
            break;
    }

    return (1.0f - amount) * x + amount * shape;
}

void applyDistortion (DistortionState& state, float& left, float& right, int type, float amount, float mix) noexcept
{
    if (amount < 0.001f)
        return;

    const float drive = amount * 2.0f + 1.0f;
    const float shapedLeft = distortionShape (state, left, drive, type, amount);
    const float shapedRight = distortionShape (state, right, drive, type, amount);

    left = (1.0f - mix) * left + mix * shapedLeft;
    right = (1.0f - mix) * right + mix * shapedRight;
}
