#include "engine/StereoDelay.h"

#include <algorithm>

void StereoDelay::resize (int length)
{
    const auto n = (size_t) std::max (0, length);
    bufferL.resize (n, 0.0f);
    bufferR.resize (n, 0.0f);
    writeIndex = 0;
}

void StereoDelay::clear() noexcept
{
    std::fill (bufferL.begin(), bufferL.end(), 0.0f);
    std::fill (bufferR.begin(), bufferR.end(), 0.0f);
    writeIndex = 0;
    feedbackStateL = feedbackStateR = 0.0f;
    smoothedDelaySamples = 0.0f;
}
