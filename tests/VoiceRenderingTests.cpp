/*
 * Checks how a single synth voice renders: when it adds nothing or stops, the frequencies set by
 * ratio, detune and octave transpose, the feedback offset, chaos, the tame low-pass, the envelope
 * stages, the steal crossfade and glide. Most tests build a VoiceRig for one note, change its
 * settings, routing or voice fields, and render a stretch into the rig's left and right buffers.
 * They then read the buffers, a measured frequency or the voice's fields. Rendering adds into the
 * buffers, so a base value passed to render marks untouched samples, and a tone of -7 marks a
 * stretch whose tone value was not written. The octave test drives the same voice through the
 * processor's own render calls instead.
 */
#include "engine/ZevraAudioProcessor.h"
#include "support/VoiceRig.h"

#include <gtest/gtest.h>

#include <cmath>

using zevratest::kRate;
using zevratest::measuredFrequency;
using zevratest::VoiceRig;

namespace
{
// Compares every field of every LFO exactly, since the tests require the LFOs to be either
// untouched or advanced exactly as a reference was.
bool sameLfoState (const LfoState& a, const LfoState& b)
{
    for (int k = 0; k < kNumLfos; ++k)
        if (a.phase[k] != b.phase[k] || a.heldValue[k] != b.heldValue[k] || a.prevSine[k] != b.prevSine[k]
            || a.randomState[k] != b.randomState[k])
            return false;

    return true;
}

// True when every sample from index from to the end equals value. from must not exceed the size,
// and a from equal to the size gives true.
bool allEqualTo (const std::vector<float>& x, size_t from, float value)
{
    return std::all_of (x.begin() + (std::ptrdiff_t) from, x.end(), [value] (float s) { return s == value; });
}
} // namespace

// Both a voice marked inactive and an active one whose amplitude stage is idle must leave the
// buffers, the tone and the LFOs as they were.
TEST (VoiceRender, InactiveOrIdleVoiceAddsNothingAndWritesNoTone)
{
    struct Case { const char* name; bool active; };

    for (const Case c : { Case { "inactive", false }, Case { "active but idle", true } })
    {
        VoiceRig rig (60);
        rig.voice.active = c.active;
        rig.voice.ampStage = ampIdle;
        rig.voice.glideCurrentHz = 0.0;
        // One LFO is moved off its starting phase so that a reset, and not only an advance, would
        // show in the comparison.
        rig.lfo.phase[2] = 1.0;
        const LfoState lfoBefore = rig.lfo;

        rig.render (64, 0.25f);

        EXPECT_TRUE (allEqualTo (rig.left, 0, 0.25f) && allEqualTo (rig.right, 0, 0.25f)) << c.name;
        // An active but idle voice is switched off by the render.
        EXPECT_FALSE (rig.voice.active) << c.name;
        EXPECT_EQ (rig.tone, -7.0f) << c.name;
        EXPECT_TRUE (sameLfoState (rig.lfo, lfoBefore)) << c.name;
    }
}

TEST (VoiceRender, ReleaseEndingMidStretchStopsAtThatSample)
{
    VoiceRig rig (60);
    rig.settings.release = 0.0003f;
    // Sample-and-hold is used so that the LFO comparison also covers the held values and random
    // state, which other shapes leave alone.
    rig.settings.lfoShape = lfoShapeSampleHold;
    // A release of 0.0003 s at 192000 Hz spans 57.6 samples, so the per-sample factor exp(-6.908 /
    // 57.6) is about 0.887.
    const double c = std::exp (-6.908 / (double (rig.settings.release) * kRate));
    ASSERT_NEAR (c, 0.887, 0.01);

    // Five release steps stay above 0.001, the sixth falls below it.
    rig.voice.ampStage = ampRelease;
    // Starting at 0.001 / c^5.5, five factors leave 0.001 / c^0.5, about 0.00106, which is still
    // above the threshold. The sixth gives 0.001 * c^0.5, about 0.00094, so the voice ends on
    // sample index 5.
    rig.voice.ampLevel = 0.001 / std::pow (c, 5.5);

    // The expected LFO state is advanced once per rendered sample, using the renderer's shape and
    // its per-sample increment of rate times 2π over the sample rate. The ending sample must not
    // advance it.
    LfoState lfoAfterFive = rig.lfo;
    double unused[kNumLfos];
    for (int i = 0; i < 5; ++i)
        lfoAfterFive.advance (rig.settings.lfoShape, double (rig.settings.lfoRate) * kTwoPi / kRate, unused);

    rig.render (64, 0.25f);

    for (size_t i = 0; i < 5; ++i)
        EXPECT_NE (rig.left[i], 0.25f) << "sample " << i << " is rendered";

    EXPECT_TRUE (allEqualTo (rig.left, 5, 0.25f) && allEqualTo (rig.right, 5, 0.25f));
    EXPECT_FALSE (rig.voice.active);
    EXPECT_EQ (rig.voice.ampStage, ampIdle);
    EXPECT_EQ (rig.voice.ampLevel, 0.0);
    EXPECT_EQ (rig.voice.modStage, modSustain) << "ending leaves the modulation envelope's stage alone";
    EXPECT_EQ (rig.tone, -7.0f) << "the tone value is written only for a complete stretch";
    EXPECT_TRUE (sameLfoState (rig.lfo, lfoAfterFive)) << "the LFOs stop where the voice ended";
}

// At note 69 (440 Hz), ratios 0, 0.2 and 1 must give a modulator at a quarter, one and four times
// the note frequency.
TEST (VoiceRender, ModulatorFrequencyFollowsTheRatio)
{
    struct Case { float ratio; double hz; };

    for (const Case c : { Case { 0.0f, 110.0 }, Case { 0.2f, 440.0 }, Case { 1.0f, 1760.0 } })
    {
        VoiceRig rig (69);
        rig.settings.ratio = c.ratio;
        rig.settings.oscMix = 1.0f; // the modulator alone, on both channels
        rig.render ((int) kRate);

        EXPECT_NEAR (measuredFrequency (rig.left, kRate), c.hz, 0.001) << "ratio " << c.ratio;
        EXPECT_EQ (rig.left, rig.right);
    }
}

TEST (VoiceRender, DetuneSpreadsTheCarriersByAQuarterPercentAtMost)
{
    struct Case { float detune, detuneModDepth; double spread; };
    const Case cases[] {
        { 1.0f, 0.0f, 0.0025 },
        { 0.7f, 0.6f, 0.0025 },  // 1.3 after modulation, clamped to 1
        { 0.4f, 0.0f, 0.001 },
        { 0.3f, -0.5f, 0.0 },    // below 0, clamped
    };

    for (const auto& c : cases)
    {
        VoiceRig rig (69);
        rig.settings.modSustain = 1.0f;
        // A modulation sustain of 1, held at full level, makes the detune modulation depth add in
        // full, which the sums noted in the cases rely on.
        rig.sustainAtFullLevel();
        rig.settings.detune = c.detune;
        rig.routing.modDepth[modTargetDetune] = c.detuneModDepth;
        rig.render ((int) kRate);

        EXPECT_NEAR (measuredFrequency (rig.left, kRate), 440.0 * (1.0 - c.spread), 0.001) << c.detune;
        EXPECT_NEAR (measuredFrequency (rig.right, kRate), 440.0 * (1.0 + c.spread), 0.001) << c.detune;
    }
}

// Left and right must match when oscMix is 1, even with detune, or when detune is 0 at any mix.
// Feedback, chaos and a saw carrier are on to show that they do not split the channels.
TEST (VoiceRender, ChannelsAreEqualForTheModulatorAloneOrUndetunedCarriers)
{
    struct Case { float oscMix, detune; };

    for (const Case c : { Case { 1.0f, 0.8f }, Case { 0.0f, 0.0f }, Case { 0.4f, 0.0f } })
    {
        VoiceRig rig (57);
        rig.settings.feedback = 0.6f;
        rig.settings.chaos = 0.5f;
        rig.settings.oscMix = c.oscMix;
        rig.settings.detune = c.detune;
        rig.settings.osc1Waveform = waveformSaw;
        rig.render (5000);

        EXPECT_EQ (rig.left, rig.right) << "oscMix " << c.oscMix << " detune " << c.detune;
    }
}

// The octaveTranspose parameter must reach both renderVoice and renderActiveVoices: -2, 0, 1 and 2
// octaves move 440 Hz to 110, 440, 880 and 1760 Hz.
TEST (VoiceRender, OctaveTransposeShiftsTheNoteThroughTheProcessor)
{
    struct Case { float octave; double hz; };

    for (const Case c : { Case { -2.0f, 110.0 }, Case { 0.0f, 440.0 }, Case { 1.0f, 880.0 }, Case { 2.0f, 1760.0 } })
    {
        auto processor = std::make_unique<ZevraAudioProcessor>();
        auto* octave = processor->apvts.getParameter ("octaveTranspose");
        octave->setValueNotifyingHost (octave->convertTo0to1 (c.octave));

        VoiceRig rig (69);
        // Two copies of the same fresh voice go into slots 0 and 1. Slot 0 is rendered directly
        // and then reset, so the pool finds only slot 1, which still starts from the untouched
        // copy.
        processor->voices[0] = rig.voice;
        processor->voices[1] = rig.voice;
        const int n = (int) kRate;

        std::vector<float> left ((size_t) n), right ((size_t) n);
        float tone = 0.0f;
        const auto& s = rig.settings;
        // renderVoice takes each setting as its own argument, in this order, unlike the pool call,
        // which takes the settings struct.
        processor->renderVoice (processor->voices[0], left.data(), right.data(), n, kRate, s.ratio, s.feedback, s.chaos,
                                s.tame, s.detune, s.attack, s.release, s.lfoRate, s.lfoShape, s.modAttack, s.modDecay,
                                s.modSustain, s.modRelease, rig.routing, tone, s.osc1Waveform, s.osc2Waveform, s.oscMix);
        EXPECT_NEAR (measuredFrequency (left, kRate), c.hz, 0.001) << "renderVoice, octave " << c.octave;

        // The pool renders the one voice left active.
        processor->voices[0].resetVoice();
        std::vector<float> poolLeft ((size_t) n), poolRight ((size_t) n);
        float toneSum = 0.0f;
        int count = 0;
        processor->renderActiveVoices (poolLeft.data(), poolRight.data(), n, kRate, s, rig.routing, toneSum, count);
        EXPECT_EQ (count, 1);
        EXPECT_NEAR (measuredFrequency (poolLeft, kRate), c.hz, 0.001) << "renderActiveVoices, octave " << c.octave;
    }
}

// The carrier's phase offset is the mean of the modulator's last two outputs, times feedback,
// times 3, times a key factor. The key factor is 1 up to note 60 and drops 0.008 per note to a
// floor of 0.5. Note 110 gives 1 - 50 * 0.008 = 0.6; note 123 would give 0.496 and is held at 0.5.
TEST (VoiceRender, FeedbackFollowsTheKeyAndScalesTheAveragedPartnerOutput)
{
    struct Case { int note; float feedback; double modulatorOut, modulatorOutPrev, keyTrack; };
    const Case cases[] {
        { 30, 0.1f, 1.0, 1.0, 1.0 },   { 60, 0.1f, 1.0, 1.0, 1.0 },   { 61, 0.1f, 1.0, 1.0, 0.992 },
        { 110, 0.1f, 1.0, 1.0, 0.6 },  { 122, 0.1f, 1.0, 1.0, 0.504 }, { 123, 0.1f, 1.0, 1.0, 0.5 },
        { 127, 0.1f, 1.0, 1.0, 0.5 },
        { 60, 1.0f, 0.2, 0.1, 1.0 },   // three times the average of the modulator's last two outputs
        { 60, 0.0f, 0.9, 0.9, 1.0 },
    };

    for (const auto& c : cases)
    {
        VoiceRig rig (c.note);
        rig.settings.feedback = c.feedback;
        // With both carrier phases at zero, the first carrier output is the sine of the offset
        // alone; for note 60 at feedback 1 that is sin(0.45).
        rig.voice.carrier1Phase = rig.voice.carrier2Phase = 0.0;
        rig.voice.modulatorOut = c.modulatorOut;
        rig.voice.modulatorOutPrev = c.modulatorOutPrev;
        rig.render (1);

        const double offset = (c.modulatorOut + c.modulatorOutPrev) * 0.5 * double (c.feedback) * 3.0 * c.keyTrack;
        EXPECT_NEAR (rig.voice.carrier1Out, std::sin (offset), 1e-12) << "note " << c.note << " feedback " << c.feedback;
        EXPECT_EQ (rig.voice.carrier1OutPrev, 0.0);
    }
}

TEST (VoiceRender, ChaosActsOnlyThroughFeedback)
{
    struct Case { float feedback, feedbackModDepth; bool chaosAudible; };
    const Case cases[] {
        { 0.0f, 0.0f, false },
        { 0.3f, -1.0f, false }, // 0.3 - 0.5 after modulation: clamped to 0
        { 0.5f, 0.0f, true },
    };

    for (const auto& c : cases)
    {
        std::vector<float> outputs[2];

        // Each case renders the same note with chaos 0 and with chaos 1 and compares the whole
        // left channel; any differing sample counts as audible.
        for (int withChaos = 0; withChaos < 2; ++withChaos)
        {
            VoiceRig rig (64);
            rig.settings.feedback = c.feedback;
            rig.routing.modDepth[modTargetFeedback] = c.feedbackModDepth;
            rig.settings.chaos = withChaos ? 1.0f : 0.0f;
            rig.render (4000);
            outputs[withChaos] = rig.left;
        }

        EXPECT_EQ (outputs[0] != outputs[1], c.chaosAudible) << "feedback " << c.feedback;
    }
}

TEST (VoiceRender, TameZeroIsTheUnfilteredSignalAndTameOneTheLowPassAlone)
{
    for (const float tame : { 0.0f, 1.0f })
    {
        VoiceRig rig (64, 0.7f);
        rig.settings.tame = tame;
        rig.settings.feedback = 0.4f;
        rig.settings.oscMix = 0.3f;
        rig.settings.osc2Waveform = waveformSquare;

        for (int i = 0; i < 3000; ++i)
        {
            rig.render (1);
            const auto& v = rig.voice;
            const double mix = rig.settings.oscMix;
            // The unfiltered sample mixes carrier and modulator by oscMix and scales the result by
            // amp level, velocity, steal fade and 0.5, all read from the voice's fields after the
            // sample. ASSERT_EQ asks for the exact float, so this expression must reproduce the
            // renderer's arithmetic to the bit.
            const double unfiltered = (v.carrier1Out * (1.0 - mix) + v.modulatorOut * mix)
                                      * (v.ampLevel * double (v.velocity) * v.stealFade * 0.5);
            const float expected = tame == 0.0f ? float (unfiltered) : float (v.tameStateL);
            ASSERT_EQ (rig.left[0], expected) << "tame " << tame << " sample " << i;
        }
    }
}

TEST (VoiceRender, TameOneLowPassesAround800Hz)
{
    struct Case { int note; double lowest, highest; };

    // Note 120 is 8372 Hz, a decade above the cutoff; note 36 (65 Hz) passes.
    for (const Case c : { Case { 120, 0.08, 0.11 }, Case { 36, 0.99, 1.0 } })
    {
        // Each note is rendered for half a second with tame 0 and with tame 1. The ratio of the
        // two RMS values is taken over the second half only, after settling.
        double rms[2] {};

        for (int i = 0; i < 2; ++i)
        {
            VoiceRig rig (c.note);
            rig.settings.tame = float (i);
            rig.render ((int) kRate / 2);
            for (size_t s = rig.left.size() / 2; s < rig.left.size(); ++s)
                rms[i] += double (rig.left[s]) * rig.left[s];
        }

        EXPECT_GE (std::sqrt (rms[1] / rms[0]), c.lowest) << "note " << c.note;
        EXPECT_LE (std::sqrt (rms[1] / rms[0]), c.highest) << "note " << c.note;
    }
}

TEST (VoiceRender, EnvelopesRunThroughTheirStages)
{
    VoiceRig rig (60);
    rig.voice.startVoice (60, 1.0f);
    rig.settings.attack = 0.002f;
    rig.settings.modAttack = 0.001f;
    rig.settings.modDecay = 0.004f;
    rig.settings.modSustain = 0.4f;
    rig.settings.release = 0.05f;
    rig.settings.modRelease = 0.002f;
    rig.routing.modDepth[modTargetTone] = 0.5f;

    int lastModStage = modAttack;
    double peak = 0.0;

    for (int i = 0; i < 4000; ++i)
    {
        rig.render (1);
        // Stage values are compared as numbers, so this relies on the modulation stage constants
        // rising from attack to release.
        ASSERT_GE (rig.voice.modStage, lastModStage) << "the modulation envelope only moves forward";
        lastModStage = rig.voice.modStage;
        peak = std::max (peak, std::abs ((double) rig.left[0]));

        if (rig.voice.ampStage == ampAttack)
        {
            // While still in attack the level stays under 0.999, so the switch to sustain comes no
            // later than that level.
            ASSERT_LT (rig.voice.ampLevel, 0.999);
        }
    }

    EXPECT_EQ (rig.voice.ampStage, ampSustain);
    EXPECT_EQ (rig.voice.ampLevel, 1.0);
    EXPECT_EQ (rig.voice.modStage, modSustain);
    // The sustain level is the float setting widened to double, so it equals double(0.4f) exactly
    // rather than 0.4.
    EXPECT_EQ (rig.voice.modLevel, double (0.4f));
    EXPECT_LE (peak, 0.5) << "one sine voice at full velocity adds at most 0.5";
    EXPECT_GT (peak, 0.49);

    rig.render (100);
    // With the modulation envelope held at 0.4, the tone depth of 0.5 gives a constant 0.2, which
    // is also its mean.
    EXPECT_FLOAT_EQ (rig.tone, 0.5f * 0.4f) << "the mean tone modulation of the stretch";

    rig.voice.releaseVoice();
    rig.render (2000);
    EXPECT_EQ (rig.voice.ampStage, ampRelease);
    EXPECT_EQ (rig.voice.modStage, modRelease);
    // 2000 samples outlast the 0.002 s modulation release (384 samples) but not the 0.05 s amp
    // release (9600 samples), so only the amp envelope is still running.
    EXPECT_EQ (rig.voice.modLevel, 0.0) << "the modulation release floors at 0 and stays in release";

    rig.render (100000);
    EXPECT_FALSE (rig.voice.active);
    EXPECT_EQ (rig.voice.ampStage, ampIdle);
    EXPECT_EQ (rig.voice.modStage, modRelease);
}

// Stealing a sounding voice moves its note and amp level into a tail, which keeps playing while
// the new note fades in linearly over kStealFadeSamples (512). Meanwhile the tail's gain drops by
// a factor of 0.9995 per sample.
TEST (VoiceRender, StealCrossfadesFromTheTailOver512Samples)
{
    VoiceRig rig (60);
    rig.octave = -2;
    rig.settings.ratio = 0.6f;
    rig.render (300);
    rig.voice.ampLevel = 0.8;

    rig.voice.startVoice (64, 0.5f);
    ASSERT_TRUE (rig.voice.tailActive);
    EXPECT_EQ (rig.voice.tailNote, 60);
    EXPECT_EQ (rig.voice.tailGain, 0.8);
    EXPECT_EQ (rig.voice.stealFade, 0.0);
    EXPECT_EQ (rig.voice.stealFadeRemaining, kStealFadeSamples);

    const double tailPhaseBefore = rig.voice.tailCarrier1Phase;
    // The new note is held at full sustain so that only the fade changes its level.
    rig.voice.ampStage = ampSustain;
    rig.voice.ampLevel = 1.0;

    for (int k = 1; k <= 520; ++k)
    {
        rig.render (1);

        if (k == 1)
        {
            EXPECT_NEAR (wrapPhase (tailPhaseBefore + kTwoPi * noteFrequency (60, -2) / kRate),
                         rig.voice.tailCarrier1Phase, 1e-12)
                << "the tail plays in the octave of this call";
        }

        if (k < kStealFadeSamples)
        {
            ASSERT_EQ (rig.voice.stealFade, k / 512.0) << k;
            ASSERT_TRUE (rig.voice.tailActive) << k;
            ASSERT_NEAR (rig.voice.tailGain, 0.8 * std::pow (0.9995, k), 1e-12) << k;
        }
        else
        {
            ASSERT_EQ (rig.voice.stealFade, 1.0) << k;
            ASSERT_EQ (rig.voice.stealFadeRemaining, 0) << k;
            ASSERT_FALSE (rig.voice.tailActive) << k;
            ASSERT_NEAR (rig.voice.tailGain, 0.8 * std::pow (0.9995, 511), 1e-12) << "the tail stopped at sample 511";
        }
    }
}

TEST (VoiceRender, GlideMovesTowardTheTargetAt20HzOrFollowsTheNote)
{
    VoiceRig rig (60);
    rig.voice.glideCurrentHz = 0.0;
    // A zero glide frequency is set to the note frequency even by a zero-sample render, which
    // still leaves the tone unwritten.
    rig.render (0);
    EXPECT_EQ (rig.voice.glideCurrentHz, noteFrequency (60, 0)) << "set up even for an empty stretch";
    EXPECT_EQ (rig.tone, -7.0f);

    rig.voice.gliding = true;
    rig.voice.glideCurrentHz = 200.0;
    rig.voice.glideTargetHz = 400.0;
    rig.render (1000);
    // Gliding closes the gap exponentially at 20 Hz. After 1000 samples the remaining fraction is
    // exp(-2π * 20 * 1000 / 192000), about 0.52, so a glide from 200 to 400 Hz stands near 296 Hz.
    EXPECT_NEAR ((400.0 - rig.voice.glideCurrentHz) / 200.0, std::exp (-kTwoPi * 20.0 * 1000.0 / kRate), 1e-9);

    rig.voice.gliding = false;
    rig.render (1);
    // Once gliding is off, one sample snaps the frequency to the note.
    EXPECT_EQ (rig.voice.glideCurrentHz, noteFrequency (60, 0));
}
