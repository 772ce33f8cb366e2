/*
 * Animates a radial display of the eight parameters in kParameterIDs and of the processor's recent
 * output. A timer calls tick, which reads the parameters, advances the phase, copies the scope
 * samples, smooths their level and asks for a repaint. paint passes those values to
 * makeVisualizerFrame and draws spokes, blob rings, a glow, a core and an optional scope ring from
 * the frame. Every shape is built in the one reused shape path and is filled or stroked clipped to
 * its own bounds.
 */
#include "ui/RadialVisualizer.h"

#include "engine/ZevraAudioProcessor.h"

#include <cmath>

namespace
{
// The software renderer sizes a shape's edge table to the whole clip, not to the shape: clipping to the
// shape's own bounds first draws exactly the same pixels for a fraction of the work.
void fillWithin (juce::Graphics& g, const juce::Path& path)
{
    const juce::Graphics::ScopedSaveState state (g);

    // Expanded by two pixels so antialiased edges are kept; when the clip and the bounds do not
    // meet, nothing is filled.
    if (g.reduceClipRegion (path.getBounds().getSmallestIntegerContainer().expanded (2)))
        g.fillPath (path);
}

// As Graphics::strokePath, into a reused outline.
void strokeWithin (juce::Graphics& g, const juce::Path& path, float thickness, juce::Path& outline)
{
    // The physical pixel scale sets how finely curves are flattened, so strokes stay smooth on a
    // dense or scaled display.
    juce::PathStrokeType (thickness).createStrokedPath (outline, path, {}, g.getInternalContext().getPhysicalPixelScaleFactor());
    fillWithin (g, outline);
}
} // namespace

const char* const RadialVisualizer::kParameterIDs[VisualizerFrame::kNumValues] {
    "ratio", "feedback", "chaos", "tone", "tame", "detune", "attack", "release"
};

RadialVisualizer::RadialVisualizer (ZevraAudioProcessor& processorToShow)
    : apvts (processorToShow.apvts), processor (processorToShow)
{
    setOpaque (false);
    startTimer (kTickMilliseconds);
}

RadialVisualizer::~RadialVisualizer()
{
    stopTimer();
}

void RadialVisualizer::timerCallback()
{
    // A hidden window draws nothing, so it need not animate either.
    if (isShowing())
        tick();
}

void RadialVisualizer::tick()
{
    // A parameter that is not found leaves its last value in place.
    for (int i = 0; i < VisualizerFrame::kNumValues; ++i)
        if (auto* parameter = apvts.getParameter (kParameterIDs[i]))
            paramValues[i] = parameter->getValue();

    // Index 2 is chaos, so it speeds the turning: at chaos 0.5 the phase grows by 0.026 per tick,
    // and at zero by 0.006.
    phase += (double) paramValues[2] * 0.04 + 0.006;

    const int writeIndex = processor.scopeWriteIndex.load (std::memory_order_relaxed);
    float sumOfSquares = 0.0f;

    for (int k = 0; k < kScopeSize; ++k)
    {
        // Reads from the write index onwards and wraps with the mask, which needs kScopeSize to be
        // a power of two.
        scope[k] = processor.scopeBuffer[(writeIndex + k) & (kScopeSize - 1)].load (std::memory_order_relaxed);
        sumOfSquares += scope[k] * scope[k];
    }

    // Divides the sum of squares by 512 before taking the root.
    const float rms = std::sqrt (sumOfSquares * 0.001953125f);
    // Rises by 0.487 of the gap and falls by 0.154 of it: from 0 towards 0.5 the level reaches
    // about 0.24 in one tick, and from 0.5 towards 0 it drops to about 0.42.
    level += (rms - level) * (rms > level ? 1.0f - 0.513f : 1.0f - 0.846f);

    repaint();
}

void RadialVisualizer::paint (juce::Graphics& g)
{
    const auto frame = makeVisualizerFrame (paramValues, level, phase, (float) getWidth(), (float) getHeight());

    if (frame.drawsNothing)
        return;

    g.setColour (frame.spokeColour);
    for (int j = 0; j < frame.spokeCount; ++j)
    {
        const float a = frame.spokeAngle (j);
        const float length = frame.spokeLengthAt (a);
        shape.clear();
        shape.startNewSubPath (frame.cx, frame.cy);
        shape.lineTo (frame.cx + std::cos (a) * length, frame.cy + std::sin (a) * length);
        strokeWithin (g, shape, 0.5f, outline);
    }

    for (int i = 0; i < frame.ringCount; ++i)
    {
        shape.clear();
        buildBlobPath (shape, frame, i);
        // Each ring is filled, then given a wide and a thin stroke in its own colours.
        g.setColour (frame.ringFillColour (i));
        fillWithin (g, shape);
        g.setColour (frame.ringWideStrokeColour (i));
        strokeWithin (g, shape, 4.0f, outline);
        g.setColour (frame.ringThinStrokeColour (i));
        strokeWithin (g, shape, 0.7f, outline);
    }

    const float q = frame.glowRadius;
    // A radial gradient from the centre out to the glow radius, with a middle colour a fifth of
    // the way out.
    juce::ColourGradient glow (frame.glowCentre, frame.cx, frame.cy, frame.glowEdge, frame.cx, frame.cy - q, true);
    glow.addColour (0.2, frame.glowMiddle);
    g.setGradientFill (glow);
    shape.clear();
    shape.addEllipse (frame.cx - q, frame.cy - q, 2.0f * q, 2.0f * q);
    fillWithin (g, shape);

    g.setGradientFill (juce::ColourGradient (frame.coreCentre, frame.cx, frame.cy, frame.coreEdge, frame.cx, frame.cy - 8.0f, true));
    shape.clear();
    shape.addEllipse (frame.cx - 8.0f, frame.cy - 8.0f, 16.0f, 16.0f);
    fillWithin (g, shape);

    if (frame.drawsScope)
        drawScopeRing (g, frame);
}

void RadialVisualizer::buildBlobPath (juce::Path& path, const VisualizerFrame& frame, int ring) const
{
    const float r0 = frame.ringRadius (ring);
    const float q = frame.ringPhase (ring);
    const float s = frame.ringScale (ring);
    const float rotation = frame.ringRotation (ring);

    // Places 180 points, one every two degrees and turned by the ring's rotation, then closes the
    // outline.
    for (int k = 0; k < 360; k += 2)
    {
        const float theta = (float) k * juce::MathConstants<float>::pi / 180.0f + rotation;
        const float radius = frame.blobRadius (theta, r0, q, s);
        const float x = frame.cx + std::cos (theta) * radius;
        const float y = frame.cy + std::sin (theta) * radius;

        if (k == 0)
            path.startNewSubPath (x, y);
        else
            path.lineTo (x, y);
    }

    path.closeSubPath();
}

void RadialVisualizer::drawScopeRing (juce::Graphics& g, const VisualizerFrame& frame)
{
    // Reuses shape, which paint has finished with by the time the ring is drawn.
    auto& ring = shape;
    ring.clear();

    for (int k = 0; k < kScopeSize; ++k)
    {
        const float a = (float) k / (float) kScopeSize * juce::MathConstants<float>::twoPi;
        // Samples are clamped to ±1, so the ring swings at most 18 units either side of reach plus
        // 12: a sample of 0.5 sits at reach plus 21.
        const float radius = frame.reach + 12.0f + juce::jlimit (-1.0f, 1.0f, scope[k]) * 18.0f;
        const float x = frame.cx + std::cos (a) * radius;
        const float y = frame.cy + std::sin (a) * radius;

        if (k == 0)
            ring.startNewSubPath (x, y);
        else
            ring.lineTo (x, y);
    }

    ring.closeSubPath();
    g.setColour (frame.scopeColour);
    strokeWithin (g, ring, 1.2f, outline);
}
