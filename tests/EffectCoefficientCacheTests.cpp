// The chorus, delay and reverb compute their one-pole coefficients and line gains once per change of
// sample rate or decay time; these tests hold them bit-identical to the per-sample forms over random
// input, parameter changes, sample-rate changes and clears.

#include "engine/FdnReverb.h"
#include "engine/StereoChorus.h"
#include "engine/StereoDelay.h"
#include "support/LiteralEffects.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>

namespace
{
bool sameBits (float a, float b) { return std::memcmp (&a, &b, sizeof (float)) == 0; }

constexpr double kSampleRates[] { 44100.0, 48000.0, 96000.0, 22050.0, 192000.0 };

// Random blocks of random length, each with its own parameters; now and then a new sample rate or a clear.
struct RandomSchedule
{
    std::mt19937 random { 2024 };
    std::uniform_real_distribution<float> unit { 0.0f, 1.0f };

    float uniform() { return unit (random); }
    int blockLength() { return 1 + (int) (uniform() * 700.0f); }
    bool oneIn (int n) { return (int) (uniform() * (float) n) == 0; }
    double sampleRate() { return kSampleRates[(size_t) (uniform() * 4.999f)]; }

    // Mostly in range, sometimes exactly at or just below a threshold.
    float level (float threshold)
    {
        const float pick = uniform();
        return pick < 0.1f ? 0.0f : pick < 0.2f ? threshold * 0.9f : pick < 0.25f ? threshold : uniform();
    }

    float input() { return oneIn (8) ? 0.0f : uniform() * 2.0f - 1.0f; }

    // Between blocks: now and then a new sample rate; true when the effect is to be cleared.
    bool nextBlockClears (double& currentSampleRate)
    {
        if (oneIn (10))
            currentSampleRate = sampleRate();

        return oneIn (15);
    }
};

// Runs one block through both forms and fails at the first sample whose bits differ.
template <typename Engine, typename Literal>
::testing::AssertionResult sameBlockOutput (RandomSchedule& schedule, Engine&& engine, Literal&& literal)
{
    for (int n = 0, length = schedule.blockLength(); n < length; ++n)
    {
        float left = schedule.input(), right = schedule.input();
        float literalLeft = left, literalRight = right;
        engine (left, right);
        literal (literalLeft, literalRight);

        if (! sameBits (left, literalLeft) || ! sameBits (right, literalRight))
            return ::testing::AssertionFailure() << "sample " << n << ": " << left << ", " << right
                                                 << " instead of " << literalLeft << ", " << literalRight;
    }

    return ::testing::AssertionSuccess();
}

constexpr int kBlocks = 300;
} // namespace

TEST (EffectCoefficientCache, ChorusMatchesPerSampleForm)
{
    auto chorus = std::make_unique<StereoChorus>();
    auto literal = std::make_unique<zevratest::LiteralChorus>();
    RandomSchedule schedule;
    double sampleRate = 48000.0;

    for (int block = 0; block < kBlocks; ++block)
    {
        if (schedule.nextBlockClears (sampleRate))
        {
            chorus->clear();
            *literal = {};
        }

        const float rate = 0.1f + schedule.uniform() * 4.9f;
        const float depth = schedule.level (0.0001f);
        const float mix = schedule.uniform();

        ASSERT_TRUE (sameBlockOutput (
            schedule,
            [&] (float& l, float& r) { chorus->processSample (l, r, rate, depth, mix, sampleRate); },
            [&] (float& l, float& r) { literal->process (l, r, rate, depth, mix, sampleRate); }))
            << "block " << block;
    }

    EXPECT_EQ (chorus->lfoPhase, literal->lfoPhase);
    EXPECT_EQ (std::memcmp (chorus->lineL, literal->lineL, sizeof (literal->lineL)), 0);
}

TEST (EffectCoefficientCache, DelayMatchesPerSampleForm)
{
    const int length = 72000;
    StereoDelay delay;
    delay.resize (length);
    delay.clear();
    zevratest::LiteralDelay literal (length);
    RandomSchedule schedule;
    double sampleRate = 48000.0;

    for (int block = 0; block < kBlocks; ++block)
    {
        if (schedule.nextBlockClears (sampleRate))
        {
            delay.clear();
            literal = zevratest::LiteralDelay (length);
        }

        const float seconds = schedule.oneIn (10) ? schedule.uniform() * 0.00005f : schedule.uniform() * 2.0f;
        const float feedback = schedule.uniform() * 0.95f;
        const float mix = schedule.level (0.001f);

        ASSERT_TRUE (sameBlockOutput (
            schedule,
            [&] (float& l, float& r) { delay.processSample (l, r, seconds, feedback, mix, sampleRate); },
            [&] (float& l, float& r) { literal.process (l, r, seconds, feedback, mix, sampleRate); }))
            << "block " << block;
    }

    EXPECT_EQ (delay.smoothedDelaySamples, literal.smoothedDelaySamples);
    EXPECT_EQ (delay.bufferL, literal.bufferL);
}

TEST (EffectCoefficientCache, ReverbMatchesPerSampleForm)
{
    auto reverb = std::make_unique<FdnReverb>();
    auto literal = std::make_unique<zevratest::LiteralReverb>();
    RandomSchedule schedule;
    reverb->prepare (48000.0);
    literal->prepare (48000.0);

    for (int block = 0; block < kBlocks; ++block)
    {
        if (schedule.oneIn (12))
        {
            const double sampleRate = schedule.sampleRate();
            reverb->prepare (sampleRate);
            literal->prepare (sampleRate);
        }
        else if (schedule.oneIn (12))
        {
            reverb->reset();
            literal->reset();
        }
        else if (schedule.oneIn (4))
        {
            // Anywhere in the slow modulation cycle, so every modulated line length comes up.
            reverb->modPhase = literal->modPhase = schedule.uniform() * 2.0 * M_PI;
        }

        // The size often stays put between blocks, as it does while nobody turns the knob.
        if (! schedule.oneIn (3))
        {
            const float size = schedule.uniform(), damping = schedule.uniform();
            reverb->setParameters (size, damping);
            literal->setParameters (size, damping);
        }

        ASSERT_TRUE (sameBlockOutput (
            schedule,
            [&] (float& l, float& r) { reverb->processSample (l, r); },
            [&] (float& l, float& r) { literal->process (l, r); }))
            << "block " << block;
    }

    EXPECT_EQ (std::memcmp (reverb->lines, literal->lines, sizeof (literal->lines)), 0);
}
