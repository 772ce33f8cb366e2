// The processor's entry points into the voice renderer: they read the octave transpose once per call.

#include "engine/ZevraAudioProcessor.h"

// Renders one voice from settings passed as separate arguments, sharing the processor's LFO state
// with the other voices.
void ZevraAudioProcessor::renderVoice (SynthVoice& voice, float* left, float* right, int numSamples, double sampleRate,
                                       float ratio, float feedback, float chaos, float tame, float detune,
                                       float attack, float release, float lfoRate, int lfoShape,
                                       float modAttack, float modDecay, float modSustain, float modRelease,
                                       const ModRouting& routing, float& toneModOut,
                                       int osc1Waveform, int osc2Waveform, float oscMix)
{
    // The loose arguments are gathered into the VoiceSettings form the renderer takes; sixteen
    // fields are filled here.
    VoiceSettings settings;
    settings.ratio = ratio;
    settings.feedback = feedback;
    settings.chaos = chaos;
    settings.tame = tame;
    settings.detune = detune;
    settings.attack = attack;
    settings.release = release;
    settings.lfoRate = lfoRate;
    settings.lfoShape = lfoShape;
    settings.modAttack = modAttack;
    settings.modDecay = modDecay;
    settings.modSustain = modSustain;
    settings.modRelease = modRelease;
    settings.osc1Waveform = osc1Waveform;
    settings.osc2Waveform = osc2Waveform;
    settings.oscMix = oscMix;

    // An inactive voice is skipped: nothing is added to the buffers and toneModOut keeps whatever
    // the caller set.
    if (voice.active)
        renderSynthVoice (voice, lfo, currentOctave(), left, right, numSamples, sampleRate, settings, routing, toneModOut);
}

void ZevraAudioProcessor::renderActiveVoices (float* left, float* right, int numSamples, double sampleRate,
                                              const VoiceSettings& settings, const ModRouting& routing,
                                              float& toneModSum, int& renderCount)
{
    // The whole pool goes to renderVoicePool with the shared LFO state; toneModSum and renderCount
    // are passed on by reference.
    renderVoicePool (voices, kNumVoices, lfo, currentOctave(), left, right, numSamples, sampleRate, settings, routing,
                     toneModSum, renderCount);
}
