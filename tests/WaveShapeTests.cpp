/*
 * Pins down the LFO and oscillator wave shapes and the state of the LFO bank. The shape tests read
 * lfoShapeValue and bandLimitedWave at key phases and check the polyBlep step and polyBlamp ramp
 * corrections at chosen points. They also hold bandLimitedWave equal to an fmod-based reference
 * over boundary and swept phases. The LFO tests step LfoState::advance one sample at a time: each
 * LFO runs at its multiple of the rate with its phase kept in [0, 2π). In sample-and-hold mode
 * each LFO draws a new value as its sine turns positive, from a generator of its own that a reset
 * or a copy reproduces.
 */
#include "engine/LfoState.h"
#include "engine/Oscillators.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

namespace
{
// pi is taken from kTwoPi so that pi, pi/2 and the other phases built from it are consistent with
// the cycle length the functions wrap by.
constexpr double pi = kTwoPi / 2.0;
}

TEST (WaveShapes, LfoShapesAtKeyPointsOfTheCycle)
{
    struct Case { int shape; double cycle; double expected; };
    // Cycles are fractions of a turn. The LFO triangle starts at -1 and peaks at half a cycle, the
    // saw rises from -1, and the square is +1 for the first half.
    const Case cases[] {
        { lfoShapeTriangle, 0.0, -1.0 }, { lfoShapeTriangle, 0.25, 0.0 }, { lfoShapeTriangle, 0.5, 1.0 },
        { lfoShapeTriangle, 0.75, 0.0 },
        { lfoShapeSaw, 0.0, -1.0 }, { lfoShapeSaw, 0.5, 0.0 }, { lfoShapeSaw, 0.75, 0.5 },
        { lfoShapeSquare, 0.0, 1.0 }, { lfoShapeSquare, 0.49, 1.0 }, { lfoShapeSquare, 0.5, -1.0 },
        { lfoShapeSine, 0.25, 1.0 }, { lfoShapeSine, 0.75, -1.0 },
        // Sample-and-hold and unknown shapes read as the sine.
        { lfoShapeSampleHold, 0.25, 1.0 }, { 7, 0.25, 1.0 }, { -1, 0.75, -1.0 },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (lfoShapeValue (c.cycle * kTwoPi, c.shape), c.expected, 1e-12)
            << "shape " << c.shape << " at " << c.cycle;
}

TEST (WaveShapes, OscillatorShapesWithoutCorrections)
{
    // With a zero increment no correction applies, so the bare shapes show.
    struct Case { int waveform; double phase; double expected; };
    // The oscillator triangle starts at +1, the opposite of the LFO triangle, while the oscillator
    // saw matches the LFO saw.
    const Case cases[] {
        { waveformTriangle, 0.0, 1.0 }, { waveformTriangle, pi, -1.0 }, { waveformTriangle, pi / 2, 0.0 },
        { waveformSaw, 0.0, -1.0 }, { waveformSaw, pi, 0.0 }, { waveformSaw, 1.5 * pi, 0.5 },
        { waveformSquare, pi / 2, 1.0 }, { waveformSquare, 1.5 * pi, -1.0 },
        { waveformSine, pi / 2, 1.0 }, { 9, pi / 2, 1.0 }, { -3, 1.5 * pi, -1.0 },
        // Phases outside one cycle wrap, negative ones included.
        { waveformSaw, -pi / 2, 0.5 }, { waveformSaw, 2.5 * kTwoPi, 0.0 }, { waveformSquare, -0.25 * pi, -1.0 },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (bandLimitedWave (c.phase, 0.0, c.waveform), c.expected, 1e-12)
            << "waveform " << c.waveform << " at " << c.phase;
}

TEST (WaveShapes, StepAndRampCorrections)
{
    // The step correction is nonzero only within dt of the wrap. For t < dt, with x = t / dt, it
    // is 2x - x^2 - 1, so x = 0.5 gives -0.25. For t > 1 - dt, with x = (t - 1) / dt, it is x^2 +
    // 2x + 1, so t = 0.9999 gives 0.998001. The ramp correction is 0 outside the window and for a
    // zero or negative dt.
    struct Case { bool ramp; double t, dt, expected; };
    const Case cases[] {
        { false, 0.0, 0.1, -1.0 },  { false, 0.05, 0.1, -0.25 }, { false, 0.95, 0.1, 0.25 },
        { false, 0.5, 0.1, 0.0 },   { false, 0.9999, 0.1, 0.998001 },
        { true, 0.0, 0.1, -0.05 },  { true, 0.05, 0.1, -0.1 * (0.5 - (0.5 - 0.5 / 3) * 0.25) },
        { true, 0.95, 0.1, 0.1 * (0.25 * (-0.5 / 3 + 0.5) + 0.5) }, { true, 0.5, 0.1, 0.0 },
        { true, 0.0, 0.0, 0.0 },    { true, 0.5, -0.1, 0.0 },
    };

    for (const auto& c : cases)
        EXPECT_NEAR (c.ramp ? polyBlamp (c.t, c.dt) : polyBlep (c.t, c.dt), c.expected, 1e-12)
            << (c.ramp ? "ramp" : "step") << " t " << c.t << " dt " << c.dt;
}

TEST (WaveShapes, BandLimitedWaveEqualsTheFmodFormToTheBit)
{
    // The wave functions skip fmod for phases within a cycle of [0, 2pi); this is the form they must equal.
    const auto reference = [] (double p, double increment, int waveform)
    {
        double t = std::fmod (p, kTwoPi);
        if (t < 0.0)
            t += kTwoPi;
        t /= kTwoPi;
        // The absolute value makes a negative increment use the same correction window as a
        // positive one.
        const double dt = std::abs (increment) / kTwoPi;

        // The triangle gets scaled ramp corrections at both corners, at t and half a cycle later;
        // the saw and square get step corrections at their jumps.
        if (waveform == waveformTriangle)
            return (2.0 * std::abs (2.0 * t - 1.0) - 1.0) + 8.0 * polyBlamp (t, dt)
                   - 8.0 * polyBlamp (std::fmod (t + 0.5, 1.0), dt);
        if (waveform == waveformSaw)
            return (2.0 * t - 1.0) - polyBlep (t, dt);
        return (t < 0.5 ? 1.0 : -1.0) + polyBlep (t, dt) - polyBlep (std::fmod (t + 0.5, 1.0), dt);
    };

    // Signed zeros, whole cycles and tiny phases. -1e-300 plus kTwoPi rounds to exactly kTwoPi, so
    // the reference reaches t = 1, and the fast form must agree there too.
    std::vector<double> phases { 0.0, -0.0, kTwoPi, -kTwoPi, 2 * kTwoPi, -2 * kTwoPi, 3 * kTwoPi, pi, -pi, 1e-300, -1e-300 };

    // Adds the four nearest doubles on each side of every cycle boundary and of ±pi.
    for (double edge : { 0.0, kTwoPi, -kTwoPi, 2 * kTwoPi, pi, -pi })
        for (double p = edge, q = edge, n = 0; n < 4; ++n)
            phases.push_back (p = std::nextafter (p, 100.0)), phases.push_back (q = std::nextafter (q, -100.0));

    // Then adds 20000 phases spread over three cycles in each direction, nudged by i % 7 times
    // 1e-7 so that they do not all sit on one regular grid.
    for (int i = 0; i < 20000; ++i)
        phases.push_back (-3.0 * kTwoPi + 6.0 * kTwoPi * i / 19999.0 + 1e-7 * (i % 7));

    for (int waveform : { waveformTriangle, waveformSaw, waveformSquare })
        for (double increment : { 0.0, 0.01, -0.02, 0.3 })
            for (double p : phases)
            {
                const double fast = bandLimitedWave (p, increment, waveform);
                const double slow = reference (p, increment, waveform);
                // == compares values, so +0 and -0 count as equal. NaN is accepted only when both
                // forms give it, since NaN never equals itself.
                ASSERT_TRUE (fast == slow || (std::isnan (fast) && std::isnan (slow)))
                    << "waveform " << waveform << " phase " << p << ": " << fast << " vs " << slow;
            }
}

TEST (Lfo, FiveLfosRunAtTheirMultiplesOfTheRate)
{
    LfoState lfo;
    const double rate = 3.0, sampleRate = 192000.0;
    const int samples = 192000 * 4;
    int wraps[kNumLfos] {};
    double values[kNumLfos];

    for (int i = 0; i < samples; ++i)
    {
        double before[kNumLfos];
        std::copy (std::begin (lfo.phase), std::end (lfo.phase), before);
        // advance returns each LFO's value at the phase it had before the step, and then moves the
        // phase.
        lfo.advance (lfoShapeTriangle, rate * kTwoPi / sampleRate, values);

        for (int k = 0; k < kNumLfos; ++k)
        {
            EXPECT_EQ (values[k], lfoShapeValue (before[k], lfoShapeTriangle));
            ASSERT_TRUE (lfo.phase[k] >= 0.0 && lfo.phase[k] < kTwoPi);
            // A phase lower than before means it wrapped, which counts as one finished cycle.
            wraps[k] += lfo.phase[k] < before[k] ? 1 : 0;
        }
    }

    // Four seconds at 3 Hz: 3, 6, 12, 24 and 48 cycles (the last may fall a rounding short of completing).
    for (int k = 0; k < kNumLfos; ++k)
        EXPECT_NEAR (wraps[k], 4 * rate * kLfoRateMultipliers[k], 1.0) << "LFO " << k;

    EXPECT_EQ (lfo.heldValue[0], 0.0) << "other shapes leave the sample-and-hold values alone";
}

namespace
{
// Runs the sample-and-hold LFOs from the given state and records every value they output.
std::vector<std::array<double, kNumLfos>> runSampleAndHold (LfoState& lfo, int samples, double increment)
{
    // Each frame holds the values from one advance call.
    std::vector<std::array<double, kNumLfos>> out ((size_t) samples);

    for (auto& frame : out)
    {
        double values[kNumLfos];
        lfo.advance (lfoShapeSampleHold, increment, values);
        std::copy (std::begin (values), std::end (values), frame.begin());
    }

    return out;
}
} // namespace

TEST (SampleAndHold, NewValueOnTheSecondSampleThenOnlyAfterEachUpwardCrossing)
{
    LfoState lfo;
    const double increment = 5.0 * kTwoPi / 192000.0;
    // phaseBefore is this sample's starting phase; previousPhase and previousValue hold the
    // previous sample's.
    double phaseBefore[kNumLfos] {}, previousPhase[kNumLfos] {}, previousValue[kNumLfos] {};

    for (int i = 0; i < 192000; ++i)
    {
        std::copy (std::begin (lfo.phase), std::end (lfo.phase), phaseBefore);
        double values[kNumLfos];
        lfo.advance (lfoShapeSampleHold, increment, values);

        for (int k = 0; k < kNumLfos; ++k)
        {
            // After a wrap the phase is small again: the sine has just turned positive.
            const bool crossed = i == 1 || (i > 1 && phaseBefore[k] < previousPhase[k]);

            if (i == 0)
                EXPECT_EQ (values[k], 0.0) << "sin (0) is not above 0, so nothing is held yet";
            else if (crossed)
                EXPECT_NE (values[k], previousValue[k]) << "LFO " << k << " sample " << i;
            else
                EXPECT_EQ (values[k], previousValue[k]) << "LFO " << k << " sample " << i;

            previousValue[k] = values[k];
            previousPhase[k] = phaseBefore[k];
        }
    }
}

TEST (SampleAndHold, HeldValuesSpreadOverTheWholeRangeAndDifferPerLfo)
{
    LfoState lfo;
    // The fastest LFO completes a cycle every 100 samples: 1600 crossings.
    const auto frames = runSampleAndHold (lfo, 160000, kTwoPi / 400.0);

    std::vector<double> held;
    // Collects each new held value of the fastest LFO, index 4, plus its first draw on sample 1. A
    // draw equal to the one before it would not be seen here.
    for (size_t i = 1; i < frames.size(); ++i)
        if (frames[i][4] != frames[i - 1][4] || i == 1)
            held.push_back (frames[i][4]);

    ASSERT_GE (held.size(), 1500u);
    const auto [lowest, highest] = std::minmax_element (held.begin(), held.end());
    double mean = 0.0;
    for (double v : held)
    {
        // Held values lie in [-1, 1).
        ASSERT_TRUE (v >= -1.0 && v < 1.0);
        mean += v / double (held.size());
    }

    EXPECT_LT (*lowest, -0.95);
    EXPECT_GT (*highest, 0.95);
    EXPECT_NEAR (mean, 0.0, 0.1);
    EXPECT_GT (std::set<double> (held.begin(), held.end()).size(), held.size() * 99 / 100) << "values must not repeat";

    // The first draws of all LFOs, taken on sample 1, must all differ.
    std::set<double> firstValues (frames[1].begin(), frames[1].end());
    EXPECT_EQ (firstValues.size(), (size_t) kNumLfos) << "each LFO draws from its own generator";
}

TEST (SampleAndHold, SequenceRepeatsFromAResetAndFromACopy)
{
    const double increment = 7.0 * kTwoPi / 192000.0;
    LfoState lfo;
    const auto first = runSampleAndHold (lfo, 100000, increment);

    LfoState copy = lfo;
    const auto continued = runSampleAndHold (lfo, 50000, increment);
    EXPECT_EQ (runSampleAndHold (copy, 50000, increment), continued) << "a copied state continues the same way";

    lfo.reset();
    EXPECT_EQ (runSampleAndHold (lfo, 100000, increment), first) << "a reset state starts over";
    // A frame late in the continued run must differ from the last frame of the first run, so the
    // matches above are not those of values that stopped changing.
    EXPECT_NE (continued[49999], first[99999]);
}
