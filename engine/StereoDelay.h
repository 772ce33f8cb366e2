#pragma once

// Stereo delay with low-passed feedback; its two buffers are the only engine memory sized at run time.

#include <vector>

struct StereoDelay
{
    std::vector<float> bufferL;
    std::vector<float> bufferR;
    int writeIndex = 0;
    float feedbackStateL = 0.0f;
    float feedbackStateR = 0.0f;
    float smoothedDelaySamples = 0.0f; // below 1 means not yet set

    // Allocates: call only while the host is not processing.
    void resize (int length);
    void clear() noexcept;
};
