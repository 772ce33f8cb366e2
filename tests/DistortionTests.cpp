/*
 * Pins applyDistortion, which shapes a stereo sample pair in place, against exact input and output
 * pairs for each type, and checks tape's flat ceiling. It also checks that an amount below the
 * threshold leaves both samples and the hold state bit-for-bit unchanged, and that the bit type's
 * sample-and-hold counter keeps running across both channels even at zero mix. Each case builds
 * its own DistortionState, so only the calls made inside that case affect it, except where the
 * test seeds the state on purpose.
 */
#include "engine/Distortion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace
{
// Compares raw bit patterns rather than using ==, so -0.0 and 0.0 count as different and a NaN
// matches itself; this makes "untouched" mean exactly the same float.
bool sameBits (float a, float b) { return std::memcmp (&a, &b, sizeof (float)) == 0; }

// applyDistortion takes the type as an int, so the enum values are cast once here; a plain int
// also lets a case pass a type outside the enum, as 9 below.
constexpr int tube = (int) DistortionType::tube, tape = (int) DistortionType::tape, fuzz = (int) DistortionType::fuzz,
              bit = (int) DistortionType::bit, fold = (int) DistortionType::fold;
} // namespace

TEST (Distortion, ShapesKnownInputs)
{
    // tolerance 0 means an exact result
    struct Case { const char* what; int type; float amount, mix, inL, inR, outL, outR, tolerance; };
    // The expected values fit wet = (1 − amount) × x + amount × shape(drive × x) with drive = 1 +
    // 2 × amount, then out = (1 − mix) × x + mix × wet. Tube at full drive gives tanh(1.5) =
    // 0.90514825 for 0.5. At half amount, 0.5 × 0.5 + 0.5 × tanh(1.0) = 0.63079708. Fuzz takes 0.1
    // × 3 = 0.3 and −0.1 × 3 × 0.3 = −0.09. Fold takes sin(π/2 × 3 × 0.5) = 0.70710677.
    const Case cases[] {
        { "TUBE at full drive", tube, 1.0f, 1.0f, 0.5f, -0.5f, 0.90514825f, -0.90514825f, 1e-6f },
        { "TUBE half amount blends with the dry input", tube, 0.5f, 1.0f, 0.5f, -0.25f, 0.63079708f, -0.35605858f, 1e-6f },
        { "TUBE at half mix", tube, 1.0f, 0.5f, 0.5f, 0.0f, 0.70257413f, 0.0f, 1e-6f },
        { "TAPE clips at +-1 once the drive reaches 1", tape, 1.0f, 1.0f, 0.5f, -2.0f, 1.0f, -1.0f, 1e-7f },
        { "TAPE below the clip", tape, 1.0f, 1.0f, 0.2f, -0.2f, 0.792f, -0.792f, 1e-6f },
        { "FUZZ limits both sides at 0.8", fuzz, 1.0f, 1.0f, 1.0f, -1.0f, 0.8f, -0.8f, 0.0f },
        { "FUZZ scales the negative side by 0.3", fuzz, 1.0f, 1.0f, 0.5f, -0.5f, 0.8f, -0.45f, 1e-7f },
        { "FUZZ small signals", fuzz, 1.0f, 1.0f, 0.1f, -0.1f, 0.3f, -0.09f, 1e-7f },
        { "FOLD peaks at a drive of 1", fold, 1.0f, 1.0f, 1.0f / 3.0f, 0.5f, 1.0f, 0.70710677f, 1e-6f },
        { "FOLD folds over past the peak", fold, 1.0f, 1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1e-6f },
        { "an unknown type shapes as TUBE", 9, 1.0f, 1.0f, 0.5f, -0.5f, 0.90514825f, -0.90514825f, 1e-6f },
    };

    for (const auto& c : cases)
    {
        DistortionState state;
        float left = c.inL, right = c.inR;
        // Both samples are processed in place, so left and right now hold the outputs.
        applyDistortion (state, left, right, c.type, c.amount, c.mix);

        // A tolerance of exactly 0 is a sentinel for the fuzz limit cases, whose outputs are
        // compared exactly.
        if (c.tolerance == 0.0f)
        {
            EXPECT_EQ (left, c.outL) << c.what;
            EXPECT_EQ (right, c.outR) << c.what;
        }
        else
        {
            EXPECT_NEAR (left, c.outL, c.tolerance) << c.what;
            EXPECT_NEAR (right, c.outR, c.tolerance) << c.what;
        }
    }
}

TEST (Distortion, TapeSaturatesFlatBeyondTheClip)
{
    // At full amount the drive is 3: every input from 1/3 up lands on the same value, 2/3 x 1.5.
    DistortionState state;
    // Zero serves as "not yet recorded"; the first input, 1/3, gives a nonzero output, so it
    // becomes the reference value for the later inputs.
    float clipped = 0.0f;

    for (const float x : { 1.0f / 3.0f, 0.5f, 2.0f, 1000.0f })
    {
        float left = x, right = -x;
        applyDistortion (state, left, right, tape, 1.0f, 1.0f);

        if (clipped == 0.0f)
            clipped = left;

        // Exact equality: inputs from 1/3 up to 1000 must all land on the very same float.
        EXPECT_EQ (left, clipped) << "input " << x;
        EXPECT_EQ (right, -clipped) << "input " << x;
    }

    EXPECT_NEAR (clipped, 1.0f, 1e-7f);
}

TEST (Distortion, AmountBelowThresholdLeavesSamplesAndStateUntouched)
{
    // A fixed seed keeps the random inputs, and therefore any failure, reproducible.
    std::mt19937 random (7);
    // The range reaches past ±1, so pass-through is also checked on samples a shaper would clip.
    std::uniform_real_distribution<float> sample (-1.5f, 1.5f);

    // The bound is inclusive, so kNumDistortionTypes itself is fed as a type alongside every lower
    // index.
    for (int type = 0; type <= kNumDistortionTypes; ++type)
        for (const float amount : { 0.0f, 0.00099f })
            for (const float mix : { 0.0f, 0.5f, 1.0f })
            {
                DistortionState state;
                // Nonzero seeds make any write to the hold state visible after the 64 calls.
                state.holdValue = 0.3f;
                state.holdCounter = 7.0f;

                for (int n = 0; n < 64; ++n)
                {
                    const float inL = sample (random), inR = sample (random);
                    float left = inL, right = inR;
                    applyDistortion (state, left, right, type, amount, mix);
                    // ASSERT ends the whole test at the first changed sample instead of reporting
                    // up to 64 failures per combination.
                    ASSERT_TRUE (sameBits (left, inL) && sameBits (right, inR)) << "type " << type << " amount " << amount << " mix " << mix;
                }

                EXPECT_EQ (state.holdValue, 0.3f);
                EXPECT_EQ (state.holdCounter, 7.0f);
            }
}

TEST (Distortion, MixZeroPassesInputButBitStillCounts)
{
    DistortionState state;

    for (int n = 1; n <= 8; ++n)
    {
        const float inL = 0.1f * (float) n, inR = -0.07f * (float) n;
        float left = inL, right = inR;
        // Amount 0.5 gives a threshold of 16 counted channel samples, as in the table of the next
        // test.
        applyDistortion (state, left, right, bit, 0.5f, 0.0f);
        EXPECT_TRUE (sameBits (left, inL) && sameBits (right, inR)) << "sample " << n;
    }

    // 16 calls at a threshold of 16: the value of the 8th right input was taken and the counter restarted.
    EXPECT_EQ (state.holdCounter, 0.0f);
    // The 8th right input is −0.07 × 8 = −0.56, and round(130 × −0.56) = −73, so the held value is
    // −73/130.
    EXPECT_EQ (state.holdValue, std::round (130.0f * -0.56f) / 130.0f);
}

TEST (Distortion, BitTakesValuesOnASharedCounter)
{
    // Calls are counted across both channels (left then right); a value is taken from the input of the
    // call that reaches the threshold, requantised to the given number of levels.
    struct Case { float amount, levels; std::vector<int> takingCalls; };
    // The thresholds fit 1 + 30 × amount and the level counts fit 256 − 252 × amount. With
    // threshold 8.5 the takes fall at 8.5 → 9, 17, 25.5 → 26, 34, 42.5 → 43 and so on.
    const Case cases[] {
        { 0.5f, 130.0f, { 16, 32, 48, 64, 80, 96 } },                  // threshold 16: always a right input
        { 1.0f, 4.0f, { 31, 62, 93 } },                                // threshold 31, steps of 0.25
        { 0.25f, 193.0f, { 9, 17, 26, 34, 43, 51, 60, 68, 77, 85, 94 } }, // threshold 8.5: the remainder carries over
    };

    for (const auto& c : cases)
    {
        DistortionState state;
        // The state is seeded and then cleared. The expectations assume the held value starts at 0
        // and the count starts afresh, so this checks that clear() resets both fields.
        state.holdValue = 0.7f;
        state.holdCounter = 5.0f;
        state.clear();

        float held = 0.0f;
        size_t nextTake = 0;

        // Each call counts twice: left is counted call number call, right is call + 1. Fifty calls
        // therefore cover counted calls 1 to 100.
        for (int call = 1; call <= 100; call += 2)
        {
            const float inL = 0.9f * std::sin (0.37f * (float) call);
            const float inR = 0.9f * std::sin (0.37f * (float) (call + 1));
            float left = inL, right = inR;
            applyDistortion (state, left, right, bit, c.amount, 1.0f);

            const float in[2] { inL, inR };
            const float out[2] { left, right };

            for (int channel = 0; channel < 2; ++channel)
            {
                // The take is checked before the comparison, because the call that reaches the
                // threshold already outputs the value taken from its own input.
                if (nextTake < c.takingCalls.size() && call + channel == c.takingCalls[nextTake])
                {
                    held = std::round (c.levels * in[channel]) / c.levels;
                    ++nextTake;
                }

                // Exact equality, so the blend must round exactly as (1 − amount) × in + amount ×
                // held.
                EXPECT_EQ (out[channel], (1.0f - c.amount) * in[channel] + c.amount * held)
                    << "amount " << c.amount << " call " << call + channel;
            }
        }

        // Every listed take must have happened within the 100 counted calls; a slower counter
        // would leave entries unused.
        EXPECT_EQ (nextTake, c.takingCalls.size());

        if (c.amount == 1.0f)
        {
            // At full amount the output is the held value alone, and 4 levels put it on multiples
            // of 0.25.
            EXPECT_EQ (held * 4.0f, std::round (held * 4.0f)) << "steps of 0.25 at full amount";
        }
    }
}
