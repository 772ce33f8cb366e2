// The centre visualizer: the numbers of a frame (spokes, their alpha, rings and their fade, colours and glow),
// one tick on a known output (the copy's order, the level follower's rise and fall, the phase), no work while
// the window is hidden, and a frame drawn the same as the literal drawing of every spoke, ring and glow.

#include "support/ComponentImages.h"
#include "support/MessagePump.h"
#include "support/LiteralVisualizerFrame.h"
#include "support/PresetPlayer.h"
#include "ui/displays/RadialVisualizer.h"
#include "ui/look/ZevraColours.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zevratest;

namespace
{
enum { ratio, feedback, chaos, tone, tame, detune, attack, release };

struct Values
{
    float v[VisualizerFrame::kNumValues] {};

    Values& with (int index, float value) { v[index] = value; return *this; }
    VisualizerFrame frame (float level = 0.0f, double phase = 0.0) const { return makeVisualizerFrame (v, level, phase, 612.0f, 350.0f); }
};

void setNormalised (ZevraAudioProcessor& processor, const char* id, float value)
{
    processor.apvts.getParameter (id)->setValueNotifyingHost (value);
}

// Writes a known output into the processor's display ring: sample k of the ring holds f(k).
template <typename Function>
void fillScope (ZevraAudioProcessor& processor, int writeIndex, Function&& f)
{
    for (int k = 0; k < kScopeSize; ++k)
        processor.scopeBuffer[k].store (f (k), std::memory_order_relaxed);
    processor.scopeWriteIndex.store (writeIndex, std::memory_order_relaxed);
}
} // namespace

TEST (RadialVisualizer, SpokeCountAndAlphaFollowFeedbackWithHalvesRoundedToEven)
{
    struct Case { float feedback; int spokes; int alphaByte; };
    const Case cases[] {
        { 0.0f, 32, 10 },           // alpha 0.04
        { 1.0f / 32.0f, 32, 11 },   // 32.5 spokes round to 32
        { 3.0f / 32.0f, 34, 12 },   // 33.5 round to 34
        { 0.5f, 40, 18 },           // alpha 0.07
        { 1.0f, 48, 25 },           // alpha 0.1, which in single precision lies just below 25.5 / 255
    };

    for (const auto& c : cases)
    {
        const auto frame = Values().with (feedback, c.feedback).frame();
        EXPECT_EQ (frame.spokeCount, c.spokes) << c.feedback;
        EXPECT_EQ ((int) frame.spokeColour.getAlpha(), c.alphaByte) << c.feedback;
        EXPECT_NEAR (frame.spokeLength, (c.feedback * 0.5f + 0.8f) * 105.0f, 1.0e-3f);
    }
}

TEST (RadialVisualizer, RingCountAndTheLastRingsFadeFollowRelease)
{
    struct Case { float release; int computed; float lastFade; int visible; };
    const Case cases[] {
        { 0.0f, 8, 0.0f, 7 },     // a whole ringsF leaves its last ring fully transparent
        { 0.25f, 10, 0.5f, 10 },
        { 0.5f, 11, 0.0f, 10 },
        { 0.51f, 12, 0.06f, 12 }, // just above a whole value one more ring appears, faint
        { 1.0f, 14, 0.0f, 13 },
    };

    for (const auto& c : cases)
    {
        const auto frame = Values().with (release, c.release).frame();
        EXPECT_EQ (frame.ringCount, c.computed) << c.release;
        EXPECT_NEAR (frame.lastFade, c.lastFade, 1.0e-4f) << c.release;

        int visible = 0;
        for (int i = 0; i < frame.ringCount; ++i)
            visible += frame.ringThinStrokeColour (i).getAlpha() > 0 ? 1 : 0;
        EXPECT_EQ (visible, c.visible) << c.release;

        EXPECT_EQ (frame.ringFillColour (frame.ringCount - 1).getAlpha(),
                   juce::Colour::fromFloatRGBA (0, 0, 0, 0.14f * c.lastFade).getAlpha()) << c.release;
        EXPECT_NEAR (frame.spacing, 105.0f / (c.release * 6.0f + 9.0f), 1.0e-4f);
    }
}

TEST (RadialVisualizer, RingColoursRunFromTheLargestValuesAccentToTheMixedColour)
{
    // Equal values keep the parameter order; the largest value's accent colours ring 0 and the glow.
    const auto flat = Values().frame();
    for (int i = 0; i < VisualizerFrame::kNumValues; ++i)
        EXPECT_EQ (flat.order[i], i);
    EXPECT_EQ (flat.ringColour (0), kKnobAccents[0]);

    const auto frame = Values().with (detune, 0.9f).with (chaos, 0.9f).with (release, 0.2f).frame();
    EXPECT_EQ (frame.order[0], chaos);
    EXPECT_EQ (frame.order[1], detune);
    EXPECT_EQ (frame.order[2], release);
    EXPECT_EQ (frame.order[3], ratio);
    EXPECT_EQ (frame.ringColour (0), kKnobAccents[chaos]);

    // From the middle ring on every ring has the mixed colour, channels truncated.
    const auto mixed = juce::Colour ((juce::uint8) (int) frame.mixR, (juce::uint8) (int) frame.mixG, (juce::uint8) (int) frame.mixB);
    EXPECT_EQ (frame.ringColour (frame.ringCount / 2), mixed);
    EXPECT_EQ (frame.ringColour (frame.ringCount - 1), mixed);

    // The mixed colour by hand: weights value x 100 + 5.
    float total = 0.001f, red = 0.0f;
    for (int i = 0; i < 8; ++i)
    {
        const float weight = Values().with (detune, 0.9f).with (chaos, 0.9f).with (release, 0.2f).v[i] * 100.0f + 5.0f;
        total += weight;
        red += (float) kKnobAccents[i].getRed() * weight;
    }
    EXPECT_NEAR (frame.mixR, juce::jmin (red / total * 1.15f, 255.0f), 1.0e-3f);

    // Fill, wide and thin strokes grow more opaque outwards.
    EXPECT_EQ (frame.ringThinStrokeColour (0).getAlpha(), juce::Colour::fromFloatRGBA (0, 0, 0, 0.18f).getAlpha());
    EXPECT_EQ (frame.ringWideStrokeColour (frame.ringCount - 2).getAlpha(),
               juce::Colour::fromFloatRGBA (0, 0, 0, (float) (frame.ringCount - 2) / (float) (frame.ringCount - 1) * 0.06f + 0.04f).getAlpha());
    EXPECT_LT (frame.ringFillColour (3).getBrightness(), frame.ringColour (3).getBrightness() * 0.31f);
}

TEST (RadialVisualizer, GlowPulseAndOutputRingFollowTheLevel)
{
    struct Case { float level; float glow; float pulse; bool scope; int scopeAlphaByte; };
    const Case cases[] {
        { 0.0f, 0.0f, 1.0f, false, 38 },
        { 0.0009f, 0.0027f, 1.000216f, false, 38 },
        { 0.001f, 0.003f, 1.00024f, true, 38 },
        { 0.2f, 0.6f, 1.048f, true, 43 },
        { 0.5f, 1.0f, 1.08f, true, 51 },
    };

    for (const auto& c : cases)
    {
        const auto frame = Values().with (attack, 1.0f).with (release, 1.0f).frame (c.level);
        EXPECT_NEAR (frame.glow, c.glow, 1.0e-5f) << c.level;
        EXPECT_NEAR (frame.pulse, c.pulse, 1.0e-5f) << c.level;
        EXPECT_EQ (frame.drawsScope, c.scope) << c.level;
        EXPECT_EQ ((int) frame.scopeColour.getAlpha(), c.scopeAlphaByte) << c.level;
        EXPECT_NEAR (frame.glowAlpha, (c.glow * 0.25f + 1.0f) * 0.85f, 1.0e-5f);
        EXPECT_NEAR (frame.glowRadius, (c.glow * 0.35f + 1.0f) * 46.0f, 1.0e-4f);
    }

    // Below one unit of width or height nothing is drawn.
    EXPECT_TRUE (makeVisualizerFrame (Values().v, 0.0f, 0.0, 0.5f, 350.0f).drawsNothing);
    EXPECT_TRUE (makeVisualizerFrame (Values().v, 0.0f, 0.0, 612.0f, 0.0f).drawsNothing);
    EXPECT_FALSE (makeVisualizerFrame (Values().v, 0.0f, 0.0, 1.0f, 1.0f).drawsNothing);
}

TEST (RadialVisualizer, BlobWobblesWithFeedbackAboveThreeThirtyFifthsAndRipplesWithChaosAboveOneTwentieth)
{
    const auto radius = [] (float feedbackValue, float chaosValue)
    {
        const auto frame = Values().with (feedback, feedbackValue).with (chaos, chaosValue).frame();
        return frame.blobRadius (1.0f, 40.0f, 0.7f, 1.0f);
    };

    // Without the extra terms the radius is continuous in e and m; with them it jumps at the thresholds.
    const float e = 3.0f / 35.0f, m = 0.05f;
    EXPECT_NEAR (radius (e - 1.0e-4f, 0.0f), radius (e, 0.0f), 0.01f);
    EXPECT_GT (std::abs (radius (e + 1.0e-4f, 0.0f) - radius (e, 0.0f)), 0.05f);
    EXPECT_NEAR (radius (0.0f, m - 1.0e-4f), radius (0.0f, m), 1.0e-5f);
    EXPECT_GT (std::abs (radius (0.0f, m + 1.0e-4f) - radius (0.0f, m)), 0.05f);
}

TEST (RadialVisualizer, OneTickCopiesTheOutputOldestFirstAndTheLevelRisesFastAndFallsSlowly)
{
    ZevraAudioProcessor processor;
    setNormalised (processor, "chaos", 0.5f);
    setNormalised (processor, "detune", 0.25f);
    RadialVisualizer visualizer (processor);
    visualizer.setBounds (0, 0, 612, 350);

    // A ramp written so that the newest sample sits just before index 100.
    fillScope (processor, 100, [] (int k) { return (float) ((k - 100 + kScopeSize) % kScopeSize) / (float) kScopeSize * 0.5f; });
    visualizer.tick();

    EXPECT_EQ (visualizer.getScope()[0], 0.0f) << "oldest first";
    EXPECT_EQ (visualizer.getScope()[511], 511.0f / 512.0f * 0.5f) << "newest last";
    EXPECT_NEAR (visualizer.getPhase(), 0.5 * 0.04 + 0.006, 1.0e-7);
    EXPECT_NEAR (visualizer.getValues()[chaos], 0.5f, 1.0e-6f);
    EXPECT_NEAR (visualizer.getValues()[detune], 0.25f, 1.0e-6f);
    EXPECT_NEAR (visualizer.getValues()[ratio], 0.5f, 1.0e-6f) << "the parameter's default";

    // A steady full-scale square: rms 0.8. The follower closes 48.7 % of the gap per tick rising, 15.4 % falling.
    fillScope (processor, 0, [] (int k) { return k % 2 == 0 ? 0.8f : -0.8f; });
    RadialVisualizer fresh (processor);
    float expected = 0.0f;

    for (int t = 0; t < 4; ++t)
    {
        fresh.tick();
        expected += (0.8f - expected) * 0.487f;
        EXPECT_NEAR (fresh.getLevel(), expected, 1.0e-5f) << "rise " << t;
    }

    fillScope (processor, 0, [] (int) { return 0.0f; });

    for (int t = 0; t < 4; ++t)
    {
        fresh.tick();
        expected *= 0.846f;
        EXPECT_NEAR (fresh.getLevel(), expected, 1.0e-5f) << "fall " << t;
    }

    EXPECT_NEAR (fresh.getPhase(), 8 * (0.5 * 0.04 + 0.006), 1.0e-6);
}

TEST (RadialVisualizer, AnimatesOnlyWhileItsWindowSaysItShows)
{
    ZevraAudioProcessor processor;
    fillScope (processor, 0, [] (int) { return 0.5f; });
    RadialVisualizer visualizer (processor);
    visualizer.setBounds (0, 0, 612, 350);

    // Not yet told: nothing moves.
    pumpMessages (5 * RadialVisualizer::kTickMilliseconds);
    EXPECT_EQ (visualizer.getPhase(), 0.0);
    EXPECT_EQ (visualizer.getLevel(), 0.0f);

    // Told, it animates by the window's word alone (headless, nothing here is on a screen).
    visualizer.setWindowShowing (true);
    pumpMessages (5 * RadialVisualizer::kTickMilliseconds);
    EXPECT_GT (visualizer.getPhase(), 0.0);
    EXPECT_GT (visualizer.getLevel(), 0.0f);

    visualizer.setWindowShowing (false);
    const auto phase = visualizer.getPhase();
    pumpMessages (5 * RadialVisualizer::kTickMilliseconds);
    EXPECT_EQ (visualizer.getPhase(), phase);
}

namespace
{
// The frame at a window scale over an opaque page colour, drawn by the visualizer or literally.
juce::Image frameImage (RadialVisualizer& visualizer, float scale, bool literally)
{
    juce::Image image (juce::Image::ARGB, juce::roundToInt (612.0f * scale), juce::roundToInt (350.0f * scale), true);
    juce::Graphics g (image);
    g.fillAll (kPanel);
    g.addTransform (juce::AffineTransform::scale (scale));

    if (literally)
        paintVisualizerFrameLiterally (g, visualizer, (float) visualizer.getWidth(), (float) visualizer.getHeight());
    else
        visualizer.paint (g);

    return image;
}
} // namespace

TEST (RadialVisualizer, DrawsEveryFramePixelForPixelAsTheLiteralDrawing)
{
    struct Case { const char* preset; float valuesOverride; int ticks; };
    const Case cases[] {
        { "Init", -1.0f, 1 },                      // at rest: no output ring
        { "Textures - Turbulence", -1.0f, 40 },     // busy, every extra wobble term
        { "Pads - Glass Pad", -1.0f, 25 },
        { "Textures - Turbulence", 1.0f, 30 },      // every value at its largest: 48 spokes, 14 rings
        { "Init", 0.0f, 3 },                        // every value at its smallest
    };

    for (const auto& c : cases)
    {
        ZevraAudioProcessor processor;
        PresetPlayer player (processor);
        ASSERT_TRUE (player.load (c.preset)) << c.preset;

        if (c.valuesOverride >= 0.0f)
            for (auto* id : RadialVisualizer::kParameterIDs)
                setNormalised (processor, id, c.valuesOverride);

        player.hold ({ 48, 55, 60, 67 });
        RadialVisualizer visualizer (processor);
        visualizer.setBounds (24, 77, 612, 350);

        for (int t = 0; t < c.ticks; ++t)
        {
            player.advance (RadialVisualizer::kTickMilliseconds / 1000.0);
            visualizer.tick();
        }

        for (const float scale : { 0.8f, 1.0f, 1.25f })
        {
            const auto drawn = frameImage (visualizer, scale, false);
            const auto literal = frameImage (visualizer, scale, true);
            EXPECT_EQ (countDifferingPixels (drawn, literal), 0) << c.preset << " at scale " << scale;

            // And the frame is not empty: rings and glow cover the middle.
            EXPECT_GT (countPixelsUnlike (drawn, drawn.getBounds(), kPanel, 2), 2000) << c.preset;
        }
    }
}

TEST (RadialVisualizer, ABusyPresetShowsTheOutputRingOutsideTheRingsAndSilenceDoesNot)
{
    ZevraAudioProcessor processor;
    PresetPlayer player (processor);
    ASSERT_TRUE (player.load ("Textures - Turbulence"));
    player.hold ({ 48, 55, 60, 67 });
    RadialVisualizer visualizer (processor);
    visualizer.setBounds (0, 0, 612, 350);

    const auto outerRingInk = [&visualizer]
    {
        // The output ring runs at 117 +- 18 units from the centre, beyond every ring's reach at rest.
        const auto image = frameImage (visualizer, 1.0f, false);
        int ink = 0;
        for (int k = 0; k < 64; ++k)
        {
            const float a = (float) k / 64.0f * juce::MathConstants<float>::twoPi;
            for (float r = 100.0f; r < 136.0f; r += 1.0f)
                ink += isNear (pixelAt (image, 306.0f + std::cos (a) * r, 175.0f + std::sin (a) * r), kPanel, 3) ? 0 : 1;
        }
        return ink;
    };

    visualizer.tick();
    const auto silent = outerRingInk();

    for (int t = 0; t < 30; ++t)
    {
        player.advance (RadialVisualizer::kTickMilliseconds / 1000.0);
        visualizer.tick();
    }

    EXPECT_GT (visualizer.getLevel(), 0.01f);
    EXPECT_GT (outerRingInk(), silent + 40);
}
