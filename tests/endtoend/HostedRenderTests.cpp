// Notes played through the built Zevra.vst3 in JUCE's VST3 host, at several rates and block sizes.

#include "PluginHost.h"
#include "support/HangGuard.h"
#include "support/UniqueTempFolder.h"

#include <gtest/gtest.h>

namespace
{
// One configuration to render: sample rate, block size and output channel count.
struct RenderCase { double sampleRate; int blockSize; int channels; };

// Largest absolute sample over all channels; an empty buffer gives 0.
float peakOf (const juce::AudioBuffer<float>& audio)
{
    float peak = 0.0f;
    for (int c = 0; c < audio.getNumChannels(); ++c)
        peak = juce::jmax (peak, audio.getMagnitude (c, 0, audio.getNumSamples()));
    return peak;
}
} // namespace

TEST (HostedRender, NotesSoundAtEveryRateAndBlockSize)
{
    // The cases include a block of one sample, an odd block of 37, very large blocks and mono
    // outputs.
    const RenderCase cases[] {
        { 44100.0, 1, 2 }, { 44100.0, 512, 2 }, { 48000.0, 2048, 2 }, { 48000.0, 37, 1 },
        { 96000.0, 128, 2 }, { 96000.0, 2048, 1 }, { 48000.0, 64, 2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.sampleRate) + " Hz, block " + juce::String (c.blockSize) + ", channels " + juce::String (c.channels));

        // Each case loads a new instance prepared at that case's rate and block size.
        auto loaded = zevrahost::loadPlugin (juce::File (ZEVRA_VST3_PATH), c.sampleRate, c.blockSize);
        ASSERT_NE (loaded.instance, nullptr) << loaded.error;

        // These return values are not checked, so a refused setting would not fail the case.
        zevrahost::setParameterFromText (*loaded.instance, "reverbMix", "0.3");
        zevrahost::setParameterFromText (*loaded.instance, "chorusDepth", "0.4");

        zevrahost::RenderSettings settings;
        settings.sampleRate = c.sampleRate;
        settings.blockSize = c.blockSize;
        settings.numOutputChannels = c.channels;
        settings.bpm = 126.0;

        // 1.5 seconds at each rate: for example 44100 × 1.5 = 66150 samples and 96000 × 1.5 =
        // 144000.
        const int length = (int) (c.sampleRate * 1.5);
        const auto audio = zevrahost::render (*loaded.instance, zevrahost::builtInPhrase (c.sampleRate), length, settings);

        ASSERT_EQ (audio.getNumChannels(), c.channels);
        ASSERT_EQ (audio.getNumSamples(), length);

        // Finiteness is gathered over every sample and checked once, so a bad case reports a
        // single failure.
        bool finite = true;
        for (int ch = 0; ch < audio.getNumChannels(); ++ch)
            for (int i = 0; i < audio.getNumSamples(); ++i)
                finite = finite && std::isfinite (audio.getSample (ch, i));

        EXPECT_TRUE (finite);
        // The peak must show that notes sound while staying below 4.0.
        EXPECT_GT (peakOf (audio), 0.01f);
        EXPECT_LT (peakOf (audio), 4.0f);
    }
}

TEST (HostedRender, HeadlessHostWritesADemoFile)
{
    const auto folder = zevratest::createUniqueTempFolder ("zevra-host-run");
    const auto wav = folder.getChildFile ("demo.wav");
    const auto state = folder.getChildFile ("state.bin");

    juce::ChildProcess host;
    // Runs the headless host at 44100 Hz with a block size of 333 and master at -6. It writes the
    // render to the WAV file and the plug-in state to state.bin.
    juce::StringArray command { ZEVRA_HOST_PATH, "--plugin", ZEVRA_VST3_PATH, "--out", wav.getFullPathName(),
                                "--rate", "44100", "--block", "333", "--set", "master=-6", "--save-state", state.getFullPathName() };
    ASSERT_TRUE (host.start (command));
    // All output is read before the wait, which then bounds how long the test may hang.
    const auto output = host.readAllProcessOutput();
    // The host may still be ending when its output does: the framework reports 0 for a process still running.
    ASSERT_TRUE (host.waitForProcessToFinish (zevratest::kHangGuardMilliseconds)) << output;
    EXPECT_EQ (host.getExitCode(), 0u) << output;
    EXPECT_TRUE (output.contains ("Plug-in: Zevra")) << output;
    EXPECT_TRUE (output.contains ("Parameters: 79")) << output;

    juce::WavAudioFormat wavFormat;
    // The stream passes to the reader; with true it is also deleted if it cannot be opened as WAV.
    std::unique_ptr<juce::AudioFormatReader> reader (wavFormat.createReaderFor (new juce::FileInputStream (wav), true));
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->sampleRate, 44100.0);
    EXPECT_EQ (reader->numChannels, 2u);

    juce::AudioBuffer<float> audio ((int) reader->numChannels, (int) reader->lengthInSamples);
    // Reads the whole file from its start into the buffer, all channels.
    reader->read (&audio, 0, (int) reader->lengthInSamples, 0, true, true);
    EXPECT_GT (peakOf (audio), 0.01f);
    // The saved state file must hold more than 8 bytes.
    EXPECT_GT (state.getSize(), 8);

    folder.deleteRecursively();
}
