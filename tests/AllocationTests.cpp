// processBlock must never touch the heap: every operator new in this test program is counted while
// a block is being processed.

#include "support/HeapHooks.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

TEST (Allocation, ProcessBlockNeverAllocates)
{
    using namespace zevratest;

    // Runs the same checks on a stereo and a mono processor, because each channel count takes its
    // own path through the effects.
    for (const int channels : { 2, 1 })
    {
        ProcessorHarness h (48000.0, 256, channels);
        // Gives the effects and the LFO routings non-zero amounts, and sets the sync, bypass and
        // shape switches, so that the paths these parameters control also run while allocations
        // are counted.
        const char* on[] { "distAmount", "chorusDepth", "delayMix", "reverbMix", "lfoToRatio", "master_lfoDepth" };
        for (auto* id : on)
            h.set (id, 0.5f);
        h.set ("delayBypass", 0.0f);
        h.set ("lfoSync", 1.0f);
        h.set ("delaySync", 1.0f);
        h.set ("lfoShape", 4.0f);

        // A play head with a tempo lets the tempo-synced settings read the host's BPM inside
        // processBlock.
        ManualPlayHead playHead;
        playHead.bpm = 128.0;
        h.processor->setPlayHead (&playHead);

        juce::MidiBuffer midi;
        // Twenty note-ons spread over all sixteen channels, followed by a pedal, a pitch bend, a
        // SysEx message and a note-off, exercise each kind of MIDI handling in one block.
        for (int n = 0; n < 20; ++n)
            midi.addEvent (juce::MidiMessage::noteOn (1 + n % 16, 40 + n * 2, (juce::uint8) (60 + n)), n * 10);
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 64, 127), 201);
        midi.addEvent (juce::MidiMessage::pitchWheel (1, 9000), 202);
        const juce::uint8 sysex[] { 0x7e, 0x7f, 0x06, 0x01, 0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x11, 0x12 };
        midi.addEvent (juce::MidiMessage::createSysExMessage (sysex, (int) sizeof (sysex)), 203);
        midi.addEvent (juce::MidiMessage::noteOff (1, 40), 210);
        midi.addEvent (juce::MidiMessage::allNotesOff (3), 600); // past the end: applied after the block

        // Besides the prepared 256 samples, the processor also gets a 1000-sample block, larger
        // than it was prepared for, and a zero-sample block. Neither one may allocate.
        juce::AudioBuffer<float> buffer (channels, 256);
        juce::AudioBuffer<float> oversized (channels, 1000);
        juce::AudioBuffer<float> empty (channels, 0);
        juce::MidiBuffer none;

        int allocations = 0;
        {
            // Only allocations made while the counter is alive are counted, so the buffers and the
            // harness created above are not counted.
            const ScopedAllocationCounter counter;
            h.processor->processBlock (buffer, midi);
            for (int b = 0; b < 20; ++b)
                h.processor->processBlock (buffer, none);
            h.processor->processBlock (oversized, midi);
            h.processor->processBlock (empty, midi);
            allocations = counter.count();
        }

        EXPECT_EQ (allocations, 0) << channels << " channel(s)";
        // Detaches the play head before it goes out of scope at the end of this iteration.
        h.processor->setPlayHead (nullptr);
    }
}
