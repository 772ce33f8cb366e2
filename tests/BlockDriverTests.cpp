/*
 * Drives the whole processor through the test harness and checks how it handles blocks. The checks
 * cover where notes start within a block, MIDI that arrives with an empty or oversized block,
 * tempo sync with or without a host tempo, effect thresholds and bypass, mono against stereo
 * output, the scope ring, and unprepared processors. They also feed the processor non-finite
 * parameters and unusable sample rates. Most tests compare the processor's internal state or
 * output against values worked out from the settings, or against a second harness run with
 * different settings.
 */
#include "support/ProcessorHarness.h"

#include "engine/TempoSync.h"

#include <gtest/gtest.h>

using namespace zevratest;

namespace
{
// Compares sample bits, not values. It compares every channel, or only channel channelA of a with
// channelB of b when channelA is 0 or more. Buffers of different lengths are never identical.
bool identical (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int channelA = -1, int channelB = -1)
{
    if (a.getNumSamples() != b.getNumSamples())
        return false;

    auto sameChannel = [&] (int ca, int cb)
    {
        // memcmp counts -0 against +0 as a difference and a NaN as equal to itself, where == would
        // do the opposite in both cases.
        return std::memcmp (a.getReadPointer (ca), b.getReadPointer (cb), sizeof (float) * (size_t) a.getNumSamples()) == 0;
    };

    if (channelA >= 0)
        return sameChannel (channelA, channelB);

    for (int c = 0; c < a.getNumChannels(); ++c)
        if (! sameChannel (c, c))
            return false;
    return true;
}
} // namespace

// A note sounds from its own sample position. At position 0 both channels are non-zero at once. At
// position 100 the first 100 samples stay silent. At position 512, the block's length, the voice
// starts now but first sounds at sample 0 of the next block.
TEST (BlockDriver, NotesSoundFromTheirOwnSample)
{
    {
        ProcessorHarness h;
        const auto out = h.block (512, noteOn (60, 0));
        EXPECT_NE (out.getSample (0, 0), 0.0f);
        EXPECT_NE (out.getSample (1, 0), 0.0f);
    }
    {
        ProcessorHarness h;
        const auto out = h.block (512, noteOn (60, 100));
        EXPECT_EQ (peak (out, 0, 100), 0.0f);
        EXPECT_GT (peak (out, 100, 8), 0.0f);
    }
    {
        ProcessorHarness h;
        const auto first = h.block (512, noteOn (60, 512));
        EXPECT_EQ (peak (first), 0.0f);
        EXPECT_TRUE (h.processor->voices[0].active);
        const auto second = h.block (512);
        EXPECT_NE (second.getSample (0, 0), 0.0f);
    }
}

// A zero-sample block still applies its MIDI: the voice holds note 64 and sounds in the next
// block.
TEST (BlockDriver, EmptyBlockStillAppliesItsMidi)
{
    ProcessorHarness h;
    const auto empty = h.block (0, noteOn (64, 0));
    EXPECT_EQ (empty.getNumSamples(), 0);
    EXPECT_TRUE (h.processor->voices[0].active);
    EXPECT_EQ (h.processor->voices[0].note, 64);
    EXPECT_GT (peak (h.block (512)), 0.0f);
}

// processBlock leaves the caller's MidiBuffer alone: every event keeps its position, length and
// bytes, SysEx included.
TEST (BlockDriver, MidiBufferLeavesTheCallUnchanged)
{
    ProcessorHarness h;
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 3);
    midi.addEvent (juce::MidiMessage::controllerEvent (2, 7, 90), 10);
    const juce::uint8 sysex[] { 0x7e, 0x7f, 0x06, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08 };
    midi.addEvent (juce::MidiMessage::createSysExMessage (sysex, (int) sizeof (sysex)), 20);
    const juce::MidiBuffer before (midi);

    juce::AudioBuffer<float> buffer (2, 64);
    h.processor->processBlock (buffer, midi);

    ASSERT_EQ (midi.getNumEvents(), before.getNumEvents());
    auto a = midi.cbegin();
    for (const auto event : before)
    {
        EXPECT_EQ ((*a).samplePosition, event.samplePosition);
        ASSERT_EQ ((*a).numBytes, event.numBytes);
        EXPECT_EQ (std::memcmp ((*a).data, event.data, (size_t) event.numBytes), 0);
        ++a;
    }
}

// With no note held, the LFOs still advance. Each expected phase equals 512 samples of a 2 Hz sine
// times that LFO's multiplier, wrapped into 0 to 2π. For index 2, with multiplier 1, that is 2π *
// 2 * 512 / 48000, about 0.134 rad. The display values are the sine of that phase.
TEST (BlockDriver, IdleLfosKeepRunningAtTheBlockRate)
{
    ProcessorHarness h;
    h.set ("lfoRate", 2.0f);
    h.block (512);

    const double increment = kTwoPi * 2.0 / (4.0 * 48000.0);
    const double multipliers[] { 0.25, 0.5, 1.0, 2.0, 4.0 };

    for (int k = 0; k < 5; ++k)
    {
        const double expected = std::fmod (increment * multipliers[k] * 2048.0, kTwoPi);
        EXPECT_NEAR (h.processor->lfo.phase[k], expected, 1.0e-9) << k;
        EXPECT_FLOAT_EQ (h.processor->lfoDisplayValues[k].load(), (float) std::sin (h.processor->lfo.phase[k])) << k;
    }

    // No note ever started, so the modulation envelope's display stays at zero.
    EXPECT_EQ (h.processor->modEnvDisplayLevel.load(), 0.0f);
}

TEST (BlockDriver, TempoSyncFollowsTheHostOr120Bpm)
{
    // normalised is the lfoRate parameter's 0-to-1 value. 0.5 means one beat, which is 2 Hz at 120
    // BPM. 0 means 1/16 triplet: at 120 BPM a sixteenth lasts 0.125 s, so 8 Hz, and the triplet
    // gives 12 Hz.
    struct Case { std::optional<double> bpm; bool withPlayHead; float normalised; double expectedHz; };
    const Case cases[] {
        { std::nullopt, false, 0.5f, 2.0 },   // no play head: 120 BPM, one beat
        { std::nullopt, true, 0.5f, 2.0 },    // a play head without tempo
        { 120.0, true, 0.0f, 12.0 },          // 1/16t at 120 BPM
        { 90.0, true, 0.5f, 1.5 },
        { std::nan (""), true, 0.5f, 2.0 },   // unusable tempos fall back to 120 BPM
        { 0.0, true, 0.5f, 2.0 },
        { -60.0, true, 0.5f, 2.0 },
    };

    for (const auto& c : cases)
    {
        ProcessorHarness h;
        ManualPlayHead playHead;
        playHead.bpm = c.bpm;
        if (c.withPlayHead)
            h.processor->setPlayHead (&playHead);

        h.set ("lfoSync", 1.0f);
        h.processor->apvts.getParameter ("lfoRate")->setValueNotifyingHost (c.normalised);
        h.block (512);

        // Uses the same phase formula as the idle test. Index 2 has multiplier 1, so the phase
        // shows the synced rate directly.
        const double expected = std::fmod (kTwoPi * c.expectedHz / (4.0 * 48000.0) * 2048.0, kTwoPi);
        EXPECT_NEAR (h.processor->lfo.phase[2], expected, 1.0e-9) << "bpm " << c.bpm.value_or (-1) << " at " << c.normalised;
        h.processor->setPlayHead (nullptr);
    }
}

TEST (BlockDriver, SyncedDelayTimeIsLimitedToOneSecondAndStaysInsideTheBuffer)
{
    // Covers an ordinary tempo, a very fast one, an infinite one and a very slow one. The extreme
    // tempos would give a delay of nearly zero or of years.
    const double tempos[] { 120.0, 1.0e12, std::numeric_limits<double>::infinity(), 0.001 };

    for (const double bpm : tempos)
    {
        ProcessorHarness h;
        ManualPlayHead playHead;
        playHead.bpm = bpm;
        h.processor->setPlayHead (&playHead);

        h.set ("delayBypass", 0.0f);
        h.set ("delayMix", 0.5f);
        h.set ("delaySync", 1.0f);
        h.processor->apvts.getParameter ("delayTime")->setValueNotifyingHost (1.0f);

        const auto out = h.run (4, noteOn (60, 0));
        EXPECT_TRUE (allFinite (out)) << bpm;
        // Whatever the tempo, the smoothed delay stays between one sample and one second at 48
        // kHz.
        EXPECT_GE (h.processor->delay.smoothedDelaySamples, 1.0f) << bpm;
        EXPECT_LE (h.processor->delay.smoothedDelaySamples, 48000.0f) << bpm;

        if (bpm == 120.0 || bpm == 0.001)
        {
            // At 120 BPM, 16 beats last 8 s and are limited to 48000 samples. At 0.001 BPM the
            // length is far larger and gets the same limit.
            EXPECT_FLOAT_EQ (h.processor->delay.smoothedDelaySamples, 48000.0f) << bpm; // 16 beats, limited to 1 s
        }
        h.processor->setPlayHead (nullptr);
    }
}

TEST (BlockDriver, MasterGainScalesTheOutputByItsDecibels)
{
    ProcessorHarness reference;
    const auto unity = reference.run (2, noteOn (57, 0));

    for (const float dB : { -6.0f, -24.0f, 3.5f })
    {
        ProcessorHarness h;
        h.set ("master", dB);
        const auto out = h.run (2, noteOn (57, 0));
        // The ratio comes from the value the parameter actually holds, so any rounding or limiting
        // of the dB value set above is included.
        const float ratio = std::pow (10.0f, h.processor->apvts.getRawParameterValue ("master")->load() / 20.0f);

        // Every seventh sample is checked. EXPECT_FLOAT_EQ allows a few ULPs for the
        // multiplication.
        for (int i = 0; i < out.getNumSamples(); i += 7)
            EXPECT_FLOAT_EQ (out.getSample (0, i), unity.getSample (0, i) * ratio) << dB << " dB at " << i;
    }
}

TEST (BlockDriver, EffectsRunOnlyAboveTheirThreshold)
{
    // atThreshold must leave the output bit-identical to the dry reference. above, just 0.001
    // higher, must change it. setup first sets the parameters each effect needs before its amount
    // can make a difference.
    struct Case { const char* amountId; float atThreshold, above; std::vector<std::pair<const char*, float>> setup; };
    const Case cases[] {
        { "distAmount", 0.001f, 0.002f, { { "distMix", 1.0f } } },
        { "chorusDepth", 0.001f, 0.002f, { { "chorusMix", 1.0f } } },
        { "delayMix", 0.001f, 0.002f, { { "delayBypass", 0.0f }, { "delayTime", 0.01f } } },
        { "reverbMix", 0.001f, 0.002f, {} },
    };

    ProcessorHarness reference;
    const auto dry = reference.run (8, noteOn (60, 0));

    for (const auto& c : cases)
    {
        for (const bool aboveThreshold : { false, true })
        {
            ProcessorHarness h;
            for (const auto& [id, value] : c.setup)
                h.set (id, value);
            h.set (c.amountId, aboveThreshold ? c.above : c.atThreshold);

            const auto out = h.run (8, noteOn (60, 0));
            EXPECT_EQ (identical (out, dry), ! aboveThreshold) << c.amountId << (aboveThreshold ? " above" : " at") << " threshold";
        }
    }
}

TEST (BlockDriver, EffectSwitchedOnAfterBypassStartsEmpty)
{
    // The delay starts bypassed. Its buffers are filled with 0.5 and one reverb sample is set, and
    // no note is played.
    ProcessorHarness h;
    h.set ("delayMix", 0.8f);
    h.block (512);

    for (auto& sample : h.processor->delay.bufferL)
        sample = 0.5f;
    for (auto& sample : h.processor->delay.bufferR)
        sample = 0.5f;
    h.processor->reverb.lines[0][10] = 1.0f;

    h.set ("delayBypass", 0.0f);
    const auto out = h.block (512);
    // Taking the delay out of bypass must clear its buffers first. Otherwise the planted 0.5
    // samples would come out as echoes.
    EXPECT_EQ (peak (out), 0.0f);

    // The reverb was never bypassed: its state is not cleared behind the user's back.
    EXPECT_EQ (h.processor->reverb.lines[0][10], 1.0f);
}

// For each effect, a one-channel processor's output must match, bit for bit, the right channel of
// a two-channel processor playing the same chord.
TEST (BlockDriver, MonoOutputIsTheRightResultOfEachEffectFedTheSameSampleTwice)
{
    struct Case { const char* name; std::vector<std::pair<const char*, float>> setup; };
    const Case cases[] {
        { "tube", { { "distAmount", 0.6f }, { "distMix", 0.7f }, { "reverbMix", 0.0f } } },
        { "bit", { { "distAmount", 0.5f }, { "distType", 3.0f }, { "distMix", 1.0f } } },
        { "chorus", { { "chorusDepth", 0.8f }, { "chorusMix", 0.6f } } },
        { "delay", { { "delayBypass", 0.0f }, { "delayMix", 0.5f }, { "delayTime", 0.02f }, { "delayFeedback", 0.6f } } },
        { "reverb", { { "reverbMix", 0.5f }, { "reverbSize", 0.8f } } },
    };

    for (const auto& c : cases)
    {
        // Detune 0 makes the voices' left and right identical, so the stereo chain is fed one sample twice.
        ProcessorHarness stereo (48000.0, 256, 2);
        ProcessorHarness mono (48000.0, 256, 1);

        for (auto* h : { &stereo, &mono })
            for (const auto& [id, value] : c.setup)
                h->set (id, value);

        juce::MidiBuffer chord;
        chord.addEvent (juce::MidiMessage::noteOn (1, 48, (juce::uint8) 110), 0);
        // The second note starts at sample 17, so the chord does not line up with the start of a
        // block.
        chord.addEvent (juce::MidiMessage::noteOn (1, 55, (juce::uint8) 90), 17);

        const auto stereoOut = stereo.run (12, chord);
        const auto monoOut = mono.run (12, chord);

        ASSERT_EQ (monoOut.getNumChannels(), 1);
        EXPECT_GT (peak (monoOut), 0.0f) << c.name;
        EXPECT_TRUE (identical (monoOut, stereoOut, 0, 1)) << c.name;
    }
}

// The scope ring has 512 entries, as the modulo below assumes, and receives each block's left
// output.
TEST (BlockDriver, ScopeRingHoldsTheLatestLeftOutput)
{
    ProcessorHarness h (48000.0, 512);
    const auto first = h.block (300, noteOn (60, 0));
    EXPECT_EQ (h.processor->scopeWriteIndex.load(), 300);

    for (int i = 0; i < 300; ++i)
        ASSERT_EQ (h.processor->scopeBuffer[i].load(), first.getSample (0, i)) << i;

    const auto second = h.block (400);
    // After 700 samples the write index is 700 % 512 = 188. The second block's samples from 212
    // onward wrapped to slots 0 to 187.
    EXPECT_EQ (h.processor->scopeWriteIndex.load(), (300 + 400) % 512);

    for (int i = 0; i < 400; ++i)
        ASSERT_EQ (h.processor->scopeBuffer[(300 + i) % 512].load(), second.getSample (0, i)) << i;
}

// Before prepareToPlay, and again after releaseResources, processBlock clears the buffer. Even the
// input sample set to 0.75 or 0.5 is gone, and the note is never heard.
TEST (BlockDriver, UnpreparedOrReleasedProcessorOutputsSilence)
{
    auto processor = std::make_unique<ZevraAudioProcessor>();
    juce::AudioBuffer<float> buffer (2, 256);
    buffer.applyGain (0.0f);
    buffer.setSample (0, 0, 0.75f);
    auto midi = noteOn (60, 0);

    processor->processBlock (buffer, midi);
    EXPECT_EQ (buffer.getMagnitude (0, 256), 0.0f);

    processor->prepareToPlay (48000.0, 256);
    processor->releaseResources();
    buffer.setSample (1, 5, 0.5f);
    processor->processBlock (buffer, midi);
    EXPECT_EQ (buffer.getMagnitude (0, 0, 256), 0.0f);
    EXPECT_EQ (buffer.getMagnitude (1, 0, 256), 0.0f);
}

// A 1000-sample block given to a processor prepared for 64 samples must equal 64-sample pieces
// processed one after another. That makes 15 full pieces and a last piece of 40.
TEST (BlockDriver, OversizedBlockEqualsThePreparedSizePieces)
{
    ProcessorHarness whole (48000.0, 64);
    ProcessorHarness pieces (48000.0, 64);

    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 100);
    midi.addEvent (juce::MidiMessage::noteOn (1, 67, (juce::uint8) 100), 640);
    midi.addEvent (juce::MidiMessage::noteOff (1, 60), 641);

    const auto big = whole.block (1000, midi);

    juce::AudioBuffer<float> joined (2, 1000);
    for (int start = 0; start < 1000; start += 64)
    {
        const int length = juce::jmin (64, 1000 - start);
        juce::MidiBuffer part;
        // Copies the events that fall inside this piece and moves them to piece-relative
        // positions. For example, the note-on at 640 lands at 0 in the piece that starts at 640,
        // and the note-off at 641 lands at 1.
        part.addEvents (midi, start, length, -start);
        const auto out = pieces.block (length, part);
        for (int c = 0; c < 2; ++c)
            joined.copyFrom (c, start, out, c, 0, length);
    }

    // The note at 100 is silent before its sample and sounds after it, so the split keeps note
    // timing.
    EXPECT_EQ (peak (big, 0, 100), 0.0f);
    EXPECT_GT (peak (big, 100), 0.0f);
    EXPECT_TRUE (identical (big, joined));
}

// Sets a NaN normalised value on each parameter type: choices, switches, rates, levels and LFO
// multipliers. The output must stay finite and still sound.
TEST (BlockDriver, NonFiniteParameterValuesNeverReachTheEngine)
{
    ProcessorHarness h;
    const char* ids[] { "ratio", "lfoShape", "distType", "osc1Waveform", "ratio_lfoMult", "master", "delayTime",
                        "lfoRate", "distAmount", "reverbMix", "delayBypass", "master_lfoMult", "tone" };

    h.set ("distAmount", 0.5f);
    h.set ("reverbMix", 0.3f);
    h.set ("lfoSync", 1.0f);

    for (auto* id : ids)
        h.processor->apvts.getParameter (id)->setValueNotifyingHost (std::numeric_limits<float>::quiet_NaN());

    const auto out = h.run (6, noteOn (60, 0));
    EXPECT_TRUE (allFinite (out));
    EXPECT_GT (peak (out), 0.0f);
}

TEST (BlockDriver, UnusableHostSampleRatesStillGiveFiniteSound)
{
    // A zero, a negative, a NaN and an absurdly high sample rate must each still give finite,
    // non-silent output over nine blocks.
    for (const double rate : { 0.0, -48000.0, std::numeric_limits<double>::quiet_NaN(), 1.0e12 })
    {
        auto processor = std::make_unique<ZevraAudioProcessor>();
        processor->prepareToPlay (rate, 256);

        juce::AudioBuffer<float> buffer (2, 256);
        auto midi = noteOn (60, 0);
        processor->processBlock (buffer, midi);

        juce::AudioBuffer<float> out (2, 256);
        juce::MidiBuffer none;
        for (int b = 0; b < 8; ++b)
            processor->processBlock (out, none);

        EXPECT_TRUE (allFinite (out)) << rate;
        EXPECT_GT (peak (out), 0.0f) << rate;
    }
}
