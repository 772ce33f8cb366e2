#pragma once

// Renders the voices of the phase-modulation engine at the oversampled rate, adding their stereo output into two
// buffers. Plain functions over the voice records and the shared LFO state, usable without a host.

#include "engine/EngineConstants.h"
#include "engine/LfoState.h"
#include "engine/ModRouting.h"
#include "engine/SynthVoice.h"

// The block's base values, shared by every voice of a stretch.
struct VoiceSettings
{
    float ratio = 0.5f;
    float feedback = 0.0f;
    float chaos = 0.0f;
    float tame = 0.0f;
    float detune = 0.0f;
    float attack = 0.01f;   // seconds
    float release = 0.3f;   // seconds
    float lfoRate = 1.0f;   // Hz
    int lfoShape = lfoShapeSine;
    float modAttack = 0.01f; // seconds
    float modDecay = 0.3f;   // seconds
    float modSustain = 0.5f;
    float modRelease = 0.3f; // seconds
    int osc1Waveform = waveformSine;
    int osc2Waveform = waveformSine;
    float oscMix = 0.5f;
};

// The frequency in Hz of a MIDI note played with the octave transpose.
double noteFrequency (int note, int octave) noexcept;

// Renders one active voice for numSamples samples, advancing the LFOs alongside. toneModOut receives the voice's
// mean tone modulation only when every sample was rendered; a voice whose release ends stops there, leaving the
// LFOs at that sample. An inactive voice is left untouched.
void renderSynthVoice (SynthVoice& voice, LfoState& lfo, int octave, float* left, float* right, int numSamples,
                       double sampleRate, const VoiceSettings& settings, const ModRouting& routing,
                       float& toneModOut) noexcept;

// Renders every active voice of the pool over one stretch, with the same result to the bit as calling
// renderSynthVoice for each active voice in index order from the LFO state as it was at the start (restored
// before each voice), adding each voice's tone value (0 when it ended early) to toneModSum and counting it in
// renderCount. The LFO values are computed once for all voices; lfo is left as the last active voice leaves it.
void renderVoicePool (SynthVoice* voices, int numVoices, LfoState& lfo, int octave, float* left, float* right,
                      int numSamples, double sampleRate, const VoiceSettings& settings, const ModRouting& routing,
                      float& toneModSum, int& renderCount) noexcept;
