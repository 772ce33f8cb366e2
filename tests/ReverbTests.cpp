/*
 * Checks FdnReverb, a feedback delay network that processSample runs in place on one stereo sample
 * at a time, after prepare has set its lengths for a sample rate. The tests cover those lengths,
 * when the first echo arrives, exact silence after reset, the clamp on line contents, decay
 * measured against the size given to setParameters, decorrelation of a mono input, and silence
 * before any prepare.
 */
#include "engine/FdnReverb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace
{
// Returns a reverb already prepared at the given rate.
std::unique_ptr<FdnReverb> makeReverb (double sampleRate)
{
    auto reverb = std::make_unique<FdnReverb>();
    reverb->prepare (sampleRate);
    return reverb;
}
} // namespace

// At 48 kHz the lengths are the 44.1 kHz ones scaled by the rate, e.g. 1087 × 48000 / 44100 ≈
// 1183.1 → 1183. At 192 kHz the longer lines stop at 8191 and every allpass stops at 511.
TEST (Reverb, LengthsFollowTheSampleRate)
{
    struct Case { double sampleRate; int lines[kReverbNumLines]; int allpasses[kReverbNumAllpasses]; int preDelay; };
    const Case cases[] {
        { 44100.0, { 1087, 1283, 1481, 1699, 1907, 2111, 2293, 2503 }, { 131, 173, 211, 263 }, 1102 },
        { 48000.0, { 1183, 1396, 1611, 1849, 2075, 2297, 2495, 2724 }, { 142, 188, 229, 286 }, 1200 },
        { 96000.0, { 2366, 2792, 3223, 3698, 4151, 4595, 4991, 5448 }, { 285, 376, 459, 511 }, 2400 },
        { 192000.0, { 4732, 5585, 6447, 7397, 8191, 8191, 8191, 8191 }, { 511, 511, 511, 511 }, 4799 },
    };

    // A single instance is prepared at each rate in turn, so prepare must resize from whatever
    // rate came before.
    auto reverb = std::make_unique<FdnReverb>();

    for (const auto& c : cases)
    {
        reverb->prepare (c.sampleRate);

        for (int i = 0; i < kReverbNumLines; ++i)
            EXPECT_EQ (reverb->lineLength[i], c.lines[i]) << c.sampleRate << " Hz, line " << i;

        for (int k = 0; k < kReverbNumAllpasses; ++k)
            EXPECT_EQ (reverb->allpassLength[k], c.allpasses[k]) << c.sampleRate << " Hz, allpass " << k;

        EXPECT_EQ (reverb->preDelayLength, c.preDelay) << c.sampleRate << " Hz";
    }
}

TEST (Reverb, ImpulseArrivesAfterPreDelayAndTheModulatedFirstLine)
{
    // The allpasses pass half their input at once, so the first output is the pre-delay plus line 0's
    // current delay. By the time the impulse gets there the modulation has lengthened line 0 by one
    // sample, so 44.1 kHz gives 1102 + 1088, not 1102 + 1087.
    struct Case { double sampleRate; int firstOutput; };
    const Case cases[] { { 44100.0, 2190 }, { 48000.0, 2384 }, { 96000.0, 4767 }, { 192000.0, 9532 } };

    for (const auto& c : cases)
    {
        auto reverb = makeReverb (c.sampleRate);
        int first = -1;

        // The loop stops at the first non-zero sample; 20000 samples covers the latest arrival,
        // 9532.
        for (int n = 0; n < 20000 && first < 0; ++n)
        {
            float left = n == 0 ? 1.0f : 0.0f, right = left;
            reverb->processSample (left, right);

            if (left != 0.0f || right != 0.0f)
            {
                first = n;
                EXPECT_NE (left, 0.0f);
                EXPECT_NE (right, 0.0f);
            }
        }

        EXPECT_EQ (first, c.firstOutput) << c.sampleRate << " Hz";
    }
}

// After a dense noise run with a long size, 30000 zero inputs must give bit-exact zeros, so reset
// clears every stored sample and not just the outputs.
TEST (Reverb, SilenceAfterResetStaysExactlyZero)
{
    auto reverb = makeReverb (48000.0);
    reverb->setParameters (0.8f, 0.2f);
    std::mt19937 random (1);
    std::uniform_real_distribution<float> sample (-1.0f, 1.0f);

    for (int n = 0; n < 20000; ++n)
    {
        float left = sample (random), right = sample (random);
        reverb->processSample (left, right);
    }

    reverb->reset();

    for (int n = 0; n < 30000; ++n)
    {
        float left = 0.0f, right = 0.0f;
        reverb->processSample (left, right);
        ASSERT_EQ (left, 0.0f) << "sample " << n;
        ASSERT_EQ (right, 0.0f) << "sample " << n;
    }
}

// Inputs of ±1e30 must still give finite output. At every 4000th sample each line stays within ±4
// and touches that bound, which shows the clamp is what limits it.
TEST (Reverb, LineContentsStayWithinFourUnderHugeInput)
{
    auto reverb = makeReverb (44100.0);
    reverb->setParameters (1.0f, 0.0f);
    std::mt19937 random (2);
    std::uniform_real_distribution<float> sample (-1.0e30f, 1.0e30f);

    for (int n = 1; n <= 24000; ++n)
    {
        float left = sample (random), right = sample (random);
        reverb->processSample (left, right);
        ASSERT_TRUE (std::isfinite (left) && std::isfinite (right)) << "sample " << n;

        if (n % 4000 == 0)
            for (const auto& line : reverb->lines)
            {
                const auto [lowest, highest] = std::minmax_element (std::begin (line), std::end (line));
                ASSERT_GE (*lowest, -4.0f) << "sample " << n;
                ASSERT_LE (*highest, 4.0f) << "sample " << n;
                ASSERT_TRUE (*lowest == -4.0f || *highest == 4.0f) << "the huge input should reach the clamp";
            }
    }
}

TEST (Reverb, MeasuredDecayFollowsTheSize)
{
    // Undamped, every line loses 60 dB per decay time of travel. The decay is read off the backward-
    // integrated energy of the output between -5 and -35 dB.
    const double sampleRate = 44100.0;

    for (const float size : { 0.0f, 0.5f, 1.0f })
    {
        auto reverb = makeReverb (sampleRate);
        reverb->setParameters (size, 0.0f);
        // The decay in seconds is linear in size: 0.3 at size 0, 2.65 at 0.5, 5.0 at 1.
        const double expected = size * 4.7 + 0.3;

        std::mt19937 random (4);
        std::uniform_real_distribution<float> sample (-1.0f, 1.0f);
        std::vector<double> energy;
        // A 0.05 s noise burst, which is 2205 samples at 44.1 kHz.
        const auto burst = (int) (0.05 * sampleRate);
        // The run lasts 1.3 times the expected decay plus 0.2 s, e.g. (5.0 × 1.3 + 0.2) × 44100 =
        // 295470 samples at size 1, so the tail falls well past -35 dB.
        const auto length = (int) ((expected * 1.3 + 0.2) * sampleRate);

        for (int n = 0; n < length; ++n)
        {
            float left = n < burst ? sample (random) : 0.0f, right = n < burst ? sample (random) : 0.0f;
            reverb->processSample (left, right);
            energy.push_back ((double) left * left + (double) right * right);
        }

        // remaining[n] is the energy from sample n to the end; the extra slot is the zero that
        // starts the sum from the back.
        std::vector<double> remaining (energy.size() + 1, 0.0);
        for (size_t n = energy.size(); n-- > 0;)
            remaining[n] = remaining[n + 1] + energy[n];

        // Measured from the end of the burst, when the network is fed no more.
        const double total = remaining[(size_t) burst];
        // Finds the first sample after the burst at which the remaining energy has dropped to the
        // given level relative to the total.
        auto timeAtLevel = [&] (double decibels)
        {
            size_t n = (size_t) burst;
            while (n < energy.size() && 10.0 * std::log10 (remaining[n] / total) > decibels)
                ++n;
            return (double) n / sampleRate;
        };

        // The -5 to -35 dB span is 30 dB, so doubling it gives the 60 dB decay time; it must land
        // within 3% of the expected value.
        const double measured = 2.0 * (timeAtLevel (-35.0) - timeAtLevel (-5.0));
        EXPECT_NEAR (measured, expected, 0.03 * expected) << "size " << size;
    }
}

// The same noise goes into both channels, and the normalised correlation of the two outputs must
// stay under 0.3 in magnitude.
TEST (Reverb, MonoInputGivesDecorrelatedChannels)
{
    auto reverb = makeReverb (48000.0);
    reverb->setParameters (0.5f, 0.5f);
    std::mt19937 random (9);
    std::uniform_real_distribution<float> sample (-1.0f, 1.0f);
    double sumLR = 0.0, sumLL = 0.0, sumRR = 0.0;

    for (int n = 0; n < 96000; ++n)
    {
        float left = sample (random), right = left;
        reverb->processSample (left, right);

        // The first second is skipped while the network fills; only the second second is measured.
        if (n >= 48000)
        {
            sumLR += (double) left * right;
            sumLL += (double) left * left;
            sumRR += (double) right * right;
        }
    }

    ASSERT_GT (sumLL, 0.0);
    ASSERT_GT (sumRR, 0.0);
    EXPECT_LT (std::abs (sumLR / std::sqrt (sumLL * sumRR)), 0.3);
}

// Without prepare there are no lines to read, and any input comes out as zero.
TEST (Reverb, UnpreparedReverbIsSilent)
{
    auto reverb = std::make_unique<FdnReverb>();

    for (int n = 0; n < 100; ++n)
    {
        float left = 0.5f, right = -0.5f;
        reverb->processSample (left, right);
        ASSERT_EQ (left, 0.0f);
        ASSERT_EQ (right, 0.0f);
    }
}
