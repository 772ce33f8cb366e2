#pragma once

// The per-voice modulation amounts the block driver hands to the voice renderer, one slot per target.

enum ModTarget : int
{
    modTargetRatio = 0,
    modTargetFeedback = 1,
    modTargetChaos = 2,
    modTargetTone = 3,
    modTargetTame = 4,
    modTargetDetune = 5,
    kNumModTargets = 6
};

struct ModRouting
{
    float lfoDepth[kNumModTargets] {};
    int lfoMult[kNumModTargets] {}; // which LFO (0..4) drives the target
    float modDepth[kNumModTargets] {};
};
