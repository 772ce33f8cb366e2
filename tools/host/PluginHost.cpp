/*
 * Loads a VST3 plug-in through JUCE's VST3 hosting, finds and sets its parameters by string ID,
 * and renders a MIDI sequence through it into one audio buffer. The usual order is loadPlugin,
 * then optional parameter changes, then render, which prepares the instance, drives it block by
 * block with a FixedTempoPlayHead, and releases it again. MIDI comes from builtInPhrase or
 * readMidiFile, both with time stamps in samples, and writeWav stores the rendered buffer.
 * findParameter relies on vst3ParameterIdFor producing the same IDs that the wrapper publishes.
 */
#include "PluginHost.h"

namespace zevrahost
{
LoadResult loadPlugin (const juce::File& bundle, double sampleRate, int blockSize)
{
    LoadResult result;

    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    // Fills types with every plug-in the bundle declares; only the first one found is instantiated
    // below.
    format.findAllTypesForFile (types, bundle.getFullPathName());

    if (types.isEmpty())
    {
        result.error = "No VST3 plug-in found in " + bundle.getFullPathName();
        return result;
    }

    // On failure createInstanceFromDescription returns null and may write its own message into
    // result.error.
    result.instance = format.createInstanceFromDescription (*types[0], sampleRate, blockSize, result.error);

    // Ensures that a null instance always comes with a non-empty error, so callers can report it
    // without checking for an empty message.
    if (result.instance == nullptr && result.error.isEmpty())
        result.error = "The plug-in could not be instantiated";

    return result;
}

juce::Array<juce::AudioProcessorParameter*> getOwnParameters (juce::AudioPluginInstance& instance)
{
    juce::Array<juce::AudioProcessorParameter*> own;
    auto* bypass = instance.getBypassParameter();

    // Skips the wrapper's bypass and every non-automatable parameter, keeping the rest in the
    // instance's own order.
    for (auto* parameter : instance.getParameters())
        if (parameter != bypass && parameter->isAutomatable())
            own.add (parameter);

    return own;
}

juce::String vst3ParameterIdFor (const juce::String& parameterId)
{
    // Casting to uint32 and masking clears the sign bit, so a negative hash still gives a
    // non-negative decimal string; for example a hash of -5 becomes 4294967291, masked to
    // 2147483643.
    return juce::String ((juce::uint32) parameterId.hashCode() & 0x7fffffffu);
}

juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& instance, const juce::String& parameterId)
{
    const auto wanted = vst3ParameterIdFor (parameterId);

    // Only hosted parameters carry an ID, so the others are skipped. The scan is linear and
    // returns the first match, or null if none matches.
    for (auto* parameter : instance.getParameters())
        if (auto* withId = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameter))
            if (withId->getParameterID() == wanted)
                return parameter;

    return nullptr;
}

bool setParameterFromText (juce::AudioPluginInstance& instance, const juce::String& parameterId, const juce::String& text)
{
    auto* parameter = findParameter (instance, parameterId);

    if (parameter == nullptr)
        return false;

    // getValueForText turns the text in the parameter's own units into the normalised 0..1 value,
    // and setValueNotifyingHost applies it.
    parameter->setValueNotifyingHost (parameter->getValueForText (text));
    return true;
}

juce::Optional<juce::AudioPlayHead::PositionInfo> FixedTempoPlayHead::getPosition() const
{
    PositionInfo info;
    info.setTimeInSamples (timeInSamples);
    // Seconds and quarter notes are both derived from the sample position; for example 48000
    // samples at 48000 Hz and 120 BPM gives 1 s and 1 * 120 / 60 = 2 quarter notes.
    info.setTimeInSeconds ((double) timeInSamples / rate);
    info.setIsPlaying (true);

    if (bpm.has_value())
    {
        info.setBpm (*bpm);
        // Only when a tempo is set: this uses the default TimeSignature, and with no bpm the play
        // head reports no tempo, signature or PPQ at all.
        info.setTimeSignature (juce::AudioPlayHead::TimeSignature {});
        info.setPpqPosition ((double) timeInSamples / rate * *bpm / 60.0);
    }

    return info;
}

void FixedTempoPlayHead::setTimeInSamples (juce::int64 samples, double sampleRate) noexcept
{
    timeInSamples = samples;
    rate = sampleRate;
}

juce::AudioBuffer<float> render (juce::AudioPluginInstance& instance, const juce::MidiMessageSequence& midi,
                                 int numSamples, const RenderSettings& settings)
{
    // The input is discarded, so it is disabled where the format allows; a VST3 bus keeps an
    // arrangement even when inactive, so the input may have to follow the output instead.
    const auto outputSet = settings.numOutputChannels == 1 ? juce::AudioChannelSet::mono()
                                                           : juce::AudioChannelSet::stereo();
    // Disabled input is tried first. If the format rejects that, the input follows the output's
    // set, and if both are rejected the instance keeps its current layout.
    for (const auto& inputSet : { juce::AudioChannelSet::disabled(), outputSet })
    {
        auto layout = instance.getBusesLayout();
        if (! layout.outputBuses.isEmpty())
            layout.outputBuses.getReference (0) = outputSet;
        if (! layout.inputBuses.isEmpty())
            layout.inputBuses.getReference (0) = inputSet;
        if (instance.setBusesLayout (layout))
            break;
    }

    FixedTempoPlayHead playHead (settings.bpm);
    instance.setPlayHead (&playHead);
    // The rate and block size are set before prepareToPlay, so the instance is prepared with the
    // same values that the loop below uses.
    instance.setRateAndBufferSizeDetails (settings.sampleRate, settings.blockSize);
    instance.prepareToPlay (settings.sampleRate, settings.blockSize);

    // processBlock reads its input and writes its output in one buffer, so the block needs as many
    // channels as the larger of the two sides.
    const int numChannels = juce::jmax (instance.getTotalNumInputChannels(), instance.getTotalNumOutputChannels());
    const int numOut = instance.getTotalNumOutputChannels();

    // A negative numSamples gives an empty buffer, and the loop below then never runs.
    juce::AudioBuffer<float> output (numOut, juce::jmax (0, numSamples));
    juce::AudioBuffer<float> block (numChannels, settings.blockSize);
    juce::MidiBuffer blockMidi;

    int eventIndex = 0;

    for (int start = 0; start < numSamples; start += settings.blockSize)
    {
        // The last block may be shorter; with numSamples 1000 and blockSize 512 the blocks are
        // 0–511 and 512–999, which is 488 samples long.
        const int length = juce::jmin (settings.blockSize, numSamples - start);
        // avoidReallocating keeps the storage when the last block shrinks, and clear() matters
        // because the buffer also serves as the plug-in's input.
        block.setSize (numChannels, length, false, false, true);
        block.clear();
        blockMidi.clear();

        // The sequence must be sorted by time, because eventIndex only moves forward. Events at or
        // past start + length wait for a later block, and any still pending after numSamples are
        // never sent.
        while (eventIndex < midi.getNumEvents())
        {
            const auto& message = midi.getEventPointer (eventIndex)->message;
            const auto position = juce::roundToInt (message.getTimeStamp());

            if (position >= start + length)
                break;

            // Time stamps are rounded to whole samples and made relative to the block; an event at
            // 700 lands at offset 188 in the block starting at 512. Negative positions are clamped
            // to offset 0.
            blockMidi.addEvent (message, juce::jmax (0, position - start));
            ++eventIndex;
        }

        // Set before processBlock, so the plug-in reads the position of this block's first sample.
        playHead.setTimeInSamples (start, settings.sampleRate);
        instance.processBlock (block, blockMidi);

        for (int channel = 0; channel < numOut; ++channel)
            output.copyFrom (channel, start, block, channel, 0, length);
    }

    instance.releaseResources();
    // The play head is a local object, so the instance must be detached from it before it goes out
    // of scope.
    instance.setPlayHead (nullptr);
    return output;
}

juce::MidiMessageSequence builtInPhrase (double sampleRate)
{
    juce::MidiMessageSequence sequence;
    // One beat is half a second, which is 24000 samples at 48000 Hz. The phrase spans 8 beats:
    // four 2-beat chord bars and eight 1-beat melody notes, running in parallel.
    const double beat = 0.5 * sampleRate; // 120 BPM

    auto addNote = [&] (int note, double startBeat, double lengthBeats, int velocity)
    {
        auto on = juce::MidiMessage::noteOn (1, note, (juce::uint8) velocity);
        // Each note's off event comes before its next start (1.8 of 2 beats for chords, 0.9 of 1
        // for the melody), so repeated pitches never overlap.
        on.setTimeStamp (startBeat * beat);
        auto off = juce::MidiMessage::noteOff (1, note);
        off.setTimeStamp ((startBeat + lengthBeats) * beat);
        sequence.addEvent (on);
        sequence.addEvent (off);
    };

    const int chords[4][3] { { 57, 60, 64 }, { 53, 57, 60 }, { 55, 59, 62 }, { 52, 55, 59 } };

    for (int bar = 0; bar < 4; ++bar)
        for (int note : chords[bar])
            addNote (note, bar * 2.0, 1.8, 80);

    const int melody[8] { 76, 74, 72, 71, 72, 74, 71, 69 };

    for (int i = 0; i < 8; ++i)
        addNote (melody[i], i * 1.0, 0.9, 100);

    // Notes were added chord by chord and then by melody, so the events are sorted by time;
    // updateMatchedPairs then links each note-on to its note-off.
    sequence.sort();
    sequence.updateMatchedPairs();
    return sequence;
}

std::optional<juce::MidiMessageSequence> readMidiFile (const juce::File& file, double sampleRate)
{
    juce::FileInputStream stream (file);

    if (! stream.openedOk())
        return std::nullopt;

    juce::MidiFile midiFile;

    if (! midiFile.readFrom (stream))
        return std::nullopt;

    // After this, time stamps are in seconds with the tempo map already applied, which is why
    // tempo and other meta events can be dropped below.
    midiFile.convertTimestampTicksToSeconds();

    juce::MidiMessageSequence merged;

    for (int track = 0; track < midiFile.getNumTracks(); ++track)
        merged.addSequence (*midiFile.getTrack (track), 0.0);

    juce::MidiMessageSequence result;

    for (auto* event : merged)
    {
        if (event->message.isMetaEvent())
            continue;

        auto message = event->message;
        // Converts seconds to samples; an event at 0.25 s at 48000 Hz gets the time stamp 12000.
        message.setTimeStamp (message.getTimeStamp() * sampleRate);
        result.addEvent (message);
    }

    result.sort();
    result.updateMatchedPairs();
    return result;
}

bool writeWav (const juce::File& file, const juce::AudioBuffer<float>& audio, double sampleRate)
{
    // FileOutputStream writes at the end of an existing file, so an old file is deleted first to
    // avoid appending to it.
    file.deleteFile();
    auto stream = std::make_unique<juce::FileOutputStream> (file);

    if (! stream->openedOk())
        return false;

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), sampleRate, (unsigned int) audio.getNumChannels(), 24, {}, 0));

    // On this path the unique_ptr still owns the stream and closes it.
    if (writer == nullptr)
        return false;

    stream.release(); // the writer owns the stream now
    return writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
}
} // namespace zevrahost
