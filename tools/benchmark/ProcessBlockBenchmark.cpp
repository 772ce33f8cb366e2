// Cost of a whole processBlock at 48 kHz with 512-sample blocks, as a share of one core.

#include "engine/ZevraAudioProcessor.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{
// One timed iteration renders 512 samples at 48 kHz, about 10.67 ms of audio, and the core-share
// counters below are derived from these two values.
constexpr double kSampleRate = 48000.0;
constexpr int kBlockSize = 512;

// The value is in the parameter's own units, such as -3 for master, and is mapped into the
// normalised 0 to 1 range before being set, exactly as a host edit would be.
void setParameter (ZevraAudioProcessor& processor, const char* id, float value)
{
    auto* parameter = processor.apvts.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

// The same buffer and the same empty MidiBuffer are reused every iteration, so only the
// processor's own work is timed. No allocation happens inside the loop.
void runBlocks (benchmark::State& state, ZevraAudioProcessor& processor)
{
    juce::AudioBuffer<float> buffer (2, kBlockSize);
    juce::MidiBuffer midi;
    const auto start = std::chrono::steady_clock::now();

    for (auto _ : state)
    {
        processor.processBlock (buffer, midi);
        // Reading the output pointer keeps the rendering from being optimised away as unused.
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    // Seconds of processing per second of audio: the share of one core, and its inverse.
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    // Worked example: 1000 iterations give 1000 × 512 / 48000 ≈ 10.67 s of audio. If they took 0.5
    // s, the core share is about 4.7 % and x_realtime is about 21.3.
    const double audioSeconds = (double) state.iterations() * kBlockSize / kSampleRate;
    state.counters["core_share_percent"] = 100.0 * elapsed.count() / audioSeconds;
    state.counters["x_realtime"] = audioSeconds / elapsed.count();
}

void BM_ProcessBlock_16VoicesAllEffects (benchmark::State& state)
{
    auto processor = std::make_unique<ZevraAudioProcessor>();

    // Every listed modulation depth is set to 0.3, so each routed target is active while the
    // voices play.
    for (auto* id : { "lfoToRatio", "lfoToFeedback", "lfoToChaos", "lfoToTone", "tame_lfoDepth", "detune_lfoDepth",
                      "modToRatio", "modToFeedback", "chaos_modDepth", "tone_modDepth", "tame_modDepth", "detune_modDepth",
                      "distAmount_lfoDepth", "chorusDepth_lfoDepth", "delayTime_lfoDepth", "reverbMix_lfoDepth", "master_lfoDepth" })
        setParameter (*processor, id, 0.3f);

    setParameter (*processor, "feedback", 0.5f);
    setParameter (*processor, "chaos", 0.4f);
    setParameter (*processor, "detune", 0.5f);
    setParameter (*processor, "modSustain", 0.6f);
    setParameter (*processor, "osc1Waveform", 3.0f);
    setParameter (*processor, "distAmount", 0.4f);
    setParameter (*processor, "chorusDepth", 0.5f);
    setParameter (*processor, "delayBypass", 0.0f);
    setParameter (*processor, "delayMix", 0.3f);
    setParameter (*processor, "reverbMix", 0.3f);
    setParameter (*processor, "master", -3.0f);

    // All parameters are set before prepareToPlay, so the prepared state already reflects them.
    processor->prepareToPlay (kSampleRate, kBlockSize);

    juce::AudioBuffer<float> buffer (2, kBlockSize);
    juce::MidiBuffer notes;
    // Sixteen note-ons, at pitches 36 to 81 in steps of 3 and sample offsets 0 to 15, are sent
    // with no note-offs. The voices are still held when the timed loop starts.
    for (int n = 0; n < 16; ++n)
        notes.addEvent (juce::MidiMessage::noteOn (1, 36 + n * 3, (juce::uint8) 100), n);
    // This untimed block starts the notes, and runBlocks then measures them sustaining.
    processor->processBlock (buffer, notes);

    runBlocks (state, *processor);
}

void BM_ProcessBlock_Idle (benchmark::State& state)
{
    auto processor = std::make_unique<ZevraAudioProcessor>();
    // With no notes at all, only reverbMix is raised, which measures the cost of the processor
    // with nothing sounding.
    setParameter (*processor, "reverbMix", 0.3f);
    processor->prepareToPlay (kSampleRate, kBlockSize);
    runBlocks (state, *processor);
}

// A chord released into long delay and reverb tails, measured once they have decayed far towards
// silence: flushing denormals keeps this as cheap as a fresh tail.
void BM_ProcessBlock_DecayedTail (benchmark::State& state)
{
    auto processor = std::make_unique<ZevraAudioProcessor>();
    setParameter (*processor, "release", 0.05f);
    setParameter (*processor, "delayBypass", 0.0f);
    setParameter (*processor, "delayMix", 0.5f);
    setParameter (*processor, "delayFeedback", 0.9f);
    setParameter (*processor, "reverbMix", 0.5f);
    setParameter (*processor, "reverbSize", 0.2f);
    setParameter (*processor, "chorusDepth", 0.5f);
    processor->prepareToPlay (kSampleRate, kBlockSize);

    juce::AudioBuffer<float> buffer (2, kBlockSize);
    juce::MidiBuffer notes;
    for (int n = 0; n < 8; ++n)
    {
        // The eight notes span 48 to 76 in steps of 4. Each is released at sample 256 of the same
        // block, so the whole chord is already in its 0.05 release when the tails begin.
        notes.addEvent (juce::MidiMessage::noteOn (1, 48 + n * 4, (juce::uint8) 120), 0);
        notes.addEvent (juce::MidiMessage::noteOff (1, 48 + n * 4), 256);
    }
    processor->processBlock (buffer, notes);

    juce::MidiBuffer none;
    // These are untimed warm-up blocks: seconds × 48000 / 512, truncated. One second gives 93
    // blocks and 60 seconds gives 5625, all run before timing starts.
    for (int b = 0; b < (int) ((double) state.range (0) * kSampleRate / kBlockSize); ++b)
        processor->processBlock (buffer, none);

    runBlocks (state, *processor);
}
} // namespace

// Arguments 1 and 60 compare a fresh tail with one that has decayed for a minute.
BENCHMARK (BM_ProcessBlock_DecayedTail)->ArgName ("seconds_after_release")->Arg (1)->Arg (60)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_ProcessBlock_16VoicesAllEffects)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_ProcessBlock_Idle)->Unit (benchmark::kMicrosecond);
