#include "engine/FdnReverb.h"

#include <algorithm>
#include <cstring>
#include <iterator>

void FdnReverb::prepare (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    reset();

    const double scale = newSampleRate / 44100.0;

    for (int i = 0; i < kReverbNumLines; ++i)
        lineLength[i] = std::clamp ((int) (scale * kReverbLineLengths[i]), 1, kReverbLineSize - 1);

    for (int k = 0; k < kReverbNumAllpasses; ++k)
        allpassLength[k] = std::clamp ((int) (scale * kReverbAllpassLengths[k]), 1, kReverbAllpassSize - 1);

    preDelayLength = std::clamp ((int) (newSampleRate * 0.025), 1, kReverbPreDelaySize - 1);
}

void FdnReverb::reset() noexcept
{
    std::memset (lines, 0, sizeof (lines));
    std::fill (std::begin (lineWriteIndex), std::end (lineWriteIndex), 0);
    std::fill (std::begin (dampState), std::end (dampState), 0.0f);
    std::memset (allpass, 0, sizeof (allpass));
    std::fill (std::begin (allpassIndex), std::end (allpassIndex), 0);
    std::memset (preDelayL, 0, sizeof (preDelayL));
    std::memset (preDelayR, 0, sizeof (preDelayR));
    preDelayIndex = 0;
    modPhase = 0.0;
}
