// Cost of each effect stage per stereo sample at 48 kHz, on noise in blocks of 480 samples (10 ms).
// The per-sample-coefficient forms from the tests run alongside, to show what the cached coefficients save.

#include "engine/Distortion.h"
#include "engine/FdnReverb.h"
#include "engine/StereoChorus.h"
#include "engine/StereoDelay.h"
#include "tests/support/LiteralEffects.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <utility>

namespace
{
constexpr int kBlockSize = 480;

// Read at run time, as the processor's rate is: a compile-time rate would let the compiler fold the
// per-sample coefficients away.
double hostSampleRate()
{
    static volatile double sampleRate = 48000.0;
    return sampleRate;
}

struct NoiseBlock
{
    float left[kBlockSize], right[kBlockSize];

    NoiseBlock()
    {
        std::mt19937 random (1);
        std::uniform_real_distribution<float> sample (-0.8f, 0.8f);

        for (int i = 0; i < kBlockSize; ++i)
        {
            left[i] = sample (random);
            right[i] = sample (random);
        }
    }
};

// Runs process (left, right) over one block per iteration; beforeBlock runs once per block.
template <typename Process, typename BeforeBlock>
void runBlocks (benchmark::State& state, Process&& process, BeforeBlock&& beforeBlock)
{
    static const NoiseBlock noise;
    const juce::ScopedNoDenormals noDenormals; // as in the processor's block

    for (auto _ : state)
    {
        beforeBlock();

        for (int i = 0; i < kBlockSize; ++i)
        {
            float left = noise.left[i], right = noise.right[i];
            process (left, right);
            // Read-only use: the read-write form of DoNotOptimize can corrupt floating-point values with GCC.
            benchmark::DoNotOptimize (std::as_const (left));
            benchmark::DoNotOptimize (std::as_const (right));
        }
    }

    // Seconds per stereo sample, shown with an SI prefix (ns).
    state.counters["per_sample"] = benchmark::Counter ((double) kBlockSize,
                                                       benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

template <typename Process>
void runBlocks (benchmark::State& state, Process&& process)
{
    runBlocks (state, process, [] {});
}

void distortion (benchmark::State& state)
{
    DistortionState distortionState;
    const auto type = (int) state.range (0);
    runBlocks (state, [&] (float& l, float& r) { applyDistortion (distortionState, l, r, type, 0.7f, 0.8f); });
    state.SetLabel (kDistortionTypeNames[type]);
}

void chorus (benchmark::State& state)
{
    const double sampleRate = hostSampleRate();
    auto effect = std::make_unique<StereoChorus>();
    runBlocks (state, [&] (float& l, float& r) { effect->processSample (l, r, 0.8f, 0.6f, 0.5f, sampleRate); });
}

void chorusPerSampleCoefficients (benchmark::State& state)
{
    const double sampleRate = hostSampleRate();
    auto effect = std::make_unique<zevratest::LiteralChorus>();
    runBlocks (state, [&] (float& l, float& r) { effect->process (l, r, 0.8f, 0.6f, 0.5f, sampleRate); });
}

void delay (benchmark::State& state)
{
    const double sampleRate = hostSampleRate();
    StereoDelay effect;
    effect.resize ((int) (sampleRate * 1.5));
    effect.clear();
    runBlocks (state, [&] (float& l, float& r) { effect.processSample (l, r, 0.3f, 0.5f, 0.5f, sampleRate); });
}

void delayPerSampleCoefficients (benchmark::State& state)
{
    const double sampleRate = hostSampleRate();
    zevratest::LiteralDelay effect ((int) (sampleRate * 1.5));
    runBlocks (state, [&] (float& l, float& r) { effect.process (l, r, 0.3f, 0.5f, 0.5f, sampleRate); });
}

void reverb (benchmark::State& state)
{
    const double sampleRate = hostSampleRate();
    auto effect = std::make_unique<FdnReverb>();
    effect->prepare (sampleRate);
    runBlocks (
        state, [&] (float& l, float& r) { effect->processSample (l, r); }, [&] { effect->setParameters (0.5f, 0.5f); });
}

void reverbPerSampleGains (benchmark::State& state)
{
    const double sampleRate = hostSampleRate();
    auto effect = std::make_unique<zevratest::LiteralReverb>();
    effect->prepare (sampleRate);
    runBlocks (
        state, [&] (float& l, float& r) { effect->process (l, r); }, [&] { effect->setParameters (0.5f, 0.5f); });
}
} // namespace

BENCHMARK (distortion)->DenseRange (0, kNumDistortionTypes - 1);
BENCHMARK (chorus);
BENCHMARK (chorusPerSampleCoefficients);
BENCHMARK (delay);
BENCHMARK (delayPerSampleCoefficients);
BENCHMARK (reverb);
BENCHMARK (reverbPerSampleGains);
