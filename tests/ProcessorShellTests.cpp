/*
 * Checks how the processor answers a host: which bus layouts it accepts, the buses it declares,
 * its fixed properties, how prepareToPlay sizes and clears the engine, what releaseResources
 * frees, and the editor's size. Each test builds its own processor through makeProcessor, and
 * several read or set engine members directly to compare state before and after a prepare.
 */
#include "engine/ZevraAudioProcessor.h"
#include "ui/editor/ZevraAudioProcessorEditor.h"

#include <gtest/gtest.h>

namespace
{
std::unique_ptr<ZevraAudioProcessor> makeProcessor() { return std::make_unique<ZevraAudioProcessor>(); }

// Builds a layout with exactly one input and one output bus, matching the single bus each side
// declares.
juce::AudioProcessor::BusesLayout layoutOf (juce::AudioChannelSet input, juce::AudioChannelSet output)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (input);
    layout.outputBuses.add (output);
    return layout;
}
} // namespace

// Output must be mono or stereo, and input must be either disabled or the same set as the output;
// a mono-stereo mismatch, LCR, quadraphonic, or a disabled output are all refused.
TEST (ProcessorShell, AcceptsMonoOrStereoOutputWithInputDisabledOrEqual)
{
    using Set = juce::AudioChannelSet;
    struct Case { Set input, output; bool accepted; };
    const Case cases[] {
        { Set::disabled(), Set::mono(), true },
        { Set::disabled(), Set::stereo(), true },
        { Set::mono(), Set::mono(), true },
        { Set::stereo(), Set::stereo(), true },
        { Set::mono(), Set::stereo(), false },
        { Set::stereo(), Set::mono(), false },
        { Set::disabled(), Set::createLCR(), false },
        { Set::createLCR(), Set::createLCR(), false },
        { Set::disabled(), Set::quadraphonic(), false },
        { Set::disabled(), Set::disabled(), false },
    };

    auto processor = makeProcessor();

    // One processor answers every case; the failure message names the case as "input -> output".
    for (const auto& c : cases)
        EXPECT_EQ (processor->checkBusesLayoutSupported (layoutOf (c.input, c.output)), c.accepted)
            << c.input.getDescription() << " -> " << c.output.getDescription();
}

TEST (ProcessorShell, DeclaresStereoInputAndOutputBusesActiveByDefault)
{
    auto processor = makeProcessor();

    ASSERT_EQ (processor->getBusCount (true), 1);
    ASSERT_EQ (processor->getBusCount (false), 1);
    EXPECT_EQ (processor->getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor->getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor->getBus (true, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
    EXPECT_EQ (processor->getBus (false, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
    EXPECT_TRUE (processor->getBus (true, 0)->isEnabled());
    EXPECT_TRUE (processor->getBus (false, 0)->isEnabled());
}

TEST (ProcessorShell, AnswersTheHostsQuestions)
{
    auto processor = makeProcessor();

    EXPECT_EQ (processor->getName(), "Zevra");
    EXPECT_DOUBLE_EQ (processor->getTailLengthSeconds(), 2.0);
    EXPECT_TRUE (processor->acceptsMidi());
    EXPECT_TRUE (processor->producesMidi());
    EXPECT_FALSE (processor->isMidiEffect());
    EXPECT_TRUE (processor->hasEditor());
    EXPECT_EQ (processor->getLatencySamples(), 0);
    EXPECT_EQ (processor->getNumPrograms(), 1);
    EXPECT_EQ (processor->getCurrentProgram(), 0);
    EXPECT_EQ (processor->getProgramName (0), juce::String());

    // Program calls are ignored: there is one program, the index stays 0 after asking for 5, and
    // the name stays empty after a rename.
    processor->setCurrentProgram (5);
    processor->changeProgramName (0, "renamed");
    EXPECT_EQ (processor->getCurrentProgram(), 0);
    EXPECT_EQ (processor->getProgramName (0), juce::String());
    EXPECT_EQ (processor->getBypassParameter(), nullptr);
}

// Before any prepare the processor holds 44.1 kHz defaults, and 1 - 2π·10/44100 ≈ 0.998575 appears
// as the rounded 0.9986; the delay buffers are empty and there is no oversampler.
TEST (ProcessorShell, PrepareSetsSampleRateDelayLengthAndDcCorner)
{
    auto processor = makeProcessor();

    EXPECT_DOUBLE_EQ (processor->currentSampleRate, 44100.0);
    EXPECT_DOUBLE_EQ (processor->dcBlocker.coeff, 0.9986);
    EXPECT_TRUE (processor->delay.bufferL.empty());
    EXPECT_EQ (processor->oversampler, nullptr);

    struct Case { double rate; size_t delayLength; };
    // The delay holds 1.5 seconds at each rate, so 44100 × 1.5 = 66150 and 48000 × 1.5 = 72000.
    for (const auto c : { Case { 44100.0, 66150 }, Case { 48000.0, 72000 }, Case { 96000.0, 144000 } })
    {
        processor->prepareToPlay (c.rate, 512);
        EXPECT_DOUBLE_EQ (processor->currentSampleRate, c.rate);
        EXPECT_EQ (processor->delay.bufferL.size(), c.delayLength);
        EXPECT_EQ (processor->delay.bufferR.size(), c.delayLength);
        // A one-pole DC blocker with its corner at 10 Hz; at 48 kHz the coefficient is 1 -
        // 2π·10/48000 ≈ 0.99869.
        EXPECT_DOUBLE_EQ (processor->dcBlocker.coeff, 1.0 - 2.0 * juce::MathConstants<double>::pi * 10.0 / c.rate);
        // Pre-delay is 25 ms, truncated, so 44100 × 0.025 = 1102.5 becomes 1102.
        EXPECT_EQ (processor->reverb.preDelayLength, (int) (c.rate * 0.025));
        ASSERT_NE (processor->oversampler, nullptr);
        EXPECT_EQ (processor->oversampler->getOversamplingFactor(), 4u);
    }
}

// A second prepare clears voices, LFO phase, note stack, filter and effect memories, and the
// distortion hold. The smoothed ratio jumps to the parameter's current value instead of gliding,
// and the sustain pedal state survives.
TEST (ProcessorShell, PrepareRestartsTheEngineButKeepsThePedal)
{
    auto processor = makeProcessor();
    processor->prepareToPlay (48000.0, 256);

    processor->voices[3].active = true;
    processor->voices[3].note = 64;
    processor->voices[3].ampLevel = 0.7;
    processor->lfo.phase[2] = 1.5;
    processor->noteStackCount = 4;
    processor->toneFilterState[0] = 0.25;
    processor->dcBlocker.channel[1].y1 = 0.5;
    processor->chorus.lineL[10] = 0.5f;
    processor->delay.bufferR[100] = 0.5f;
    processor->reverb.lines[2][5] = 0.5f;
    processor->distortionState.holdValue = 0.5f;
    processor->sustainPedalDown = true;
    processor->heldByPedal[3] = true;
    // This sets the ratio between prepares, so the check at 339 shows the smoother is snapped to
    // it rather than reset.
    processor->apvts.getParameter ("ratio")->setValueNotifyingHost (0.9f);

    processor->prepareToPlay (44100.0, 128);

    EXPECT_FALSE (processor->voices[3].active);
    EXPECT_EQ (processor->voices[3].note, -1);
    EXPECT_EQ (processor->voices[3].ampLevel, 0.0);
    EXPECT_EQ (processor->lfo.phase[2], 0.0);
    EXPECT_EQ (processor->noteStackCount, 0);
    EXPECT_EQ (processor->toneFilterState[0], 0.0);
    EXPECT_EQ (processor->dcBlocker.channel[1].y1, 0.0);
    EXPECT_EQ (processor->chorus.lineL[10], 0.0f);
    EXPECT_EQ (processor->delay.bufferR[100], 0.0f);
    EXPECT_EQ (processor->reverb.lines[2][5], 0.0f);
    EXPECT_EQ (processor->distortionState.holdValue, 0.0f);
    EXPECT_NEAR (processor->smoothedRatio, 0.9f, 1.0e-6);
    EXPECT_TRUE (processor->sustainPedalDown);
    EXPECT_TRUE (processor->heldByPedal[3]);
}

// Release drops the oversampler but leaves the delay buffers at their 72000-sample size for 48
// kHz; a later prepare builds the oversampler again.
TEST (ProcessorShell, ReleaseFreesTheOversamplerAndCanBePreparedAgain)
{
    auto processor = makeProcessor();
    processor->prepareToPlay (48000.0, 512);
    processor->releaseResources();

    EXPECT_EQ (processor->oversampler, nullptr);
    EXPECT_EQ (processor->delay.bufferL.size(), 72000u);

    processor->prepareToPlay (48000.0, 512);
    EXPECT_NE (processor->oversampler, nullptr);
}

// The editor must be the plugin's own editor class and open at 660 × 750.
TEST (ProcessorShell, EditorOpensAtTheDesignSize)
{
    auto processor = makeProcessor();
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditor());

    ASSERT_NE (editor, nullptr);
    EXPECT_NE (dynamic_cast<ZevraAudioProcessorEditor*> (editor.get()), nullptr);
    EXPECT_EQ (editor->getWidth(), 660);
    EXPECT_EQ (editor->getHeight(), 750);

    processor->editorBeingDeleted (editor.get());
}
