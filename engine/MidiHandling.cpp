// The processor's MIDI handling: play modes, voice allocation, the sustain pedal, the all-off controllers and the
// held-note stack of mono legato.

#include "engine/ZevraAudioProcessor.h"

#include <cmath>

namespace
{
// The single-precision value nearest 1/127, so velocity 127 gives exactly 1.
constexpr float kVelocityScale = 0.007874015718698502f;

// A voice counts as sounding while active and outside its release stage, and as releasing once in
// it, so an active voice is always exactly one of the two.
bool isSounding (const SynthVoice& v) { return v.active && v.ampStage != ampRelease; }
bool isReleasing (const SynthVoice& v) { return v.active && v.ampStage == ampRelease; }

// Returns the lowest index of a sounding voice, or -1 when none is; mono legato uses it to find
// the voice it retunes.
int firstSounding (const SynthVoice* voices)
{
    for (int k = 0; k < kNumVoices; ++k)
        if (isSounding (voices[k]))
            return k;

    return -1;
}

// The voice a polyphonic note-on takes: a free one, else the quietest releasing one, else the quietest of all.
// Ties go to the lowest index.
int chooseVoice (const SynthVoice* voices)
{
    for (int k = 0; k < kNumVoices; ++k)
        if (! voices[k].active)
            return k;

    // Lowest starts at 2.0, so any level below it can be picked, and the strict comparison keeps
    // the first of equal levels, which gives ties to the lowest index.
    const auto quietest = [voices] (bool releasingOnly)
    {
        int chosen = -1;
        double lowest = 2.0;

        for (int k = 0; k < kNumVoices; ++k)
        {
            if ((! releasingOnly || isReleasing (voices[k])) && voices[k].ampLevel < lowest)
            {
                lowest = voices[k].ampLevel;
                chosen = k;
            }
        }

        return chosen;
    };

    // When no voice is releasing the first pass gives -1, and then every voice competes on level
    // alone.
    const int releasing = quietest (true);
    return releasing >= 0 ? releasing : quietest (false);
}
} // namespace

int ZevraAudioProcessor::currentOctave() const
{
    // The parameter holds a whole number stored as a float; rounding turns it back into the octave
    // count used for note frequencies.
    return static_cast<int> (std::lround (engineParameters.octaveTranspose.load()));
}

double ZevraAudioProcessor::currentNoteFrequency (int note) const { return noteFrequency (note, currentOctave()); }

void ZevraAudioProcessor::handleMidiMessage (const juce::MidiMessage& message)
{
    handleMidiMessage (message.getRawData(), message.getRawDataSize());
}

void ZevraAudioProcessor::handleMidiMessage (const juce::uint8* data, int size)
{
    // Every message handled here carries a status byte and two data bytes; the channel is ignored.
    if (data == nullptr || size < 3)
        return;

    const int kind = data[0] & 0xf0;
    const int number = data[1];
    const int value = data[2];

    // A note-on with velocity 0 is read as a note-off, as MIDI allows; controllers 123 and 120
    // both reset every voice at once.
    if (kind == 0x90 && value > 0)
        noteOn (number, value);
    else if (kind == 0x80 || kind == 0x90)
        noteOff (number);
    else if (kind == 0xb0 && number == 64)
        sustainPedal (value);
    else if (kind == 0xb0 && (number == 123 || number == 120))
        allNotesOff();
}

void ZevraAudioProcessor::noteOn (int note, int velocityByte)
{
    const float velocity = static_cast<float> (velocityByte) * kVelocityScale;
    const bool mono = engineParameters.monoMode.isOn();
    const bool legato = engineParameters.legato.isOn();

    if (mono && legato)
    {
        noteStackPush (note);

        if (const int k = firstSounding (voices); k >= 0)
        {
            // Only the pitch moves: envelopes, velocity and the pedal mark stay as they are.
            SynthVoice& v = voices[k];

            // A voice that has never glided has no start frequency yet, so the slide is seeded
            // from the note it is playing.
            if (v.glideCurrentHz <= 0.0)
                v.glideCurrentHz = currentNoteFrequency (v.note);

            v.note = note;
            v.glideTargetHz = currentNoteFrequency (note);
            v.gliding = true;
            return;
        }

        // With no sounding voice the first inactive one is used, or voice 0 when every voice is
        // still active, as while all are releasing.
        int k = 0;

        for (int i = 0; i < kNumVoices; ++i)
        {
            if (! voices[i].active)
            {
                k = i;
                break;
            }
        }

        heldByPedal[k] = false;
        voices[k].startVoice (note, velocity);
        // Start and target are equal, so the new note begins without a slide.
        voices[k].glideCurrentHz = voices[k].glideTargetHz = currentNoteFrequency (note);
        voices[k].gliding = false;
        return;
    }

    // Mono without legato puts every active voice straight into its release stage, so chooseVoice
    // below sees them as releasing and takes the quietest.
    if (mono)
        for (auto& v : voices)
            if (v.active)
                v.ampStage = ampRelease;

    // A key pressed again while its note sounds releases that voice before one is chosen, so the
    // note is not held twice.
    for (auto& v : voices)
        if (isSounding (v) && v.note == note)
            v.releaseVoice();

    const int k = chooseVoice (voices);
    // The chosen voice may still carry a pedal mark from its last note; clearing it keeps a later
    // pedal release from cutting the new one.
    heldByPedal[k] = false;
    voices[k].startVoice (note, velocity);
}

void ZevraAudioProcessor::noteOff (int note)
{
    const bool mono = engineParameters.monoMode.isOn();
    const bool legato = engineParameters.legato.isOn();

    if (mono && legato)
    {
        noteStackRemove (note);

        // Other keys are still held, so the voice glides back to the latest of them. Example: hold
        // 60, press 64, release 64, and the voice slides to 60 with no new attack.
        if (noteStackCount > 0)
        {
            if (const int k = firstSounding (voices); k >= 0)
            {
                voices[k].note = noteStackTop();
                voices[k].glideTargetHz = currentNoteFrequency (voices[k].note);
                voices[k].gliding = true;
            }
            return;
        }

        // The last key is up: the sounding voice is released, or only marked while the pedal is
        // down.
        for (int k = 0; k < kNumVoices; ++k)
        {
            if (isSounding (voices[k]))
            {
                if (sustainPedalDown)
                    heldByPedal[k] = true;
                else
                    voices[k].releaseVoice();
            }
        }
        return;
    }

    int target = -1;

    // A sounding voice with the note is preferred; failing that, a releasing one takes the
    // note-off, so a pedal mark can still land on it.
    for (int k = 0; k < kNumVoices && target < 0; ++k)
        if (isSounding (voices[k]) && voices[k].note == note)
            target = k;

    for (int k = 0; k < kNumVoices && target < 0; ++k)
        if (isReleasing (voices[k]) && voices[k].note == note)
            target = k;

    if (target < 0)
        return;

    if (sustainPedalDown)
        heldByPedal[target] = true;
    else
        voices[target].releaseVoice();
}

void ZevraAudioProcessor::sustainPedal (int value)
{
    // Values from 64 up count as pressed, the usual reading of controller 64.
    sustainPedalDown = value >= 64;

    if (sustainPedalDown)
        return;

    // A mark on a voice that has ended stays until a note-on starts that voice again.
    for (int k = 0; k < kNumVoices; ++k)
    {
        if (heldByPedal[k] && voices[k].active)
        {
            voices[k].releaseVoice();
            heldByPedal[k] = false;
        }
    }
}

void ZevraAudioProcessor::allNotesOff()
{
    noteStackCount = 0;
    sustainPedalDown = false;

    for (int k = 0; k < kNumVoices; ++k)
    {
        heldByPedal[k] = false;
        voices[k].resetVoice();
    }
}

int ZevraAudioProcessor::noteStackTop() const
{
    return noteStackCount > 0 ? noteStack[noteStackCount - 1] : -1;
}

void ZevraAudioProcessor::noteStackRemove (int note)
{
    // Removes the first match and shifts the later notes down, keeping press order; a note not on
    // the stack changes nothing.
    for (int i = 0; i < noteStackCount; ++i)
    {
        if (noteStack[i] == note)
        {
            for (int j = i; j < noteStackCount - 1; ++j)
                noteStack[j] = noteStack[j + 1];

            --noteStackCount;
            return;
        }
    }
}

void ZevraAudioProcessor::noteStackPush (int note)
{
    // Removing first keeps each note on the stack at most once and moves a repeated key to the
    // top. Example: [60, 64, 67] with 64 pushed becomes [60, 67, 64].
    noteStackRemove (note);

    // A key beyond the stack's size still sounds; it is just not remembered.
    if (noteStackCount < kNoteStackSize)
        noteStack[noteStackCount++] = note;
}
