#pragma once

// The processor the host creates for every instance: buses, parameters, engine state and host answers.

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <atomic>
#include <memory>

#include "engine/DcBlocker.h"
#include "engine/DistortionState.h"
#include "engine/EngineConstants.h"
#include "engine/EngineParameters.h"
#include "engine/FdnReverb.h"
#include "engine/LfoState.h"
#include "engine/ModRouting.h"
#include "engine/StereoChorus.h"
#include "engine/StereoDelay.h"
#include "engine/SynthVoice.h"
#include "engine/VoiceRenderer.h"
#include "presets/PresetManager.h"

class ZevraAudioProcessor : public juce::AudioProcessor
{
public:
    ZevraAudioProcessor();
    ~ZevraAudioProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    using juce::AudioProcessor::processBlock;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    juce::AudioProcessorValueTreeState apvts;
    EngineParameters engineParameters { apvts };

    // Display data: rewritten by the audio thread once per block, read by the window without locks.
    std::atomic<float> scopeBuffer[kScopeSize];
    std::atomic<int> scopeWriteIndex { 0 };
    std::atomic<float> lfoDisplayValues[kNumLfos];
    std::atomic<float> modEnvDisplayLevel { 0.0f };

    // Created with the processor and destroyed with it: never null, so no caller checks.
    const std::unique_ptr<PresetManager> presetManager;
    std::atomic<float> uiScale { 1.0f };

    SynthVoice voices[kNumVoices];
    double currentSampleRate = 44100.0;
    float smoothedRatio = 0.5f;
    float smoothedFeedback = 0.0f;
    float smoothedOscMix = 0.5f;
    std::unique_ptr<juce::dsp::Oversampling<float>> oversampler;
    LfoState lfo;
    double toneFilterState[2] { 0.0, 0.0 };
    DcBlocker dcBlocker;
    DistortionState distortionState;
    StereoChorus chorus;
    StereoDelay delay;
    FdnReverb reverb;
    bool wasBypassed[4] { false, false, true, true };
    bool sustainPedalDown = false;
    bool heldByPedal[kNumVoices] {};
    int noteStack[kNoteStackSize] {};
    int noteStackCount = 0;

    // The play head's tempo when it has a usable one, else 120 BPM.
    double hostTempo() const;
    static constexpr double kMinHostTempo = 1.0;
    static constexpr double kMaxHostTempo = 1000.0;

    int preparedBlockSize = 0;

    // Voice engine and MIDI handling, audio thread only.
    // Adds one active voice into left and right for numSamples samples at sampleRate, advancing lfo; toneModOut
    // gets the voice's mean tone modulation only when the voice rendered every sample.
    void renderVoice (SynthVoice& voice, float* left, float* right, int numSamples, double sampleRate,
                      float ratio, float feedback, float chaos, float tame, float detune,
                      float attack, float release, float lfoRate, int lfoShape,
                      float modAttack, float modDecay, float modSustain, float modRelease,
                      const ModRouting& routing, float& toneModOut,
                      int osc1Waveform, int osc2Waveform, float oscMix);
    // Renders every active voice over one stretch, to the bit as renderVoice would for each in index order with lfo
    // restored to its stretch-start state, but computing the LFOs once; sums the tone values and counts the renders.
    void renderActiveVoices (float* left, float* right, int numSamples, double sampleRate,
                             const VoiceSettings& settings, const ModRouting& routing,
                             float& toneModSum, int& renderCount);
    void handleMidiMessage (const juce::MidiMessage& message);
    // The same from an event's raw bytes, so the block driver need not build a message.
    void handleMidiMessage (const juce::uint8* data, int size);
    int noteStackTop() const;
    void noteStackRemove (int note);
    void noteStackPush (int note);

private:
    int currentOctave() const;
    double currentNoteFrequency (int note) const;
    void noteOn (int note, int velocityByte);
    void noteOff (int note);
    void sustainPedal (int value);
    void allNotesOff();

    // One block of at most the prepared size; MIDI positions are taken relative to midiOffset.
    void renderBlock (float* left, float* right, int numSamples, const juce::MidiBuffer& midi,
                      int midiOffset, bool takesEarlyEvents, bool takesLateEvents) noexcept;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZevraAudioProcessor)
};
