/*
 * Binds every engine parameter to its tree entry by ID once, caching the raw atomic and the
 * parameter object. CachedParameter also keeps the range ends and default in plain units, so a
 * read on the audio thread can be bounded without touching the tree. Members are built in their
 * header declaration order, not the order of the initialiser list below. Each binding is
 * independent, so that order has no effect.
 */
#include "engine/EngineParameters.h"

CachedParameter::CachedParameter (juce::AudioProcessorValueTreeState& apvts, const char* parameterId)
    : raw (apvts.getRawParameterValue (parameterId)),
      parameter (apvts.getParameter (parameterId))
{
    // Each ID must name a parameter in the tree. The assertion checks this only in debug builds,
    // and the lines below use the parameter pointer directly.
    jassert (raw != nullptr && parameter != nullptr);
    const auto& range = parameter->getNormalisableRange();
    // The range ends are in plain units, as the raw atomic holds, so load compares like with like.
    start = range.start;
    end = range.end;
    // The default is stored normalised; converting it gives the plain value that load returns for
    // a NaN.
    defaultValue = parameter->convertFrom0to1 (parameter->getDefaultValue());
}

// Every string must match an ID registered in the tree's layout. The per-target modulation IDs
// join the target name and a suffix with an underscore, such as ratio_lfoMult.
EngineParameters::EngineParameters (juce::AudioProcessorValueTreeState& apvts)
    : ratio (apvts, "ratio"), feedback (apvts, "feedback"), chaos (apvts, "chaos"), tame (apvts, "tame"),
      tone (apvts, "tone"), detune (apvts, "detune"), attack (apvts, "attack"), release (apvts, "release"),
      lfoRate (apvts, "lfoRate"), lfoShape (apvts, "lfoShape"),
      lfoToRatio (apvts, "lfoToRatio"), lfoToFeedback (apvts, "lfoToFeedback"), lfoToChaos (apvts, "lfoToChaos"),
      lfoToTone (apvts, "lfoToTone"),
      modAttack (apvts, "modAttack"), modDecay (apvts, "modDecay"), modSustain (apvts, "modSustain"),
      modRelease (apvts, "modRelease"), modToRatio (apvts, "modToRatio"), modToFeedback (apvts, "modToFeedback"),
      distAmount (apvts, "distAmount"), distMix (apvts, "distMix"), chorusRate (apvts, "chorusRate"),
      chorusDepth (apvts, "chorusDepth"), chorusMix (apvts, "chorusMix"),
      delayTime (apvts, "delayTime"), delayFeedback (apvts, "delayFeedback"), delayMix (apvts, "delayMix"),
      reverbSize (apvts, "reverbSize"), reverbDamping (apvts, "reverbDamping"), reverbMix (apvts, "reverbMix"),
      master (apvts, "master"),
      distBypass (apvts, "distBypass"), chorusBypass (apvts, "chorusBypass"), delayBypass (apvts, "delayBypass"),
      reverbBypass (apvts, "reverbBypass"),
      octaveTranspose (apvts, "octaveTranspose"), monoMode (apvts, "monoMode"), distType (apvts, "distType"),
      lfoSync (apvts, "lfoSync"), delaySync (apvts, "delaySync"),
      ratioLfoMult (apvts, "ratio_lfoMult"), feedbackLfoMult (apvts, "feedback_lfoMult"),
      chaosLfoMult (apvts, "chaos_lfoMult"), toneLfoMult (apvts, "tone_lfoMult"), tameLfoMult (apvts, "tame_lfoMult"),
      detuneLfoMult (apvts, "detune_lfoMult"),
      distAmountLfoMult (apvts, "distAmount_lfoMult"), chorusDepthLfoMult (apvts, "chorusDepth_lfoMult"),
      chorusMixLfoMult (apvts, "chorusMix_lfoMult"), delayTimeLfoMult (apvts, "delayTime_lfoMult"),
      delayFbLfoMult (apvts, "delayFb_lfoMult"), delayMixLfoMult (apvts, "delayMix_lfoMult"),
      reverbMixLfoMult (apvts, "reverbMix_lfoMult"), reverbSizeLfoMult (apvts, "reverbSize_lfoMult"),
      reverbDampLfoMult (apvts, "reverbDamp_lfoMult"), distMixLfoMult (apvts, "distMix_lfoMult"),
      masterLfoMult (apvts, "master_lfoMult"),
      tameLfoDepth (apvts, "tame_lfoDepth"), detuneLfoDepth (apvts, "detune_lfoDepth"),
      distAmountLfoDepth (apvts, "distAmount_lfoDepth"), chorusDepthLfoDepth (apvts, "chorusDepth_lfoDepth"),
      chorusMixLfoDepth (apvts, "chorusMix_lfoDepth"), delayTimeLfoDepth (apvts, "delayTime_lfoDepth"),
      delayFbLfoDepth (apvts, "delayFb_lfoDepth"), delayMixLfoDepth (apvts, "delayMix_lfoDepth"),
      reverbMixLfoDepth (apvts, "reverbMix_lfoDepth"), reverbSizeLfoDepth (apvts, "reverbSize_lfoDepth"),
      reverbDampLfoDepth (apvts, "reverbDamp_lfoDepth"), distMixLfoDepth (apvts, "distMix_lfoDepth"),
      masterLfoDepth (apvts, "master_lfoDepth"),
      chaosModDepth (apvts, "chaos_modDepth"), toneModDepth (apvts, "tone_modDepth"),
      tameModDepth (apvts, "tame_modDepth"), detuneModDepth (apvts, "detune_modDepth"),
      osc1Waveform (apvts, "osc1Waveform"), osc2Waveform (apvts, "osc2Waveform"), oscMix (apvts, "oscMix"),
      legato (apvts, "legato")
{
}
