// Cost of the voice renderer: 16 sustained voices with every per-voice modulation routed, rendered in stretches
// at 48 kHz x 4. Reports nanoseconds per voice-sample and the share of one core 16 voices take in real time.

#include "engine/ZevraAudioProcessor.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace
{
constexpr double kOversampledRate = 48000.0 * kOversamplingFactor;
constexpr int kStretch = 256; // a 64-sample host block at the oversampled rate

struct SustainedVoices
{
    // With spreadEnvelopes every voice's modulation envelope stands at its own level, so no two voices share a
    // modulated tame value: the worst case for the shared tame coefficient.
    SustainedVoices (int waveform, bool spreadEnvelopes)
    {
        settings.ratio = 0.3f;
        settings.feedback = 0.4f;
        settings.chaos = 0.3f;
        settings.tame = 0.3f;
        settings.detune = 0.5f;
        settings.attack = 0.005f;
        settings.release = 0.5f;
        settings.lfoRate = 3.0f;
        settings.lfoShape = lfoShapeSine;
        settings.modAttack = 0.005f;
        settings.modDecay = 0.01f;
        settings.modSustain = 0.6f;
        settings.modRelease = 0.5f;
        settings.osc1Waveform = waveform;
        settings.osc2Waveform = waveform;
        settings.oscMix = 0.4f;

        for (int t = 0; t < kNumModTargets; ++t)
        {
            routing.lfoDepth[t] = 0.2f;
            routing.lfoMult[t] = t % kNumLfos;
            routing.modDepth[t] = 0.1f;
        }

        for (int k = 0; k < kNumVoices; ++k)
            processor->voices[k].startVoice (48 + k, 0.8f);

        // Past attack and decay, so every voice is in sustain while measured.
        for (int i = 0; i < 40; ++i)
            renderPool();

        if (spreadEnvelopes)
        {
            settings.modDecay = 1000.0f;

            for (int k = 0; k < kNumVoices; ++k)
            {
                processor->voices[k].modStage = modDecay;
                processor->voices[k].modLevel = 0.9 - 0.01 * k;
            }
        }
    }

    void renderPool()
    {
        float toneSum = 0.0f;
        int count = 0;
        processor->renderActiveVoices (left.data(), right.data(), kStretch, kOversampledRate, settings, routing,
                                       toneSum, count);
        benchmark::DoNotOptimize (toneSum);
    }

    void renderEachVoice()
    {
        const LfoState lfoAtStart = processor->lfo;

        for (auto& voice : processor->voices)
        {
            processor->lfo = lfoAtStart;
            float tone = 0.0f;
            processor->renderVoice (voice, left.data(), right.data(), kStretch, kOversampledRate, settings.ratio,
                                    settings.feedback, settings.chaos, settings.tame, settings.detune, settings.attack,
                                    settings.release, settings.lfoRate, settings.lfoShape, settings.modAttack,
                                    settings.modDecay, settings.modSustain, settings.modRelease, routing, tone,
                                    settings.osc1Waveform, settings.osc2Waveform, settings.oscMix);
            benchmark::DoNotOptimize (tone);
        }
    }

    std::unique_ptr<ZevraAudioProcessor> processor = std::make_unique<ZevraAudioProcessor>();
    VoiceSettings settings;
    ModRouting routing;
    std::vector<float> left = std::vector<float> (kStretch), right = std::vector<float> (kStretch);
};

// Times the loop itself so both figures print as plain numbers next to Google Benchmark's own timing.
template <typename Render>
void runAndReport (benchmark::State& state, Render&& render)
{
    const auto start = std::chrono::steady_clock::now();

    for (auto _ : state)
        render();

    const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
    const double voiceSamples = double (state.iterations()) * kNumVoices * kStretch;
    const double nsPerVoiceSample = elapsed.count() / voiceSamples;

    state.counters["ns_per_voice_sample"] = nsPerVoiceSample;
    // 16 voices at 48 kHz x 4 need 16 x 192000 voice-samples every second.
    state.counters["core_share_16_voices"] = nsPerVoiceSample * 1e-9 * kNumVoices * kOversampledRate;
}

void BM_RenderVoicePool (benchmark::State& state)
{
    SustainedVoices voices (static_cast<int> (state.range (0)), state.range (1) != 0);
    runAndReport (state, [&] { voices.renderPool(); });
}

void BM_RenderVoiceEach (benchmark::State& state)
{
    SustainedVoices voices (static_cast<int> (state.range (0)), false);
    runAndReport (state, [&] { voices.renderEachVoice(); });
}
} // namespace

BENCHMARK (BM_RenderVoicePool)
    ->ArgNames ({ "waveform", "spreadEnvelopes" })
    ->ArgsProduct ({ { waveformSine, waveformSquare }, { 0, 1 } });
BENCHMARK (BM_RenderVoiceEach)->ArgName ("waveform")->Arg (waveformSine)->Arg (waveformSquare);
