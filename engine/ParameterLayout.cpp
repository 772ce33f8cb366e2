/*
 * Builds the instrument's host parameter layout: parameters are appended to a list in a fixed
 * order, which is the order the host sees, and the list is handed to the layout in one step. Small
 * helpers wrap the framework's float, int and bool parameter types and fix the shared settings;
 * IDs carry version hint 1 unless addFloat is given another. Every float parameter gets a text
 * reader that turns a host's text into a number through readDecimalDouble, clamps it to the range
 * and, when the text names no number, returns the current value.
 */
#include "engine/ParameterLayout.h"

#include "presets/NumbersFromText.h"

namespace
{
using ParameterList = std::vector<std::unique_ptr<juce::RangedAudioParameter>>;

// interval is the step values snap to, and skew shapes the range as the framework's
// NormalisableRange does: below 1 gives the low end more of the control's travel.
void addFloat (ParameterList& list, const char* id, const char* name,
               float start, float end, float interval, float skew, float defaultValue, int versionHint = 1)
{
    // The reader is made before its parameter and finds it through this once it exists.
    auto self = std::make_shared<const juce::AudioParameterFloat*> (nullptr);

    // A host's text for a value is read as typed text is: the framework's own reading overflows on a long
    // exponent and takes "nan" and "inf" for values. Text that names no value leaves the parameter as it is.
    const auto attributes = juce::AudioParameterFloatAttributes().withValueFromStringFunction ([self, start, end] (const juce::String& text)
    {
        // Out-of-range numbers are clamped rather than refused. Example: "7.5" typed into a 0..1
        // parameter gives 1.0.
        if (const auto number = readDecimalDouble (text))
            return (float) juce::jlimit ((double) start, (double) end, *number);

        // By the time a host can ask for a reading the parameter exists and self points at it, so
        // this returns its value as it stands.
        return (*self)->get();
    });

    // The reader holds its own copy of self, so the slot outlives this function and the pointer
    // set just below stays reachable from it.
    auto parameter = std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, versionHint }, name,
                                                                  juce::NormalisableRange<float> (start, end, interval, skew),
                                                                  defaultValue, attributes);
    *self = parameter.get();
    list.push_back (std::move (parameter));
}

void addInt (ParameterList& list, const char* id, const char* name, int minimum, int maximum, int defaultValue)
{
    list.push_back (std::make_unique<juce::AudioParameterInt> (juce::ParameterID { id, 1 }, name, minimum, maximum, defaultValue));
}

void addBool (ParameterList& list, const char* id, const char* name, bool defaultValue)
{
    list.push_back (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { id, 1 }, name, defaultValue));
}

void addUnit (ParameterList& list, const char* id, const char* name, float defaultValue)
{
    addFloat (list, id, name, 0.0f, 1.0f, 0.001f, 1.0f, defaultValue);
}

void addLfoMultParameter (ParameterList& list, const char* id, const char* name)
{
    // Range 0..4 indexes the five LFOs, whose rate multiples are 0.25, 0.5, 1, 2 and 4; the
    // default 2 picks the one running at the LFO rate itself.
    addInt (list, id, name, 0, 4, 2);
}

// Signed depth from -1 to 1 in steps of 0.001, linear, starting at 0; addModDepthParameter below
// uses the same range.
void addLfoDepthParameter (ParameterList& list, const char* id, const char* name)
{
    addFloat (list, id, name, -1.0f, 1.0f, 0.001f, 1.0f, 0.0f);
}

void addModDepthParameter (ParameterList& list, const char* id, const char* name)
{
    addFloat (list, id, name, -1.0f, 1.0f, 0.001f, 1.0f, 0.0f);
}
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    ParameterList list;

    addUnit (list, "ratio", "Ratio", 0.5f);
    addUnit (list, "feedback", "Feedback", 0.0f);
    addUnit (list, "chaos", "Chaos", 0.0f);
    addUnit (list, "tame", "Tame", 0.5f);
    addUnit (list, "tone", "Tone", 1.0f);
    addUnit (list, "detune", "Detune", 0.0f);
    // Times use a skew of 0.4, giving the short end more travel. Example: attack spans 0.001 to 2
    // with default 0.01.
    addFloat (list, "attack", "Attack", 0.001f, 2.0f, 0.001f, 0.4f, 0.01f);
    addFloat (list, "release", "Release", 0.01f, 5.0f, 0.001f, 0.4f, 0.3f);
    addFloat (list, "lfoRate", "LFO Rate", 0.01f, 20.0f, 0.01f, 0.4f, 1.0f);
    // Shape 0..4 spans the five LfoShape values, sine through sample-and-hold, starting at sine.
    addInt (list, "lfoShape", "LFO Shape", 0, 4, 0);
    // The LFO depths of the first four targets are declared here under lfoTo IDs; the other
    // targets get theirs as _lfoDepth parameters further down, with the same -1..1 range.
    addFloat (list, "lfoToRatio", "LFO>Ratio", -1.0f, 1.0f, 0.001f, 1.0f, 0.0f);
    addFloat (list, "lfoToFeedback", "LFO>FB", -1.0f, 1.0f, 0.001f, 1.0f, 0.0f);
    addFloat (list, "lfoToChaos", "LFO>Chaos", -1.0f, 1.0f, 0.001f, 1.0f, 0.0f);
    addFloat (list, "lfoToTone", "LFO>Tone", -1.0f, 1.0f, 0.001f, 1.0f, 0.0f);
    addFloat (list, "modAttack", "Mod Attack", 0.001f, 5.0f, 0.001f, 0.4f, 0.5f);
    addFloat (list, "modDecay", "Mod Decay", 0.01f, 5.0f, 0.001f, 0.4f, 0.5f);
    addUnit (list, "modSustain", "Mod Sustain", 0.0f);
    addFloat (list, "modRelease", "Mod Release", 0.01f, 5.0f, 0.001f, 0.4f, 0.5f);
    // Ratio and feedback take their Mod depths from these; chaos, tone, tame and detune get theirs
    // as _modDepth parameters below.
    addFloat (list, "modToRatio", "Mod>Ratio", -1.0f, 1.0f, 0.001f, 1.0f, 0.0f);
    addFloat (list, "modToFeedback", "Mod>FB", -1.0f, 1.0f, 0.001f, 1.0f, 0.0f);
    addUnit (list, "distAmount", "Dist Amount", 0.0f);
    addUnit (list, "distMix", "Dist Mix", 0.5f);
    addFloat (list, "chorusRate", "Chorus Rate", 0.1f, 5.0f, 0.01f, 1.0f, 0.8f);
    addUnit (list, "chorusDepth", "Chorus Depth", 0.0f);
    addUnit (list, "chorusMix", "Chorus Mix", 0.5f);
    addFloat (list, "delayTime", "Delay Time", 0.01f, 1.0f, 0.001f, 0.4f, 0.3f);
    addFloat (list, "delayFeedback", "Delay FB", 0.0f, 0.95f, 0.001f, 1.0f, 0.3f);
    addUnit (list, "delayMix", "Delay Mix", 0.0f);
    addUnit (list, "reverbSize", "Reverb Size", 0.5f);
    addUnit (list, "reverbDamping", "Reverb Damp", 0.5f);
    addUnit (list, "reverbMix", "Reverb Mix", 0.0f);
    // Master alone carries version hint 2 in its ID; it runs from -24 to 6 in steps of 0.1,
    // starting at 0.
    addFloat (list, "master", "Master", -24.0f, 6.0f, 0.1f, 0.7757f, 0.0f, 2);
    addBool (list, "distBypass", "Dist Bypass", false);
    addBool (list, "chorusBypass", "Chorus Bypass", false);
    addBool (list, "delayBypass", "Delay Bypass", true);
    addBool (list, "reverbBypass", "Reverb Bypass", false);
    // Read back through std::lround into a whole octave shift of -2 to 2.
    addInt (list, "octaveTranspose", "Octave", -2, 2, 0);
    addBool (list, "monoMode", "Mono Mode", false);
    addInt (list, "distType", "Dist Type", 0, 4, 0);
    addBool (list, "lfoSync", "LFO Sync", false);
    addBool (list, "delaySync", "Delay Sync", false);

    // One LFO selector for each modulated target, each starting on the LFO at the base rate.
    addLfoMultParameter (list, "ratio_lfoMult", "Ratio LFO Mult");
    addLfoMultParameter (list, "feedback_lfoMult", "FB LFO Mult");
    addLfoMultParameter (list, "chaos_lfoMult", "Chaos LFO Mult");
    addLfoMultParameter (list, "tone_lfoMult", "Tone LFO Mult");
    addLfoMultParameter (list, "tame_lfoMult", "Tame LFO Mult");
    addLfoMultParameter (list, "detune_lfoMult", "Detune LFO Mult");
    addLfoMultParameter (list, "distAmount_lfoMult", "Dist Amt LFO Mult");
    addLfoMultParameter (list, "chorusDepth_lfoMult", "Chorus Dpt LFO Mult");
    addLfoMultParameter (list, "chorusMix_lfoMult", "Chorus Mix LFO Mult");
    addLfoMultParameter (list, "delayTime_lfoMult", "Delay Time LFO Mult");
    addLfoMultParameter (list, "delayFb_lfoMult", "Delay FB LFO Mult");
    addLfoMultParameter (list, "delayMix_lfoMult", "Delay Mix LFO Mult");
    addLfoMultParameter (list, "reverbMix_lfoMult", "Reverb Mix LFO Mult");
    addLfoMultParameter (list, "reverbSize_lfoMult", "Reverb Size LFO Mult");
    addLfoMultParameter (list, "reverbDamp_lfoMult", "Reverb Damp LFO Mult");
    addLfoMultParameter (list, "distMix_lfoMult", "Dist Mix LFO Mult");
    addLfoMultParameter (list, "master_lfoMult", "Master LFO Mult");

    addLfoDepthParameter (list, "tame_lfoDepth", "Tame LFO Depth");
    addLfoDepthParameter (list, "detune_lfoDepth", "Detune LFO Depth");
    addLfoDepthParameter (list, "distAmount_lfoDepth", "Dist Amt LFO Depth");
    addLfoDepthParameter (list, "chorusDepth_lfoDepth", "Chorus Dpt LFO Depth");
    addLfoDepthParameter (list, "chorusMix_lfoDepth", "Chorus Mix LFO Depth");
    addLfoDepthParameter (list, "delayTime_lfoDepth", "Delay Time LFO Depth");
    addLfoDepthParameter (list, "delayFb_lfoDepth", "Delay FB LFO Depth");
    addLfoDepthParameter (list, "delayMix_lfoDepth", "Delay Mix LFO Depth");
    addLfoDepthParameter (list, "reverbMix_lfoDepth", "Reverb Mix LFO Depth");
    addLfoDepthParameter (list, "reverbSize_lfoDepth", "Reverb Size LFO Depth");
    addLfoDepthParameter (list, "reverbDamp_lfoDepth", "Reverb Damp LFO Depth");
    addLfoDepthParameter (list, "distMix_lfoDepth", "Dist Mix LFO Depth");
    addLfoDepthParameter (list, "master_lfoDepth", "Master LFO Depth");

    addModDepthParameter (list, "chaos_modDepth", "Chaos Mod Depth");
    addModDepthParameter (list, "tone_modDepth", "Tone Mod Depth");
    addModDepthParameter (list, "tame_modDepth", "Tame Mod Depth");
    addModDepthParameter (list, "detune_modDepth", "Detune Mod Depth");

    // Waveforms 0..3 span the Waveform values sine, triangle, saw and square; bandLimitedWave
    // plays any other value as a sine.
    addInt (list, "osc1Waveform", "Osc1 Waveform", 0, 3, 0);
    addInt (list, "osc2Waveform", "Osc2 Waveform", 0, 3, 0);
    addUnit (list, "oscMix", "Osc Mix", 0.5f);
    // Legato is read alongside monoMode: only with both on does a new key retune the sounding
    // voice instead of starting one.
    addBool (list, "legato", "Legato", false);

    // Each unique_ptr in the list goes to the layout in list order.
    return { list.begin(), list.end() };
}
