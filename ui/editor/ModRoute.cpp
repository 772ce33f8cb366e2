#include "ui/editor/ModRoute.h"

float ModRoute::ringAmount (const float (&lfoValues)[kNumLfos], float envelopeLevel) const
{
    // The speed parameter holds the index of one of the LFOs.
    const auto speed = juce::jlimit (0, kNumLfos - 1, (int) lfoMult->load (std::memory_order_relaxed));
    auto amount = lfoDepth->load (std::memory_order_relaxed) * lfoValues[speed];

    if (modDepth != nullptr)
        amount += modDepth->load (std::memory_order_relaxed) * envelopeLevel;

    return amount;
}
