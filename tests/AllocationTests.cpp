// processBlock must never touch the heap: every operator new in this test binary is counted while
// a block is being processed.

#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
std::atomic<bool> countingAllocations { false };
std::atomic<int> allocationCount { 0 };

void* countedAllocation (std::size_t size)
{
    if (countingAllocations.load (std::memory_order_relaxed))
        allocationCount.fetch_add (1, std::memory_order_relaxed);

    if (void* memory = std::malloc (size == 0 ? 1 : size))
        return memory;

    throw std::bad_alloc();
}
} // namespace

void* operator new (std::size_t size) { return countedAllocation (size); }
void* operator new[] (std::size_t size) { return countedAllocation (size); }
void operator delete (void* memory) noexcept { std::free (memory); }
void operator delete[] (void* memory) noexcept { std::free (memory); }
void operator delete (void* memory, std::size_t) noexcept { std::free (memory); }
void operator delete[] (void* memory, std::size_t) noexcept { std::free (memory); }

TEST (Allocation, ProcessBlockNeverAllocates)
{
    using namespace zevratest;

    for (const int channels : { 2, 1 })
    {
        ProcessorHarness h (48000.0, 256, channels);
        const char* on[] { "distAmount", "chorusDepth", "delayMix", "reverbMix", "lfoToRatio", "master_lfoDepth" };
        for (auto* id : on)
            h.set (id, 0.5f);
        h.set ("delayBypass", 0.0f);
        h.set ("lfoSync", 1.0f);
        h.set ("delaySync", 1.0f);
        h.set ("lfoShape", 4.0f);

        ManualPlayHead playHead;
        playHead.bpm = 128.0;
        h.processor->setPlayHead (&playHead);

        juce::MidiBuffer midi;
        for (int n = 0; n < 20; ++n)
            midi.addEvent (juce::MidiMessage::noteOn (1 + n % 16, 40 + n * 2, (juce::uint8) (60 + n)), n * 10);
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 64, 127), 201);
        midi.addEvent (juce::MidiMessage::pitchWheel (1, 9000), 202);
        const juce::uint8 sysex[] { 0x7e, 0x7f, 0x06, 0x01, 0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x11, 0x12 };
        midi.addEvent (juce::MidiMessage::createSysExMessage (sysex, (int) sizeof (sysex)), 203);
        midi.addEvent (juce::MidiMessage::noteOff (1, 40), 210);
        midi.addEvent (juce::MidiMessage::allNotesOff (3), 600); // past the end: applied after the block

        juce::AudioBuffer<float> buffer (channels, 256);
        juce::AudioBuffer<float> oversized (channels, 1000);
        juce::AudioBuffer<float> empty (channels, 0);
        juce::MidiBuffer none;

        allocationCount = 0;
        countingAllocations = true;
        h.processor->processBlock (buffer, midi);
        for (int b = 0; b < 20; ++b)
            h.processor->processBlock (buffer, none);
        h.processor->processBlock (oversized, midi);
        h.processor->processBlock (empty, midi);
        countingAllocations = false;

        EXPECT_EQ (allocationCount.load(), 0) << channels << " channel(s)";
        h.processor->setPlayHead (nullptr);
    }
}
