/*
 * Feeds MIDI straight into the processor's message handler and checks the voice pool, the sustain
 * pedal and its per-voice marks, and the mono-legato note stack that result. The fixture gives
 * each test a fresh processor. Its helpers build note, pedal and controller messages from raw
 * status bytes, set the mode parameters through the parameter tree, and render the active voices
 * so that envelopes move forward between messages. poolState gathers every field that MIDI
 * handling may touch, so a test can show that a message changed nothing. Cases inside one test
 * share a processor, so several of them first clear the pool with an all-off controller.
 */
#include "engine/ZevraAudioProcessor.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Sample rate passed to renderActiveVoices; the fade checks count samples, so render (100) takes
// exactly 100 off stealFadeRemaining.
constexpr double kRate = 192000.0;

class MidiHandling : public ::testing::Test
{
protected:
    // Converts a plain value to the parameter's 0..1 position first, so callers pass real units:
    // -1 for octaveTranspose, 1 or 0 for the booleans; the id must name a parameter in the tree.
    void setParameter (const char* id, float value)
    {
        auto* parameter = processor->apvts.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    // Both flags are always set together; legato only glides when mono is on as well, as
    // LegatoWithoutMonoPlaysPolyphonically shows.
    void setMode (bool mono, bool legato)
    {
        setParameter ("monoMode", mono ? 1.0f : 0.0f);
        setParameter ("legato", legato ? 1.0f : 0.0f);
    }

    // The channel is ORed into the low nibble of the status byte, so channel 0..15 with 0x90 gives
    // 0x90..0x9f; note-offs carry release velocity 64 and the pedal is controller 64.
    void send (int status, int data1, int data2) { processor->handleMidiMessage (juce::MidiMessage (status, data1, data2)); }
    void noteOn (int note, int velocity = 100, int channel = 0) { send (0x90 | channel, note, velocity); }
    void noteOff (int note, int channel = 0) { send (0x80 | channel, note, 64); }
    void pedal (int value, int channel = 0) { send (0xb0 | channel, 64, value); }

    // Returns a reference into the processor's voice array, so tests can edit fields such as
    // ampLevel directly before the next message.
    SynthVoice& voice (int k) { return processor->voices[k]; }

    // A releasing voice is still active but does not count as sounding.
    bool sounding (int k) { return voice (k).active && voice (k).ampStage != ampRelease; }

    int countActive()
    {
        int n = 0;
        for (const auto& v : processor->voices)
            n += v.active ? 1 : 0;
        return n;
    }

    // Renders every active voice, as the block driver does for one stretch.
    void render (int samples)
    {
        // Envelope times of 0.001 let short renders move the stages: 2000 samples take a
        // mono-legato voice to ampSustain. toneSum and count are written by the call and then
        // ignored.
        std::vector<float> left ((size_t) samples), right ((size_t) samples);
        float toneSum = 0.0f;
        int count = 0;
        VoiceSettings settings;
        settings.attack = 0.001f;
        settings.modAttack = 0.001f;
        settings.modDecay = 0.001f;
        processor->renderActiveVoices (left.data(), right.data(), samples, kRate, settings, ModRouting {}, toneSum, count);
    }

    // What MIDI handling may change: the voices' play state, the pedal, its marks and the held-note stack.
    std::vector<double> poolState()
    {
        // Only the first noteStackCount stack entries are read, so stale slots above the count
        // never make two states differ; after them come 13 values per voice.
        std::vector<double> s { double (processor->sustainPedalDown), double (processor->noteStackCount) };
        for (int i = 0; i < processor->noteStackCount; ++i)
            s.push_back (processor->noteStack[i]);

        for (int k = 0; k < kNumVoices; ++k)
        {
            const auto& v = voice (k);
            s.insert (s.end(), { double (processor->heldByPedal[k]), double (v.active), double (v.note),
                                 double (v.velocity), double (v.ampStage), double (v.modStage), v.ampLevel,
                                 v.carrier1Phase, double (v.tailActive), double (v.tailNote), v.glideTargetHz,
                                 v.glideCurrentHz, double (v.gliding) });
        }

        return s;
    }

    // gtest builds a new fixture for each TEST_F, so every test starts with an empty pool and
    // default parameters.
    std::unique_ptr<ZevraAudioProcessor> processor = std::make_unique<ZevraAudioProcessor>();
};
} // namespace

// Notes are never released here, so the voice just started is the last active one: voice 0 for 60,
// then 1, then 2.
TEST_F (MidiHandling, StartPhasesDependOnTheNoteAlone)
{
    struct Case { int note; double carriers, modulator; };
    const Case cases[] {
        { 60, 1.1853668010223561, 0.2155287947822721 },
        { 69, 5.934313472227322, 2.5196118491355723 },
        { 0, 3.1419881812879664, 3.240536661450587 },
    };

    for (const auto& c : cases)
    {
        noteOn (c.note);
        const int k = countActive() - 1;
        EXPECT_EQ (voice (k).carrier1Phase, c.carriers) << "note " << c.note;
        EXPECT_EQ (voice (k).carrier2Phase, c.carriers) << "note " << c.note;
        EXPECT_EQ (voice (k).modulatorPhase, c.modulator) << "note " << c.note;

        // A stolen voice starts the same way.
        SynthVoice stolen = voice (0);
        render (100);
        stolen.startVoice (c.note, 0.5f);
        EXPECT_TRUE (stolen.tailActive);
        EXPECT_EQ (stolen.carrier1Phase, c.carriers);
        EXPECT_EQ (stolen.modulatorPhase, c.modulator);
    }
}

// 127 gives exactly 1 and 1 gives exactly the float 1/127; for 64 the product is only checked to
// 1e-6.
TEST_F (MidiHandling, VelocityIsScaledByTheNearestFloatToOneOver127)
{
    struct Case { int velocity; float expected; double tolerance; };

    for (const Case c : { Case { 127, 1.0f, 0.0 }, Case { 64, 0.503937f, 1e-6 }, Case { 1, 1.0f / 127.0f, 0.0 } })
    {
        // Freeing voice 0 first makes each note land on it again.
        processor->voices[0].resetVoice();
        noteOn (60, c.velocity);
        EXPECT_NEAR (voice (0).velocity, c.expected, c.tolerance) << "velocity " << c.velocity;
    }
}

TEST_F (MidiHandling, NoteOnWithVelocityZeroIsANoteOff)
{
    // Two processors get the same setup; one then receives a velocity-0 note-on and the other a
    // true note-off, and both must end in the same state.
    auto other = std::make_unique<ZevraAudioProcessor>();

    for (bool pedalDown : { false, true })
    {
        for (auto* p : { processor.get(), other.get() })
        {
            // Controller 123 clears whatever the previous pedal pass left behind.
            p->handleMidiMessage (juce::MidiMessage (0xb0, 123, 0));
            p->handleMidiMessage (juce::MidiMessage (0xb0, 64, pedalDown ? 127 : 0));
            p->handleMidiMessage (juce::MidiMessage (0x90, 60, 90));
            p->handleMidiMessage (juce::MidiMessage (0x91, 64, 90));
        }

        // The note-on and note-off arrive on other channels than the note, so a note is matched by
        // its number alone.
        processor->handleMidiMessage (juce::MidiMessage (0x95, 60, 0));
        other->handleMidiMessage (juce::MidiMessage (0x82, 60, 40));

        // With the pedal down the released voice keeps its attack and is marked; with it up it
        // goes into release.
        EXPECT_EQ (voice (0).ampStage, pedalDown ? ampAttack : ampRelease);
        EXPECT_EQ (processor->heldByPedal[0], pedalDown);
        EXPECT_EQ (other->voices[0].ampStage, voice (0).ampStage);
        EXPECT_EQ (other->heldByPedal[0], processor->heldByPedal[0]);
        EXPECT_EQ (other->voices[1].ampStage, ampAttack);
    }
}

TEST_F (MidiHandling, AFullPoolGivesTheNewNoteTheQuietestVoicePreferringReleasingOnes)
{
    struct Level { int voice; double level; bool releasing; };
    struct Case { const char* name; std::vector<Level> levels; int chosen; bool steal; };
    const Case cases[] {
        { "quietest", { { 5, 0.2, false } }, 5, true },
        { "tie goes to the lowest index", { { 9, 0.2, false }, { 3, 0.2, false } }, 3, true },
        { "releasing before sounding", { { 2, 0.1, false }, { 12, 0.6, true } }, 12, true },
        { "quietest releasing", { { 1, 0.05, false }, { 4, 0.5, true }, { 10, 0.3, true } }, 10, true },
        { "releasing tie", { { 14, 0.3, true }, { 6, 0.3, true } }, 6, true },
        { "free voice first", { { 7, -1.0, false }, { 2, 0.1, true } }, 7, false },
    };

    for (const auto& c : cases)
    {
        // Controller 120 empties the pool left by the previous case.
        send (0xb0, 120, 0);

        // Every voice is busy at 0.9, so only the voices the case lists can be chosen.
        for (int k = 0; k < kNumVoices; ++k)
        {
            noteOn (40 + k);
            voice (k).ampLevel = 0.9;
        }

        for (const auto& l : c.levels)
        {
            // A negative level stands for a voice freed with resetVoice, which must win over every
            // playing voice.
            if (l.level < 0.0)
                voice (l.voice).resetVoice();
            else
                voice (l.voice).ampLevel = l.level;

            if (l.releasing)
                voice (l.voice).releaseVoice();
        }

        const int oldNote = voice (c.chosen).note;
        const double oldLevel = voice (c.chosen).ampLevel;
        // A mark set on the chosen voice must be cleared by the new note.
        processor->heldByPedal[c.chosen] = true;

        noteOn (90, 127);

        SCOPED_TRACE (c.name);
        EXPECT_EQ (voice (c.chosen).note, 90);
        EXPECT_EQ (voice (c.chosen).ampStage, ampAttack);
        EXPECT_FALSE (processor->heldByPedal[c.chosen]);
        // Worked case "releasing before sounding": voice 2 sounds at 0.1 and voice 12 releases at
        // 0.6, yet voice 12 is taken. A free voice gets no tail and a stealFade of 1, so it is not
        // crossfaded.
        EXPECT_EQ (voice (c.chosen).tailActive, c.steal);

        if (c.steal)
        {
            EXPECT_EQ (voice (c.chosen).tailNote, oldNote);
            EXPECT_EQ (voice (c.chosen).tailGain, oldLevel);
            EXPECT_EQ (voice (c.chosen).stealFade, 0.0);
            EXPECT_EQ (voice (c.chosen).stealFadeRemaining, kStealFadeSamples);
        }
        else
        {
            EXPECT_EQ (voice (c.chosen).stealFade, 1.0);
        }

        for (int k = 0; k < kNumVoices; ++k)
        {
            EXPECT_TRUE (k == c.chosen || voice (k).note != 90) << "voice " << k;
        }
    }
}

TEST_F (MidiHandling, RestrikingANoteReleasesTheOldVoiceAndStartsAnother)
{
    noteOn (60);
    render (400);
    noteOn (60);

    // The restruck note never reuses voice 0: that voice is released, and voice 1 plays the note.
    EXPECT_EQ (voice (0).ampStage, ampRelease);
    EXPECT_EQ (voice (0).modStage, modRelease);
    EXPECT_TRUE (sounding (1));
    EXPECT_EQ (voice (1).note, 60);

    const auto before = poolState();
    noteOff (61);
    EXPECT_EQ (poolState(), before) << "a note no voice plays is ignored";

    // Voice 0 is already releasing, so the note-off goes to voice 1, the one still sounding.
    noteOff (60);
    EXPECT_EQ (voice (1).ampStage, ampRelease) << "the sounding voice is released before a releasing one";

    // Putting voice 0's modulation envelope back in decay makes the next note-off visible: it
    // releases it again.
    voice (0).modStage = modDecay;
    noteOff (60);
    EXPECT_EQ (voice (0).modStage, modRelease) << "then the first releasing voice with that note";
    EXPECT_EQ (voice (1).modStage, modRelease);
}

TEST_F (MidiHandling, SustainPedalIsDownFrom64OnAnyChannel)
{
    struct Case { int value, channel; bool down; };

    // The cases alternate, so each one changes the pedal state: 63 and below is up, 64 and above
    // is down, on any channel.
    for (const Case c : { Case { 0, 0, false }, Case { 127, 15, true }, Case { 63, 3, false }, Case { 64, 0, true },
                          Case { 63, 9, false } })
    {
        pedal (c.value, c.channel);
        EXPECT_EQ (processor->sustainPedalDown, c.down) << "value " << c.value;
    }
}

TEST_F (MidiHandling, PedalHoldsReleasedNotesUntilItGoesUp)
{
    pedal (100);
    noteOn (60);
    noteOn (64);
    noteOff (60);

    EXPECT_TRUE (sounding (0));
    EXPECT_TRUE (processor->heldByPedal[0]);

    // Lifting the pedal releases only the marked voice; voice 1 still has its key down.
    pedal (10);
    EXPECT_EQ (voice (0).ampStage, ampRelease);
    EXPECT_FALSE (processor->heldByPedal[0]);
    EXPECT_TRUE (sounding (1)) << "a key still held is not released by the pedal";

    // A marked voice that ends before the pedal lifts keeps its mark until a note starts it again.
    pedal (127);
    noteOff (64);
    // Voice 1 ends while marked; lifting the pedal does not clear that mark. Note 67 lands on
    // voice 1 because voice 0 is still releasing and voice 1 is the lowest free voice.
    voice (1).resetVoice();
    pedal (0);
    EXPECT_TRUE (processor->heldByPedal[1]);
    noteOn (67);
    EXPECT_EQ (voice (1).note, 67);
    EXPECT_FALSE (processor->heldByPedal[1]);
}

TEST_F (MidiHandling, AllOffControllersSilenceEverythingAtOnce)
{
    struct Case { int status, controller; };

    for (const Case c : { Case { 0xb0, 123 }, Case { 0xb3, 120 }, Case { 0xbf, 123 } })
    {
        setMode (false, false);

        // One note more than there are voices, so voice 0 is stolen and carries a tail.
        for (int n = 0; n < kNumVoices + 1; ++n)
            noteOn (40 + n);

        ASSERT_TRUE (voice (0).tailActive);
        // Two pedal marks and a stack of two keys are set up, so the controller has each kind of
        // state to clear.
        pedal (127);
        noteOff (45);
        noteOff (46);
        setMode (true, true);
        noteOn (80);
        noteOn (82);
        ASSERT_EQ (processor->noteStackCount, 2);

        send (c.status, c.controller, 0);

        EXPECT_EQ (countActive(), 0);
        EXPECT_FALSE (processor->sustainPedalDown);
        EXPECT_EQ (processor->noteStackCount, 0);

        for (int k = 0; k < kNumVoices; ++k)
        {
            EXPECT_FALSE (processor->heldByPedal[k]);
            EXPECT_FALSE (voice (k).tailActive) << "no tail is rendered afterwards";
        }

        // After the reset a render has no voice to count and writes only zeros.
        std::vector<float> left (256, 0.0f), right (256, 0.0f);
        float toneSum = 0.0f;
        int count = 0;
        processor->renderActiveVoices (left.data(), right.data(), 256, kRate, VoiceSettings {}, ModRouting {}, toneSum,
                                       count);
        EXPECT_EQ (count, 0);
        EXPECT_EQ (left, std::vector<float> (256, 0.0f));
    }
}

TEST_F (MidiHandling, MonoLegatoGlidesBetweenHeldKeysAndReleasesWithTheLast)
{
    setMode (true, true);
    setParameter ("octaveTranspose", -1.0f);
    // With octaveTranspose at -1, 12 semitones are subtracted: note 60 gives 440 * 2^(-21/12),
    // about 130.81 Hz, and note 64 gives 440 * 2^(-17/12), about 164.81 Hz.
    const double c4 = 440.0 * std::pow (2.0, (-12 + 60 - 69) / 12.0);
    const double e4 = 440.0 * std::pow (2.0, (-12 + 64 - 69) / 12.0);

    noteOn (60, 127);
    EXPECT_EQ (voice (0).ampStage, ampAttack);
    EXPECT_EQ (voice (0).glideCurrentHz, c4);
    EXPECT_EQ (voice (0).glideTargetHz, c4);
    EXPECT_FALSE (voice (0).gliding);
    render (2000);
    ASSERT_EQ (voice (0).ampStage, ampSustain);

    // The second key only retargets the same voice; its velocity of 20 is ignored.
    noteOn (64, 20);
    EXPECT_EQ (countActive(), 1);
    EXPECT_EQ (voice (0).note, 64);
    EXPECT_EQ (voice (0).glideTargetHz, e4);
    EXPECT_TRUE (voice (0).gliding);
    EXPECT_EQ (voice (0).ampStage, ampSustain) << "the envelope is not restarted";
    EXPECT_EQ (voice (0).velocity, 1.0f) << "the first key's velocity stays";

    render (1000);
    // Releasing the newer key sends the glide back to the key still held.
    noteOff (64);
    EXPECT_EQ (voice (0).note, 60);
    EXPECT_EQ (voice (0).glideTargetHz, c4);
    EXPECT_TRUE (sounding (0));

    noteOff (60);
    EXPECT_EQ (voice (0).ampStage, ampRelease);
    EXPECT_EQ (voice (0).modStage, modRelease);
    EXPECT_EQ (processor->noteStackCount, 0);

    // Releasing the older key first leaves the voice on the newer one.
    noteOn (60);
    noteOn (64);
    // Voice 0 may still be releasing from the first phrase, and then the new note starts on voice
    // 1.
    const int k = voice (0).ampStage == ampRelease ? 1 : 0;
    noteOff (60);
    EXPECT_EQ (voice (k).note, 64);
    EXPECT_EQ (voice (k).glideTargetHz, e4);
    EXPECT_TRUE (sounding (k));
    noteOff (64);
    EXPECT_FALSE (sounding (k));
}

TEST_F (MidiHandling, LegatoWithoutMonoPlaysPolyphonically)
{
    setMode (false, true);
    noteOn (60);
    noteOn (64);
    EXPECT_TRUE (sounding (0) && sounding (1));
    EXPECT_EQ (processor->noteStackCount, 0) << "notes outside mono legato are not stacked";
}

TEST_F (MidiHandling, MonoLegatoStacksThirtyTwoKeys)
{
    setMode (true, true);

    // With 33 keys, the stack keeps 40..71 and the 33rd key, 72, sounds without being stacked.
    for (int n = 0; n < 33; ++n)
        noteOn (40 + n);

    EXPECT_EQ (processor->noteStackCount, kNoteStackSize);
    EXPECT_EQ (processor->noteStack[0], 40);
    EXPECT_EQ (processor->noteStackTop(), 71);
    EXPECT_EQ (voice (0).note, 72) << "the 33rd key is played though not stacked";
    EXPECT_EQ (countActive(), 1);

    // Releasing the unstacked key falls back to the top of the stack; the count stays the same.
    noteOff (72);
    EXPECT_EQ (voice (0).note, 71) << "releasing it returns to the 32nd";
    EXPECT_EQ (processor->noteStackCount, kNoteStackSize);
}

TEST_F (MidiHandling, MonoLegatoLastKeyUpWithThePedalDownWaitsForThePedal)
{
    setMode (true, true);
    // 64 counts as down and 63 as up, as in SustainPedalIsDownFrom64OnAnyChannel.
    pedal (64);
    noteOn (60);
    noteOff (60);
    EXPECT_TRUE (sounding (0));
    EXPECT_TRUE (processor->heldByPedal[0]);

    pedal (63);
    EXPECT_EQ (voice (0).ampStage, ampRelease);
}

TEST_F (MidiHandling, MonoWithoutLegatoReleasesEveryVoiceForEachNewNote)
{
    setMode (true, false);
    noteOn (60);
    render (50);
    const int modStageBefore = voice (0).modStage;
    noteOn (64);

    EXPECT_EQ (voice (0).ampStage, ampRelease);
    EXPECT_EQ (voice (0).modStage, modStageBefore) << "the modulation envelope runs on";
    EXPECT_TRUE (sounding (1));
    EXPECT_EQ (voice (1).note, 64);

    // Two notes are already playing, so kNumVoices-2 more fill the pool. Each new note releases
    // the others, so every voice but the newest is releasing.
    for (int n = 0; n < kNumVoices - 2; ++n)
        noteOn (70 + n);

    for (auto& v : processor->voices)
        v.ampLevel = 0.5;

    // All levels are equal except voice 6, so the quietest releasing voice is voice 6.
    voice (6).ampLevel = 0.01;
    noteOn (100);
    EXPECT_EQ (voice (6).note, 100) << "with no free voice the quietest releasing one is stolen";
    EXPECT_TRUE (voice (6).tailActive);
    EXPECT_EQ (countActive(), kNumVoices);
}

TEST_F (MidiHandling, AStealDuringACrossfadeReplacesTheTail)
{
    for (int n = 0; n < kNumVoices; ++n)
        noteOn (40 + n);

    // Every voice starts together and renders alike, so the steal takes voice 0, as asserted.
    render (3000);
    noteOn (90);
    ASSERT_EQ (voice (0).note, 90);
    ASSERT_EQ (voice (0).tailNote, 40);
    render (100);
    ASSERT_EQ (voice (0).stealFadeRemaining, kStealFadeSamples - 100);

    // A copy from mid-crossfade. The second steal must move this voice's current state, not its
    // old tail, into the tail and start the fade again from the beginning.
    const SynthVoice before = voice (0);
    noteOn (91);

    EXPECT_EQ (voice (0).note, 91);
    EXPECT_TRUE (voice (0).tailActive);
    EXPECT_EQ (voice (0).tailNote, 90);
    EXPECT_EQ (voice (0).tailCarrier1Phase, before.carrier1Phase);
    EXPECT_EQ (voice (0).tailModulatorOut, before.modulatorOut);
    EXPECT_EQ (voice (0).tailTameStateL, before.tameStateL);
    EXPECT_EQ (voice (0).tailGain, before.ampLevel);
    EXPECT_EQ (voice (0).tailVelocity, before.velocity);
    EXPECT_EQ (voice (0).stealFade, 0.0);
    EXPECT_EQ (voice (0).stealFadeRemaining, kStealFadeSamples);
}

TEST_F (MidiHandling, OtherMessagesChangeNothing)
{
    noteOn (60);
    noteOn (64);
    pedal (127);
    noteOff (64);
    const auto before = poolState();

    // Pitch bend, mod wheel, a pedal controller with no value byte, program change, channel
    // pressure, poly pressure, clock, a note-on with no velocity, a lone status byte and an empty
    // message, all passed through the raw-byte overload.
    const std::vector<std::vector<juce::uint8>> messages {
        { 0xe0, 0x00, 0x40 }, { 0xb0, 0x01, 0x7f }, { 0xb0, 0x40 }, { 0xc0, 0x05 }, { 0xd0, 0x40 },
        { 0xa0, 0x3c, 0x40 }, { 0xf8 }, { 0x90, 0x3c }, { 0x80 }, {},
    };

    for (const auto& bytes : messages)
        processor->handleMidiMessage (bytes.data(), (int) bytes.size());

    const juce::uint8 sysex[200] {};
    processor->handleMidiMessage (juce::MidiMessage::createSysExMessage (sysex, (int) sizeof (sysex)));
    processor->handleMidiMessage (juce::MidiMessage::pitchWheel (1, 9000));
    processor->handleMidiMessage (juce::MidiMessage::programChange (2, 7));

    EXPECT_EQ (poolState(), before);
}

TEST_F (MidiHandling, NoteStackKeepsKeysOldestFirstWithoutDuplicates)
{
    EXPECT_EQ (processor->noteStackTop(), -1);

    // Pushing 62 a second time moves it to the top, so the order becomes 60, 64, 62.
    for (int n : { 60, 62, 64, 62 })
        processor->noteStackPush (n);

    ASSERT_EQ (processor->noteStackCount, 3);
    EXPECT_EQ (std::vector<int> (processor->noteStack, processor->noteStack + 3), (std::vector<int> { 60, 64, 62 }));
    EXPECT_EQ (processor->noteStackTop(), 62);

    // Removing a key that is not stacked leaves the stack as it was; removing the oldest key
    // shifts the rest down.
    processor->noteStackRemove (61);
    EXPECT_EQ (processor->noteStackCount, 3);
    processor->noteStackRemove (60);
    EXPECT_EQ (std::vector<int> (processor->noteStack, processor->noteStack + 2), (std::vector<int> { 64, 62 }));
    processor->noteStackRemove (62);
    processor->noteStackRemove (64);
    EXPECT_EQ (processor->noteStackTop(), -1);
}
