// The per-block driver: voices at four times the host rate with sample-accurate MIDI, then the
// global filters, the block-rate modulated effects chain, clip, master gain and display data.

#include "engine/ZevraAudioProcessor.h"

#include "engine/Distortion.h"
#include "engine/Oscillators.h"
#include "engine/TempoSync.h"

#include <cmath>

namespace
{
// Rate multipliers of the LFOs, indexed by a target's multiplier choice; with an LFO rate of 2 Hz,
// entry 4 runs at 8 Hz and entry 0 at 0.5 Hz.
constexpr float kLfoMultipliers[kNumLfos] { 0.25f, 0.5f, 1.0f, 2.0f, 4.0f };

// A choice parameter as an integer; the value is already finite and inside its range.
int choiceIndex (const CachedParameter& parameter) noexcept { return (int) parameter.load(); }

// A NaN compares false both ways and comes back unchanged.
float clampFloat (float value, float low, float high) noexcept
{
    return value < low ? low : (value > high ? high : value);
}

// Runs an effect on the left and right channel, or in mono on two copies of the one sample,
// keeping the right result (so mono equals the right channel of the stereo chain fed that sample).
template <typename Effect>
void runEffect (float* left, float* right, int numSamples, Effect&& effect) noexcept
{
    // Stereo path: each sample pair goes through the effect in place, so an effect's state sees
    // left and right in turn.
    if (right != nullptr)
    {
        for (int i = 0; i < numSamples; ++i)
            effect (left[i], right[i]);
        return;
    }

    // Mono path: the left result is dropped, but the effect still gets a call for both channels
    // and updates any state it keeps for them.
    for (int i = 0; i < numSamples; ++i)
    {
        float l = left[i];
        float r = left[i];
        effect (l, r);
        left[i] = r;
    }
}

// Bounds each sample to ±4. It is used on the oversampled voice sum before downsampling, and on
// the host-rate output after the effects.
void clipChannel (float* samples, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
        samples[i] = clampFloat (samples[i], -4.0f, 4.0f);
}
} // namespace

// Falls back to 120 BPM when there is no play head, position or tempo, or when the tempo is
// non-finite or not positive. A valid tempo is limited to kMinHostTempo..kMaxHostTempo.
double ZevraAudioProcessor::hostTempo() const
{
    if (auto* currentPlayHead = getPlayHead())
        if (const auto position = currentPlayHead->getPosition())
            if (const auto bpm = position->getBpm())
                if (std::isfinite (*bpm) && *bpm > 0.0)
                    return juce::jlimit (kMinHostTempo, kMaxHostTempo, *bpm);

    return 120.0;
}

void ZevraAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    juce::ScopedNoDenormals noDenormals;

    const int numSamples = buffer.getNumSamples();
    // The output is synthesised only, so host input is dropped. This also leaves every channel
    // past the first two silent, and the whole buffer silent on an early return.
    buffer.clear();

    // Only channels that both the buffer and the bus have are written; a single channel selects
    // the mono path.
    const int numOutputs = juce::jmin (buffer.getNumChannels(), getTotalNumOutputChannels());

    // Without a prepared oversampler or block size there is nothing to render into, so the block
    // stays silent.
    if (oversampler == nullptr || numOutputs <= 0 || preparedBlockSize <= 0)
        return;

    float* left = buffer.getWritePointer (0);
    float* right = numOutputs > 1 ? buffer.getWritePointer (1) : nullptr;

    // A block that fits takes every event, including those stamped before 0 or at or after its
    // end.
    if (numSamples <= preparedBlockSize)
    {
        renderBlock (left, right, numSamples, midiMessages, 0, true, true);
        return;
    }

    // Longer than the oversampler was prepared for: in prepared-size pieces, MIDI rebased.
    for (int start = 0; start < numSamples; start += preparedBlockSize)
    {
        // For 1200 samples with a prepared size of 512, pieces start at 0, 512 and 1024, and the
        // last is 176 long. Only the first piece takes early events and only the last takes late
        // ones, so each event is handled once.
        const int length = juce::jmin (preparedBlockSize, numSamples - start);
        renderBlock (left + start, right != nullptr ? right + start : nullptr, length, midiMessages, start,
                     start == 0, start + length >= numSamples);
    }
}

// Renders a piece that starts midiOffset samples into the host block; event positions are rebased
// to that start.
void ZevraAudioProcessor::renderBlock (float* left, float* right, int numSamples, const juce::MidiBuffer& midi,
                                       int midiOffset, bool takesEarlyEvents, bool takesLateEvents) noexcept
{
    const auto& p = engineParameters;

    // Block-rate one-pole smoothing closes 20% of the gap per block, so a jump from 1 to 2 reads
    // 1.2, then 1.36, then 1.488. The settling time therefore depends on the block size.
    smoothedRatio += (p.ratio.load() - smoothedRatio) * 0.2f;
    smoothedFeedback += (p.feedback.load() - smoothedFeedback) * 0.2f;

    VoiceSettings settings;
    settings.ratio = smoothedRatio;
    settings.feedback = smoothedFeedback;
    settings.chaos = p.chaos.load();
    settings.tame = p.tame.load();
    settings.detune = p.detune.load();
    settings.attack = p.attack.load();
    settings.release = p.release.load();
    settings.lfoRate = p.lfoRate.load();
    settings.lfoShape = choiceIndex (p.lfoShape);
    settings.modAttack = p.modAttack.load();
    settings.modDecay = p.modDecay.load();
    settings.modSustain = p.modSustain.load();
    settings.modRelease = p.modRelease.load();
    // Tone is applied after downsampling, by the global lowpass below.
    const float tone = p.tone.load();

    ModRouting routing;
    // The three tables are indexed by modulation target, so a target's entries must sit at the
    // same position in each.
    const CachedParameter* lfoDepths[kNumModTargets] { &p.lfoToRatio, &p.lfoToFeedback, &p.lfoToChaos, &p.lfoToTone, &p.tameLfoDepth, &p.detuneLfoDepth };
    const CachedParameter* lfoMults[kNumModTargets] { &p.ratioLfoMult, &p.feedbackLfoMult, &p.chaosLfoMult, &p.toneLfoMult, &p.tameLfoMult, &p.detuneLfoMult };
    const CachedParameter* modDepths[kNumModTargets] { &p.modToRatio, &p.modToFeedback, &p.chaosModDepth, &p.toneModDepth, &p.tameModDepth, &p.detuneModDepth };

    for (int t = 0; t < kNumModTargets; ++t)
    {
        routing.lfoDepth[t] = lfoDepths[t]->load();
        routing.lfoMult[t] = choiceIndex (*lfoMults[t]);
        routing.modDepth[t] = modDepths[t]->load();
    }

    settings.osc1Waveform = choiceIndex (p.osc1Waveform);
    settings.osc2Waveform = choiceIndex (p.osc2Waveform);
    smoothedOscMix += (p.oscMix.load() - smoothedOscMix) * 0.2f;
    settings.oscMix = smoothedOscMix;

    // Bypass flags in chain order: distortion, chorus, delay, reverb.
    const bool bypassed[4] { p.distBypass.isOn(), p.chorusBypass.isOn(), p.delayBypass.isOn(), p.reverbBypass.isOn() };

    // An effect switched back on starts from cleared state, so no tail from before its bypass is
    // heard. wasBypassed keeps the previous block's flags for this edge test.
    if (wasBypassed[0] && ! bypassed[0]) distortionState.clear();
    if (wasBypassed[1] && ! bypassed[1]) chorus.clear();
    if (wasBypassed[2] && ! bypassed[2]) delay.clear();
    if (wasBypassed[3] && ! bypassed[3]) reverb.reset();

    for (int e = 0; e < 4; ++e)
        wasBypassed[e] = bypassed[e];

    const int distType = choiceIndex (p.distType);

    // The synced rate is beats per second divided by the division's beats, so 120 BPM with a
    // one-beat division gives 2 Hz. The division comes from the rate control's normalised
    // position.
    if (p.lfoSync.isOn())
        settings.lfoRate = (float) (hostTempo() / (kSyncDivisionBeats[syncDivisionIndex (p.lfoRate.normalised())] * 60.0));

    float delayTime = p.delayTime.load();

    // The synced time is seconds per beat times the division's beats, so 120 BPM and half a beat
    // give 0.25 s. It is still bounded to 0.01..1 s below.
    if (p.delaySync.isOn())
        delayTime = (float) (60.0 / hostTempo() * kSyncDivisionBeats[syncDivisionIndex (p.delayTime.normalised())]);

    // At 48 kHz and 256 host samples this gives 192 kHz and 1024 oversampled samples.
    const double oversampledRate = currentSampleRate * kOversamplingFactor;
    const int numOversampled = numSamples * kOversamplingFactor;

    float* channels[2] { left, right != nullptr ? right : left };
    juce::dsp::AudioBlock<float> hostBlock (channels, right != nullptr ? 2u : 1u, (size_t) numSamples);

    float* left4 = nullptr;
    float* right4 = nullptr;

    // An empty piece skips the oversampler. Its events are still handled below without rendering,
    // because every target is then at most 0.
    if (numSamples > 0)
    {
        // The upsampled host signal is silence, from the clear, and is wiped. The call provides
        // the oversampler's own 4x buffer, which processSamplesDown later reads.
        auto block4 = oversampler->processSamplesUp (hostBlock);
        jassert (block4.getNumChannels() >= 2 && block4.getNumSamples() == (size_t) numOversampled);
        left4 = block4.getChannelPointer (0);
        right4 = block4.getChannelPointer (1);
        juce::FloatVectorOperations::clear (left4, numOversampled);
        juce::FloatVectorOperations::clear (right4, numOversampled);
    }

    float toneModSum = 0.0f;
    int renderCount = 0;
    int renderedUpTo = 0;

    // Renders from renderedUpTo to end in oversampled samples, adds to the tone modulation sum and
    // its count, then moves the render point.
    auto renderStretch = [&] (int end)
    {
        // Every active voice from the same LFO start; the LFOs are left as the last voice leaves them.
        renderActiveVoices (left4 + renderedUpTo, right4 + renderedUpTo, end - renderedUpTo, oversampledRate,
                            settings, routing, toneModSum, renderCount);
        renderedUpTo = end;
    };

    // Events arrive in time order. Rendering up to each event before handling it puts a note
    // change at the oversampled index of its host sample.
    for (const auto event : midi)
    {
        const int position = event.samplePosition - midiOffset;
        const bool inside = position >= 0 && position < numSamples;
        const bool early = position < 0 && takesEarlyEvents;
        const bool late = position >= numSamples && takesLateEvents;

        if (! (inside || early || late))
            continue;

        // A late event lands at the piece's end. An early one gets a negative target and is
        // handled before anything renders. Position 10 gives target 40.
        const int target = late ? numOversampled : position * kOversamplingFactor;

        if (target > renderedUpTo)
            renderStretch (target);

        handleMidiMessage (event.data, event.numBytes);
    }

    // Renders what follows the last event, or the whole piece if no event applied.
    if (renderedUpTo < numOversampled)
        renderStretch (numOversampled);

    if (numSamples > 0)
    {
        // The voice sum is bounded at the oversampled rate, ahead of the downsampling filter.
        // processSamplesDown writes the host-rate result back into left and right.
        clipChannel (left4, numOversampled);
        clipChannel (right4, numOversampled);
        oversampler->processSamplesDown (hostBlock);
    }

    float* outputs[2] { left, right };
    const int numChannels = right != nullptr ? 2 : 1;

    // The DC blocker state persists across blocks and pieces, so a split block is filtered as one
    // run.
    for (int c = 0; c < numChannels; ++c)
    {
        auto& state = dcBlocker.channel[c];
        float* samples = outputs[c];

        for (int i = 0; i < numSamples; ++i)
        {
            const double x = samples[i];
            const double y = dcBlocker.coeff * state.y1 + (x - state.x1);
            state.x1 = x;
            state.y1 = y;
            samples[i] = (float) y;
        }
    }

    // The tone modulation is averaged over this piece's renders: a sum of 0.3 over 3 renders adds
    // 0.1, so a tone of 0.5 reads 0.6. With no renders, the knob alone applies.
    const float toneValue = clampFloat ((renderCount > 0 ? toneModSum / (float) renderCount : 0.0f) + tone, 0.0f, 1.0f);
    // Exponential cutoff map: 0 gives 200 Hz, 0.5 about 1897 Hz, and 1 gives 18 kHz.
    const double toneCutoff = 200.0 * std::pow (90.0, (double) toneValue);
    // One-pole lowpass coefficient at the host rate; 200 Hz at 48 kHz gives about 0.0258.
    const double toneCoefficient = 1.0 - std::exp (-kTwoPi * toneCutoff / currentSampleRate);

    for (int c = 0; c < numChannels; ++c)
    {
        double s = toneFilterState[c];
        float* samples = outputs[c];

        for (int i = 0; i < numSamples; ++i)
        {
            s += ((double) samples[i] - s) * toneCoefficient;
            samples[i] = (float) s;
        }

        toneFilterState[c] = s;
    }

    bool anyActive = false;
    float modLevelSum = 0.0f;
    int numActive = 0;

    for (const auto& voice : voices)
    {
        if (voice.active)
        {
            anyActive = true;
            modLevelSum += (float) voice.modLevel;
            ++numActive;
        }
    }

    // With voices playing, rendering advances the LFOs. With none playing, they are stepped here
    // over the same oversampled count, so they keep running in silence.
    if (! anyActive)
    {
        // This is the step per oversampled sample; over a block the phase moves
        // 2π·rate·numSamples/sampleRate.
        const double baseIncrement = kTwoPi * (double) settings.lfoRate / (4.0 * currentSampleRate);

        for (int k = 0; k < kNumLfos; ++k)
        {
            const double increment = baseIncrement * kLfoMultipliers[k];
            double phase = lfo.phase[k];

            for (int i = 0; i < numOversampled; ++i)
            {
                phase += increment;
                // A loop rather than a single test handles an increment larger than a full cycle.
                while (phase >= kTwoPi)
                    phase -= kTwoPi;
            }

            lfo.phase[k] = phase;
        }
    }

    // The effects and master gain read each LFO once, at its phase after this block, so their
    // modulation is stepped at block rate.
    float lfoValues[kNumLfos];

    for (int k = 0; k < kNumLfos; ++k)
    {
        lfoValues[k] = (float) lfoShapeValue (lfo.phase[k], settings.lfoShape);
        lfoDisplayValues[k].store (lfoValues[k], std::memory_order_relaxed);
    }

    modEnvDisplayLevel.store (numActive > 0 ? modLevelSum / (float) numActive : 0.0f, std::memory_order_relaxed);

    // Depth times the LFO chosen by the multiplier, added to the base and clamped; depth 0.5, LFO
    // 1 and base 0.3 give 0.8.
    auto modulated = [&lfoValues] (const CachedParameter& depth, const CachedParameter& mult, float base, float low, float high)
    {
        return clampFloat (depth.load() * lfoValues[choiceIndex (mult)] + base, low, high);
    };

    const float distAmount = modulated (p.distAmountLfoDepth, p.distAmountLfoMult, p.distAmount.load(), 0.0f, 1.0f);
    const float distMix = modulated (p.distMixLfoDepth, p.distMixLfoMult, p.distMix.load(), 0.0f, 1.0f);
    const float chorusDepth = modulated (p.chorusDepthLfoDepth, p.chorusDepthLfoMult, p.chorusDepth.load(), 0.0f, 1.0f);
    const float chorusMix = modulated (p.chorusMixLfoDepth, p.chorusMixLfoMult, p.chorusMix.load(), 0.0f, 1.0f);
    // Same form scaled by 0.1, so full depth shifts the time by 0.1 s per unit of LFO value before
    // the 0.01..1 s bound.
    const float delaySeconds = clampFloat (p.delayTimeLfoDepth.load() * lfoValues[choiceIndex (p.delayTimeLfoMult)] * 0.1f + delayTime, 0.01f, 1.0f);
    const float delayFeedback = modulated (p.delayFbLfoDepth, p.delayFbLfoMult, p.delayFeedback.load(), 0.0f, 0.95f);
    const float delayMix = modulated (p.delayMixLfoDepth, p.delayMixLfoMult, p.delayMix.load(), 0.0f, 1.0f);
    const float reverbMix = modulated (p.reverbMixLfoDepth, p.reverbMixLfoMult, p.reverbMix.load(), 0.0f, 1.0f);
    const float reverbSize = modulated (p.reverbSizeLfoDepth, p.reverbSizeLfoMult, p.reverbSize.load(), 0.0f, 1.0f);
    const float reverbDamping = modulated (p.reverbDampLfoDepth, p.reverbDampLfoMult, p.reverbDamping.load(), 0.0f, 1.0f);
    // Master dB to linear; −6 dB gives about 0.501.
    const float baseGain = std::pow (10.0f, p.master.load() / 20.0f);
    // The LFO adds depth × value × 6 dB on top; depth 1 at value 1 gives about 1.995 times the
    // gain.
    const float gain = baseGain * std::pow (10.0f, p.masterLfoDepth.load() * lfoValues[choiceIndex (p.masterLfoMult)] * 6.0f / 20.0f);

    // The order is fixed. An effect whose amount, depth or mix is at or below 0.001 is skipped,
    // and its state is untouched for that block.
    if (! bypassed[0] && distAmount > 0.001f)
        runEffect (left, right, numSamples, [&] (float& l, float& r) { applyDistortion (distortionState, l, r, distType, distAmount, distMix); });

    if (! bypassed[1] && chorusDepth > 0.001f)
    {
        const float chorusRate = p.chorusRate.load();
        runEffect (left, right, numSamples, [&] (float& l, float& r) { chorus.processSample (l, r, chorusRate, chorusDepth, chorusMix, currentSampleRate); });
    }

    if (! bypassed[2] && delayMix > 0.001f)
        runEffect (left, right, numSamples, [&] (float& l, float& r) { delay.processSample (l, r, delaySeconds, delayFeedback, delayMix, currentSampleRate); });

    if (! bypassed[3] && reverbMix > 0.001f)
    {
        reverb.setParameters (reverbSize, reverbDamping);
        // Equal-power crossfade: mix 0.5 gives 0.707 on both, and mix 1 drops the dry signal. The
        // clamp to 0..1 keeps 1 − mix non-negative for the root.
        const float wet = std::sqrt (reverbMix);
        const float dry = std::sqrt (1.0f - reverbMix);

        runEffect (left, right, numSamples, [&] (float& l, float& r)
        {
            // The reverb returns only wet signal, so copies are processed and the dry input is
            // kept.
            float wetLeft = l;
            float wetRight = r;
            reverb.processSample (wetLeft, wetRight);
            l = l * dry + wet * wetLeft;
            r = r * dry + wet * wetRight;
        });
    }

    // Post-effect bound of ±4, applied before master gain, so the output can reach 4 times the
    // gain.
    for (int c = 0; c < numChannels; ++c)
        clipChannel (outputs[c], numSamples);

    if (std::abs (gain - 1.0f) > 0.001f)
        for (int c = 0; c < numChannels; ++c)
            juce::FloatVectorOperations::multiply (outputs[c], gain, numSamples);

    // The display ring holds the last kScopeSize left-channel samples. The write index is
    // published once, after the block's samples are stored.
    int writeIndex = scopeWriteIndex.load (std::memory_order_relaxed);

    for (int i = 0; i < numSamples; ++i)
    {
        scopeBuffer[writeIndex].store (left[i], std::memory_order_relaxed);
        writeIndex = (writeIndex + 1) % kScopeSize;
    }

    scopeWriteIndex.store (writeIndex, std::memory_order_relaxed);
}
