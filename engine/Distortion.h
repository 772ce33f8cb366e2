#pragma once

// The five-type distortion stage: drive, waveshaping and dry/wet mix of one stereo sample.

#include "engine/DistortionState.h"

enum class DistortionType : int
{
    tube = 0,
    tape,
    fuzz,
    bit,
    fold
};

constexpr int kNumDistortionTypes = 5;
constexpr const char* kDistortionTypeNames[kNumDistortionTypes] { "TUBE", "TAPE", "FUZZ", "BIT", "FOLD" };

// Shapes x driven by drive and blends it with x by amount. BIT reads and advances the state shared by
// both channels; an unknown type shapes as TUBE.
float distortionShape (DistortionState& state, float x, float drive, int type, float amount) noexcept;

// Distorts one stereo sample in place; below amount 0.001 the samples and the state are left untouched.
void applyDistortion (DistortionState& state, float& left, float& right, int type, float amount, float mix) noexcept;
