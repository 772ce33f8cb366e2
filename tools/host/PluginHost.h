#pragma once

// Hosting helpers shared by the headless host and the end-to-end tests: load the VST3 through
// JUCE's own VST3 hosting, address its parameters by their string IDs, render MIDI to audio.

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <optional>

namespace zevrahost
{
struct LoadResult
{
    std::unique_ptr<juce::AudioPluginInstance> instance;
    juce::String error;
};

// Loads the first plug-in in a VST3 bundle. Must run on the message thread.
LoadResult loadPlugin (const juce::File& bundle, double sampleRate, int blockSize);

// The plug-in's own parameters in host order: the automatable ones other than the wrapper's
// bypass parameter (the wrapper also publishes hidden MIDI-controller proxies).
juce::Array<juce::AudioProcessorParameter*> getOwnParameters (juce::AudioPluginInstance& instance);

// Finds a parameter by the plug-in's string ID (the VST3 ID is derived from its hash).
juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& instance, const juce::String& parameterId);

// Sets a parameter from text in its own units (for example "0.7", "-6", "1").
bool setParameterFromText (juce::AudioPluginInstance& instance, const juce::String& parameterId, const juce::String& text);

// A play head with a fixed tempo, advancing with the rendered samples; no tempo when bpm is empty.
class FixedTempoPlayHead : public juce::AudioPlayHead
{
public:
    explicit FixedTempoPlayHead (std::optional<double> tempo) : bpm (tempo) {}

    juce::Optional<PositionInfo> getPosition() const override;
    void setTimeInSamples (juce::int64 samples, double sampleRate) noexcept;

private:
    std::optional<double> bpm;
    juce::int64 timeInSamples = 0;
    double rate = 44100.0;
};

struct RenderSettings
{
    double sampleRate = 48000.0;
    int blockSize = 512;
    int numOutputChannels = 2;
    std::optional<double> bpm;
};

// Prepares the instance, plays the sequence (time stamps in samples) over numSamples samples in
// blocks of the given size and returns the output. The instance is released afterwards.
juce::AudioBuffer<float> render (juce::AudioPluginInstance& instance, const juce::MidiMessageSequence& midi,
                                 int numSamples, const RenderSettings& settings);

// A short built-in phrase (chords and a melody), time stamps in samples.
juce::MidiMessageSequence builtInPhrase (double sampleRate);

// Reads a standard MIDI file into one sequence with time stamps in samples; empty on failure.
std::optional<juce::MidiMessageSequence> readMidiFile (const juce::File& file, double sampleRate);

// Writes 24-bit PCM. Returns false on failure.
bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate);

// The same ID-to-hash rule the VST3 wrapper applies to the plug-in's parameter IDs.
juce::String vst3ParameterIdFor (const juce::String& parameterId);
} // namespace zevrahost
