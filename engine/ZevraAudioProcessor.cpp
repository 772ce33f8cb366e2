/*
 * JUCE plugin processor. The constructor declares stereo input and output buses, builds the
 * parameter tree from createParameterLayout, and hands it to a preset manager. prepareToPlay
 * validates the host rate and resets filters, LFO, voices and note stack. It also recreates the
 * oversampler for the block size and sizes the delay buffer to the rate. releaseResources frees
 * the oversampler until the next prepareToPlay; the remaining methods report fixed plugin
 * properties.
 */
#include "engine/ZevraAudioProcessor.h"

#include "engine/ParameterLayout.h"
#include "ui/editor/ZevraAudioProcessorEditor.h"

ZevraAudioProcessor::ZevraAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      apvts (*this, nullptr, "PARAMETERS", createParameterLayout()),
      presetManager (std::make_unique<PresetManager> (apvts))
{
    // Atomic display values start at zero before any block has run.
    for (auto& sample : scopeBuffer)
        sample.store (0.0f, std::memory_order_relaxed);

    for (auto& value : lfoDisplayValues)
        value.store (0.0f, std::memory_order_relaxed);
}

ZevraAudioProcessor::~ZevraAudioProcessor() = default;

const juce::String ZevraAudioProcessor::getName() const { return "Zevra"; }

void ZevraAudioProcessor::prepareToPlay (double hostSampleRate, int maximumExpectedSamplesPerBlock)
{
    // A host that reports no usable rate (0, negative, NaN) must not turn the filters into NaN generators.
    const double sampleRate = hostSampleRate >= 1000.0 && hostSampleRate <= 1.0e6 ? hostSampleRate : 44100.0;
    currentSampleRate = sampleRate;

    toneFilterState[0] = toneFilterState[1] = 0.0;
    dcBlocker.clearStates();
    dcBlocker.setSampleRate (sampleRate);

    // Smoothed values start at the current parameters, so the first block does not glide from
    // stale values.
    smoothedRatio = engineParameters.ratio.load();
    smoothedFeedback = engineParameters.feedback.load();
    smoothedOscMix = engineParameters.oscMix.load();

    lfo.reset();
    for (auto& value : lfoDisplayValues)
        value.store (0.0f, std::memory_order_relaxed);
    modEnvDisplayLevel.store (0.0f, std::memory_order_relaxed);

    // Silences every voice and drops any steal tails without a release.
    for (auto& voice : voices)
        voice.resetVoice();

    noteStackCount = 0;

    // Two channels, two halving stages (4x oversampling), half-band polyphase IIR filters, maximum
    // quality, no integer latency.
    oversampler = std::make_unique<juce::dsp::Oversampling<float>> (
        2, 2, juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, true, false);
    // A host reporting zero or a negative block size still gets a block size of 1.
    preparedBlockSize = juce::jmax (1, maximumExpectedSamplesPerBlock);
    oversampler->initProcessing ((size_t) preparedBlockSize);

    distortionState.clear();
    chorus.clear();

    // Sized for 1.5 s at the validated rate, such as 72000 samples at 48 kHz. Cleared right after,
    // as resize requires.
    delay.resize ((int) (sampleRate * 1.5));
    delay.clear();

    reverb.prepare (sampleRate);
}

void ZevraAudioProcessor::releaseResources()
{
    // Dropped here and rebuilt by the next prepareToPlay.
    oversampler.reset();
}

// Reports a fixed 2 s tail.
double ZevraAudioProcessor::getTailLengthSeconds() const { return 2.0; }
bool ZevraAudioProcessor::acceptsMidi() const { return true; }
bool ZevraAudioProcessor::producesMidi() const { return true; }
bool ZevraAudioProcessor::isMidiEffect() const { return false; }

juce::AudioProcessorEditor* ZevraAudioProcessor::createEditor() { return new ZevraAudioProcessorEditor (*this); }
bool ZevraAudioProcessor::hasEditor() const { return true; }

// One unnamed program; the program setters ignore their arguments.
int ZevraAudioProcessor::getNumPrograms() { return 1; }
int ZevraAudioProcessor::getCurrentProgram() { return 0; }
void ZevraAudioProcessor::setCurrentProgram (int) {}
const juce::String ZevraAudioProcessor::getProgramName (int) { return {}; }
void ZevraAudioProcessor::changeProgramName (int, const juce::String&) {}

bool ZevraAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();

    // Only mono or stereo output is accepted.
    if (output != juce::AudioChannelSet::mono() && output != juce::AudioChannelSet::stereo())
        return false;

    const auto input = layouts.getMainInputChannelSet();

    // A layout with no input is accepted; otherwise input must match output.
    if (input.size() == 0)
        return true;

    return input == output;
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    // Factory JUCE calls to create the plugin instance.
    return new ZevraAudioProcessor();
}
