#pragma once

// State of the five-type distortion; one held value and counter serve both channels.

struct DistortionState
{
    float holdValue = 0.0f;   // value held by the BIT type
    float holdCounter = 0.0f; // calls counted since BIT last took a value

    void clear() noexcept { holdValue = 0.0f; holdCounter = 0.0f; }
};
