/*
 * Tests the chorus and the delay one sample at a time, without the processor. Both read their
 * lines with cubic interpolation, and the ramp tests check those reads at fractional delays,
 * including delays that wrap past index 0. The other tests check bit-exact pass-through when the
 * effect is off or has no buffer, and where impulses land for a given LFO phase or delay time.
 * They also cover how feedback echoes decay, the limits on delay time, and what is recorded when
 * the mix is below the threshold.
 */
#include "engine/StereoChorus.h"
#include "engine/StereoDelay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace
{
// Compares bits, so -0 against +0 or a changed NaN counts as a difference that == would miss.
bool sameBits (float a, float b) { return std::memcmp (&a, &b, sizeof (float)) == 0; }

// Fractional delays at which both cubic reads must land exactly on a ramp: dyadic fractions, some
// positions wrapping below index 0. Integer delays read a stored sample whatever its neighbours.
constexpr double kRampDelays[] { 0.0, 1.0, 1.5, 2.25, 10.5, 100.75, 350.125, 3000.0625 };

// Returns the index of the largest magnitude. max_element returns the first one when two are
// equal.
int argMaxAbs (const std::vector<float>& signal)
{
    return (int) (std::max_element (signal.begin(), signal.end(), [] (float a, float b) { return std::abs (a) < std::abs (b); })
                  - signal.begin());
}
} // namespace

TEST (Chorus, ReadInterpolatedReproducesARamp)
{
    auto chorus = std::make_unique<StereoChorus>();
    // With writeIndex 5, every delay above 5 reads positions before index 0. The mask wraps them,
    // so kChorusLineSize must be a power of two.
    chorus->writeIndex = 5;

    // The sample written k calls ago holds 1000 - k.
    for (int age = 0; age < kChorusLineSize; ++age)
        chorus->lineL[(chorus->writeIndex - age) & (kChorusLineSize - 1)] = 1000.0f - (float) age;

    for (const double delay : kRampDelays)
        EXPECT_EQ (chorus->readInterpolated (chorus->lineL, delay), (float) (1000.0 - delay)) << "delay " << delay;
}

TEST (Chorus, DepthZeroPassesInputAndKeepsRecording)
{
    auto chorus = std::make_unique<StereoChorus>();
    std::mt19937 random (3);
    std::uniform_real_distribution<float> sample (-1.0f, 1.0f);
    const int numSamples = 5000; // wraps the lines once
    float lastL = 0.0f, lastR = 0.0f;

    for (int n = 0; n < numSamples; ++n)
    {
        const float inL = sample (random), inR = sample (random);
        float left = inL, right = inR;
        // The arguments are rate 1 Hz, depth 0, a random mix and 48 kHz. At depth 0 the output
        // must keep the input's bits whatever the mix.
        chorus->processSample (left, right, 1.0f, 0.0f, std::abs (sample (random)), 48000.0);
        ASSERT_TRUE (sameBits (left, inL) && sameBits (right, inR)) << "sample " << n;
        lastL = inL;
        lastR = inR;
    }

    // The lines keep recording at depth 0. The last samples written hold the last inputs.
    EXPECT_EQ (chorus->writeIndex, numSamples % kChorusLineSize);
    EXPECT_EQ (chorus->lineL[(chorus->writeIndex - 1) & (kChorusLineSize - 1)], lastL);
    EXPECT_EQ (chorus->lineR[(chorus->writeIndex - 1) & (kChorusLineSize - 1)], lastR);
    // At 1 Hz the phase reaches 2π * 5000 / 48000, about 0.65 rad, which is below 2π, so it has
    // not wrapped.
    EXPECT_NEAR (chorus->lfoPhase, 2.0 * M_PI * numSamples / 48000.0, 1e-9);
}

TEST (Chorus, FullDepthSweepsBetweenOneSampleAndEightMilliseconds)
{
    // At depth 1 and 44.1 kHz the read sits at 1 ms (44.1 samples) plus 7 ms times the sine, floored
    // at one sample; the right channel runs a quarter period ahead. A slow sweep keeps the delay
    // steady while an impulse passes.
    struct Case { double phase; int peakL, peakR; };
    // At phase 0 the left delay is 44.1 samples and peaks at 44. The right channel, a quarter
    // period ahead, sees sin = 1: 44.1 + 308.7 = 352.8, so it peaks at 353. At phase π the right
    // channel sees sin = -1, gets a negative delay and is floored at 1.
    const Case cases[] {
        { 0.0, 44, 353 },
        { 0.5 * M_PI, 353, 44 },
        { M_PI, 44, 1 },
        { 1.5 * M_PI, 1, 44 },
    };

    for (const auto& c : cases)
    {
        auto chorus = std::make_unique<StereoChorus>();
        chorus->lfoPhase = c.phase;
        // Starting with full smoothed depth keeps the delay from ramping up from 0 while the
        // impulse passes.
        chorus->smoothedDepth = 1.0f;

        std::vector<float> outL, outR;

        for (int n = 0; n < 600; ++n)
        {
            float left = n == 0 ? 1.0f : 0.0f, right = left;
            chorus->processSample (left, right, 0.1f, 1.0f, 1.0f, 44100.0);
            outL.push_back (left);
            outR.push_back (right);
        }

        EXPECT_EQ (argMaxAbs (outL), c.peakL) << "phase " << c.phase;
        EXPECT_EQ (argMaxAbs (outR), c.peakR) << "phase " << c.phase;
    }
}

TEST (Delay, ReadInterpolatedReproducesARamp)
{
    StereoDelay delay;
    // The 5000-sample buffer is not a power of two, so positions here wrap with a modulo instead
    // of a mask.
    delay.resize (5000);
    delay.writeIndex = 5;
    const int n = 5000;

    for (int age = 0; age < n; ++age)
        delay.bufferL[(size_t) ((delay.writeIndex - age + n) % n)] = 1000.0f - (float) age;

    for (const double d : kRampDelays)
        EXPECT_EQ (delay.readInterpolated (delay.bufferL, (float) d), (float) (1000.0 - d)) << "delay " << d;
}

TEST (Delay, HalfSecondAt48kReturnsAnImpulseAtFullLevel)
{
    StereoDelay delay;
    delay.resize (72000);
    delay.clear();

    for (int n = 0; n < 30000; ++n)
    {
        float left = n == 0 ? 1.0f : 0.0f, right = 0.0f;
        // The arguments are 0.5 s, no feedback, mix 1 and 48 kHz. Mix 1 gives only the delayed
        // signal, so the input itself is not heard. The impulse comes back at exactly 24000
        // samples and full level, and the right channel stays silent.
        delay.processSample (left, right, 0.5f, 0.0f, 1.0f, 48000.0);
        ASSERT_EQ (left, n == 24000 ? 1.0f : 0.0f) << "sample " << n;
        ASSERT_EQ (right, 0.0f) << "sample " << n;
    }
}

TEST (Delay, FeedbackBuildsAnEchoChain)
{
    // Each echo is the previous one through the feedback gain and an 8 kHz low-pass (unity gain at DC),
    // so echo k sums to 0.5^(k-1) and starts exactly 24000 samples after the previous one.
    StereoDelay delay;
    delay.resize (72000);
    delay.clear();

    // Each echo must fit inside the 2000 samples after its start, and everything else must be
    // exactly zero.
    const int echoSpacing = 24000, window = 2000;
    double echoSum[5] {};

    for (int n = 0; n < 5 * echoSpacing; ++n)
    {
        float left = n == 0 ? 1.0f : 0.0f, right = 0.0f;
        delay.processSample (left, right, 0.5f, 0.5f, 1.0f, 48000.0);
        ASSERT_EQ (right, 0.0f) << "sample " << n;

        const int echo = n / echoSpacing, offset = n % echoSpacing;

        // Echo 0 is the dry part. At mix 1 it is silent.
        if (echo == 0 || offset >= window)
        {
            ASSERT_EQ (left, 0.0f) << "sample " << n;
        }
        else if (offset == 0)
        {
            ASSERT_NE (left, 0.0f) << "echo " << echo << " starts late";
        }

        echoSum[echo] += left;
    }

    for (int echo = 1; echo < 5; ++echo)
        EXPECT_NEAR (echoSum[echo], std::pow (0.5, echo - 1), 1e-4) << "echo " << echo;
}

TEST (Delay, TimeIsHeldBetweenOneSampleAndTheBufferLength)
{
    struct Case { float seconds; int expectedDelay; };
    // 0.01 s at 48 kHz is 480 samples. 0.00001 s, or 0 s, falls below one sample and is raised to
    // 1. 10 s exceeds the 1000-sample buffer and is held at 996.
    const Case cases[] {
        { 0.0f, 1 },
        { 0.00001f, 1 },   // 0.48 samples
        { 0.01f, 480 },
        { 10.0f, 996 },    // buffer length minus 4
    };

    for (const auto& c : cases)
    {
        StereoDelay delay;
        delay.resize (1000);
        delay.clear();
        int firstEcho = -1;

        for (int n = 0; n < 1000 && firstEcho < 0; ++n)
        {
            // Each loop stops at the first non-zero output. That echo must be the whole impulse on
            // both channels.
            float left = n == 0 ? 1.0f : 0.0f, right = left;
            delay.processSample (left, right, c.seconds, 0.0f, 1.0f, 48000.0);

            if (left != 0.0f)
            {
                firstEcho = n;
                EXPECT_EQ (left, 1.0f) << c.seconds << " s";
                EXPECT_EQ (right, 1.0f) << c.seconds << " s";
            }
        }

        EXPECT_EQ (firstEcho, c.expectedDelay) << c.seconds << " s";
    }
}

TEST (Delay, EmptyBuffersPassSamplesThrough)
{
    // Without resize the buffers are empty. The delay then passes every sample through unchanged,
    // never moves writeIndex, and reads 0.
    StereoDelay delay;
    std::mt19937 random (5);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);

    for (int n = 0; n < 200; ++n)
    {
        const float inL = unit (random) - 0.5f, inR = unit (random) - 0.5f;
        float left = inL, right = inR;
        delay.processSample (left, right, unit (random), unit (random) * 0.95f, unit (random), 44100.0);
        ASSERT_TRUE (sameBits (left, inL) && sameBits (right, inR)) << "sample " << n;
    }

    EXPECT_EQ (delay.writeIndex, 0);
    EXPECT_EQ (delay.readInterpolated (delay.bufferL, 10.0f), 0.0f);
}

TEST (Delay, MixBelowThresholdRecordsDryInputAndStopsTheTail)
{
    const int n = 4800;
    StereoDelay delay;
    delay.resize (n);
    delay.clear();

    // Build up an echo tail first: 50 ms echoes with heavy feedback.
    for (int i = 0; i < 3000; ++i)
    {
        float left = i == 0 ? 1.0f : 0.0f, right = left;
        delay.processSample (left, right, 0.05f, 0.9f, 1.0f, 48000.0);
    }

    std::mt19937 random (11);
    std::uniform_real_distribution<float> sample (-1.0f, 1.0f);
    std::vector<float> inputL, inputR;

    for (int i = 0; i < n + 500; ++i)
    {
        const float inL = sample (random), inR = sample (random);
        float left = inL, right = inR;
        // A mix of 0.0009 is below the effect's threshold. The output keeps the input's bits, and
        // the buffer records the dry input without adding the echo tail.
        delay.processSample (left, right, 0.05f, 0.9f, 0.0009f, 48000.0);
        ASSERT_TRUE (sameBits (left, inL) && sameBits (right, inR)) << "sample " << i;
        inputL.push_back (inL);
        inputR.push_back (inR);
    }

    // A whole buffer of dry input, nothing of the tail added.
    for (int age = 1; age <= n; ++age)
    {
        const auto slot = (size_t) ((delay.writeIndex - age + n) % n);
        ASSERT_EQ (delay.bufferL[slot], inputL[inputL.size() - (size_t) age]) << "age " << age;
        ASSERT_EQ (delay.bufferR[slot], inputR[inputR.size() - (size_t) age]) << "age " << age;
    }
}
