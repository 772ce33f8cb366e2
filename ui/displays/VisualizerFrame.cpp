/*
 * Precomputes one visualizer frame from the eight values, the level and the phase, so drawing only
 * reads fields and calls the per-ring and per-spoke helpers. makeVisualizerFrame fills geometry, a
 * ranking of the values, a weighted colour mix, and spoke, ring, glow and scope settings. The ring
 * colour helpers blend each ring from a ranked knob accent toward that mix, then scale its alpha
 * by the ring's position and fade. The ring helpers are written for i in 0..ringCount - 1 and the
 * spoke helpers for j in 0..spokeCount - 1.
 */
#include "ui/displays/VisualizerFrame.h"

#include "ui/look/ZevraColours.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace
{
// Indices into values, in the order the header lists them.
constexpr int kFeedback = 1, kChaos = 2, kDetune = 5, kAttack = 6, kRelease = 7;

juce::uint8 truncatedChannel (float value)
{
    // Clamps to 0..255, then the int cast truncates, so 254.9 becomes 254.
    return (juce::uint8) (int) juce::jlimit (0.0f, 255.0f, value);
}
} // namespace

VisualizerFrame makeVisualizerFrame (const float (&values)[VisualizerFrame::kNumValues], float level, double phase,
                                     float width, float height)
{
    VisualizerFrame f;
    // The remaining fields are still filled even when nothing is to be drawn.
    f.drawsNothing = width < 1.0f || height < 1.0f;

    f.cx = width * 0.5f;
    f.cy = height * 0.5f;
    // Example: a 400 x 300 area gives reach 90.
    f.reach = std::min (width, height) * 0.3f;
    // Values 0..1 map to 2.5..7 lobes per turn.
    f.lobes = values[0] * 4.5f + 2.5f;
    f.e = values[kFeedback] * 35.0f;
    f.m = values[kChaos] * 20.0f;
    f.detuneStep = values[kDetune] * 1.2f;
    f.p = (float) phase;

    // ringsF spans 8..14. For example, release 0.55 gives 11.3, so ringCount is 12 and lastFade is
    // 0.3, drawing the twelfth ring at 30%.
    f.ringsF = values[kRelease] * 6.0f + 8.0f;
    f.ringCount = (int) std::ceil (f.ringsF);
    f.lastFade = f.ringsF - std::floor (f.ringsF);

    // Largest first, equal values keeping their order: an insertion sort, stable and free of allocation.
    std::iota (std::begin (f.order), std::end (f.order), 0);
    for (int i = 1; i < VisualizerFrame::kNumValues; ++i)
        for (int j = i; j > 0 && values[f.order[j - 1]] < values[f.order[j]]; --j)
            std::swap (f.order[j - 1], f.order[j]);

    float total = 0.001f, sumR = 0.0f, sumG = 0.0f, sumB = 0.0f;
    for (int i = 0; i < VisualizerFrame::kNumValues; ++i)
    {
        // A weight of 5 at value 0 and 105 at value 1, so even a knob at zero tints the mix a
        // little.
        const float weight = values[i] * 100.0f + 5.0f;
        total += weight;
        sumR += (float) kKnobAccents[i].getRed() * weight;
        sumG += (float) kKnobAccents[i].getGreen() * weight;
        sumB += (float) kKnobAccents[i].getBlue() * weight;
    }
    // Red is boosted by 15% and capped at 255. Green and blue are scaled below 1, so they cannot
    // exceed 255.
    f.mixR = std::min (sumR / total * 1.15f, 255.0f);
    f.mixG = sumG / total * 0.85f;
    f.mixB = sumB / total * 0.95f;

    const auto mixColour = [&f] (float alpha)
    {
        return juce::Colour (truncatedChannel (f.mixR), truncatedChannel (f.mixG), truncatedChannel (f.mixB), alpha);
    };

    // 32 spokes at feedback 0 up to 48 at feedback 1.
    f.spokeCount = 32 + juce::roundToInt (values[kFeedback] * 16.0f);
    f.spokeLength = (values[kFeedback] * 0.5f + 0.8f) * f.reach;
    f.spokeColour = mixColour (values[kFeedback] * 0.06f + 0.04f);

    // The glow saturates once level reaches 1/3.
    f.glow = juce::jlimit (0.0f, 1.0f, level * 3.0f);
    // Splits reach into ringsF + 1 steps. ringRadius adds 8 and multiplies by pulse, which is at
    // most 1.08.
    f.spacing = f.reach / (f.ringsF + 1.0f);
    f.pulse = f.glow * 0.08f + 1.0f;

    // The accents of the two largest values, blended 60/40 below.
    const auto c0 = kKnobAccents[f.order[0]];
    const auto c1 = kKnobAccents[f.order[1]];
    const float gr = std::min ((c0.getFloatRed() * 0.6f + c1.getFloatRed() * 0.4f) * 1.2f, 1.0f);
    const float gg = (c0.getFloatGreen() * 0.6f + c1.getFloatGreen() * 0.4f) * 0.9f;
    const float gb = c0.getFloatBlue() * 0.6f + c1.getFloatBlue() * 0.4f;
    // Attack 0..1 gives 0.35..0.85, raised by up to 25% when the glow is full.
    f.glowAlpha = (f.glow * 0.25f + 1.0f) * (values[kAttack] * 0.5f + 0.35f);
    f.glowRadius = (f.glow * 0.35f + 1.0f) * (values[kRelease] * 28.0f + 18.0f);
    f.glowCentre = juce::Colour::fromFloatRGBA (std::min (gr + 0.25f, 1.0f), std::min (gg + 0.2f, 1.0f),
                                                std::min (gb + 0.2f, 1.0f), f.glowAlpha);
    f.glowMiddle = juce::Colour::fromFloatRGBA (gr, gg, gb, f.glowAlpha * 0.6f);
    f.glowEdge = juce::Colour::fromFloatRGBA (gr, gg, gb, 0.0f);
    f.coreCentre = atAlpha (juce::Colour (0xfffff0e1), f.glowAlpha * 0.8f);
    f.coreEdge = atAlpha (juce::Colour (0xfffff0e1), 0.0f);

    // The output scope is drawn only for a level of at least 0.001.
    f.drawsScope = level >= 0.001f;
    f.scopeColour = mixColour (juce::jlimit (0.0f, 1.0f, level * 0.1f + 0.15f));
    return f;
}

float VisualizerFrame::ringRadius (int i) const { return ((float) i * spacing + 8.0f) * pulse; }
float VisualizerFrame::ringPhase (int i) const { return (float) i * 0.4f + p + (float) i * detuneStep; }
// The scale grows with radius and stops at 1 from radius 35 outward.
float VisualizerFrame::ringScale (int i) const { return std::min (ringRadius (i) / 35.0f, 1.0f); }
float VisualizerFrame::ringRotation (int i) { return (float) i * 0.73f; }

juce::Colour VisualizerFrame::ringColour (int i) const
{
    // Rings past the eighth reuse the accent of the smallest value.
    const auto c = kKnobAccents[order[std::min (i, kNumValues - 1)]];
    // t reaches 1 at half the ring count. With ringCount 12, rings 6 and above take the pure mix
    // colour.
    const float t = std::min ((float) i / ((float) ringCount * 0.5f), 1.0f);

    return juce::Colour (truncatedChannel ((float) c.getRed() * (1.0f - t) + t * mixR),
                         truncatedChannel ((float) c.getGreen() * (1.0f - t) + t * mixG),
                         truncatedChannel ((float) c.getBlue() * (1.0f - t) + t * mixB));
}

float VisualizerFrame::ringFade (int i) const { return i == ringCount - 1 ? lastFade : 1.0f; }

namespace
{
// The max keeps the divisor at least 1. The result runs from 0 at the innermost ring to 1 at the
// outermost.
float ringPosition (int i, int ringCount) { return (float) i / (float) std::max (ringCount - 1, 1); }
} // namespace

juce::Colour VisualizerFrame::ringFillColour (int i) const
{
    // Alpha runs from 0.06 at the innermost ring to 0.14 at the outermost, times the fade.
    return atAlpha (ringColour (i).withMultipliedBrightness (0.3f), (ringPosition (i, ringCount) * 0.08f + 0.06f) * ringFade (i));
}

juce::Colour VisualizerFrame::ringWideStrokeColour (int i) const
{
    return atAlpha (ringColour (i), (ringPosition (i, ringCount) * 0.06f + 0.04f) * ringFade (i));
}

juce::Colour VisualizerFrame::ringThinStrokeColour (int i) const
{
    return atAlpha (ringColour (i), (ringPosition (i, ringCount) * 0.3f + 0.18f) * ringFade (i));
}

float VisualizerFrame::spokeAngle (int j) const
{
    // Spokes are evenly spaced, and the whole star turns at a fifth of the phase rate.
    return (float) j / (float) spokeCount * juce::MathConstants<float>::twoPi + p * 0.2f;
}

float VisualizerFrame::spokeLengthAt (float angle) const
{
    // Each spoke's length swings between 0.2 and 1.0 of spokeLength, with lobes / 2 bumps per
    // turn.
    return (std::sin (angle * lobes * 0.5f + p * 0.7f) * 0.4f + 0.6f) * spokeLength;
}

float VisualizerFrame::blobRadius (float theta, float r0, float q, float s) const
{
    const float f = theta * lobes;
    // At e = 0 the three waves have amplitudes 7, 10 and 5. Feedback widens the first two.
    float d = std::sin (1.5f * f - 1.3f * q) * (e * 0.25f + 7.0f) + std::sin (f + q) * (e * 0.45f + 10.0f)
            + std::cos (0.7f * f + 0.7f * q) * 5.0f;

    // These terms apply only above a threshold: feedback above 3/35 for the first, and chaos above
    // 0.05 for the second.
    if (e > 3.0f)
        d += std::sin (2.0f * theta + 0.15f * d) * e * 0.3f;

    if (m > 1.0f)
        d += std::sin (11.3f * theta + 3.1f * q) * m * 0.15f + std::cos (7.7f * theta - 2.3f * q) * m * 0.1f;

    // s scales the whole wobble, and r0 is the radius it wobbles around.
    return d * s + r0;
}
