/*
 * Animates the centre display. Each tick reads eight parameters, advances the phase and copies the
 * processor's scope samples. It then smooths their RMS into level and repaints. paint turns these
 * into a VisualizerFrame and draws its spokes, ring blobs, glow, core and, when asked, the scope
 * ring. Every fill is clipped to its shape first, and the reused paths and cached angle tables
 * save rebuilding them each frame.
 */
#include "ui/displays/RadialVisualizer.h"

#include "ui/controls/TimerWhileShowing.h"

#include "engine/ZevraAudioProcessor.h"

#include <cmath>

namespace
{
// The software renderer sizes a shape's edge table to the whole clip, not to the shape: clipping to the
// shape's own bounds first draws exactly the same pixels with less work.
void fillWithin (juce::Graphics& g, const juce::Path& path)
{
    const juce::Graphics::ScopedSaveState state (g);

    // The 2 px margin leaves room for antialiased edge pixels; an empty clip means nothing would
    // show, so the fill is skipped.
    if (g.reduceClipRegion (path.getBounds().getSmallestIntegerContainer().expanded (2)))
        g.fillPath (path);
}

// As Graphics::strokePath, into a reused outline.
void strokeWithin (juce::Graphics& g, const juce::Path& path, float thickness, juce::Path& outline)
{
    juce::PathStrokeType (thickness).createStrokedPath (outline, path, {}, g.getInternalContext().getPhysicalPixelScaleFactor());
    fillWithin (g, outline);
}

// The outline the framework's stroker makes of one straight segment with butt ends, built directly: the same
// points in the same order, so the same pixels, without the stroker's general machinery for every spoke.
void segmentOutline (juce::Path& outline, float x1, float y1, float x2, float y2, float thickness)
{
    float dx = x2 - x1, dy = y2 - y1;
    const float length = std::sqrt (dx * dx + dy * dy);
    outline.clear();

    if (length == 0.0f)
        return; // nothing to draw, as the stroker would draw nothing

    // dx and dy become the direction scaled to half the thickness, so (-dy, dx) is the offset to
    // each edge. A 10 px horizontal spoke of thickness 0.5 gets dx 0.25 and dy 0: a band 0.5 px
    // tall.
    const float offset = 0.5f * thickness / length;
    dx *= offset;
    dy *= offset;

    outline.setUsingNonZeroWinding (true);
    outline.startNewSubPath (x1 - dy, y1 + dx);
    outline.lineTo (x1 + dy, y1 - dx);
    outline.lineTo (x2 + dy, y2 - dx);
    outline.lineTo (x2 - dy, y2 + dx);
    outline.lineTo (x1 - dy, y1 + dx);
    outline.closeSubPath();
}

bool isInvisible (juce::Colour colour) { return colour.getAlpha() == 0; }
} // namespace

const char* const RadialVisualizer::kParameterIDs[VisualizerFrame::kNumValues] {
    "ratio", "feedback", "chaos", "tone", "tame", "detune", "attack", "release"
};

void RadialVisualizer::Angles::add (float angle)
{
    theta.push_back (angle);
    cosine.push_back (std::cos (angle));
    sine.push_back (std::sin (angle));
}

template <typename RadiusFunction>
void RadialVisualizer::addPolarLoop (juce::Path& path, const VisualizerFrame& frame, const Angles& angles, RadiusFunction&& radiusAt)
{
    const auto numPoints = (int) angles.theta.size();
    // Each point takes three of the path's slots and the close takes one, so the loop never
    // reallocates.
    path.preallocateSpace (3 * numPoints + 1);

    for (int k = 0; k < numPoints; ++k)
    {
        const float radius = radiusAt (k);
        const float x = frame.cx + angles.cosine[(size_t) k] * radius;
        const float y = frame.cy + angles.sine[(size_t) k] * radius;

        if (k == 0)
            path.startNewSubPath (x, y);
        else
            path.lineTo (x, y);
    }

    path.closeSubPath();
}

RadialVisualizer::RadialVisualizer (ZevraAudioProcessor& processorToShow)
    : apvts (processorToShow.apvts), processor (processorToShow)
{
    // Starts at 0, which points right, and runs clockwise on screen because y grows downward.
    for (int k = 0; k < kScopeSize; ++k)
        scopeAngles.add ((float) k / (float) kScopeSize * juce::MathConstants<float>::twoPi);

    setOpaque (false);
}

RadialVisualizer::~RadialVisualizer()
{
    stopTimer();
}

void RadialVisualizer::timerCallback()
{
    tick();
}

void RadialVisualizer::setWindowShowing (bool showing)
{
    runTimerWhileShowing (*this, showing, kTickMilliseconds);
}

void RadialVisualizer::tick()
{
    for (int i = 0; i < VisualizerFrame::kNumValues; ++i)
        if (auto* parameter = apvts.getParameter (kParameterIDs[i]))
            paramValues[i] = parameter->getValue();

    // The phase speed grows with the third value: 0.006 per tick at 0 and 0.046 at 1.
    phase += (double) paramValues[2] * 0.04 + 0.006;

    const int writeIndex = processor.scopeWriteIndex.load (std::memory_order_relaxed);
    float sumOfSquares = 0.0f;

    for (int k = 0; k < kScopeSize; ++k)
    {
        // The mask wraps the buffer index only because kScopeSize is a power of two.
        scope[k] = processor.scopeBuffer[(writeIndex + k) & (kScopeSize - 1)].load (std::memory_order_relaxed);
        sumOfSquares += scope[k] * scope[k];
    }

    // 0.001953125 is 1/512, so this is the RMS of the copied samples.
    const float rms = std::sqrt (sumOfSquares * 0.001953125f);
    // The level rises by 0.487 of the gap per tick and falls by 0.154, so it rises fast and falls
    // slowly: from 0, an RMS of 0.5 lifts it to about 0.24 in one tick.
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
        segmentOutline (outline, frame.cx, frame.cy, frame.cx + std::cos (a) * length, frame.cy + std::sin (a) * length, 0.5f);
        fillWithin (g, outline);
    }

    for (int i = 0; i < frame.ringCount; ++i)
    {
        // A ring whose fade leaves it fully transparent draws no pixel.
        if (isInvisible (frame.ringFillColour (i)) && isInvisible (frame.ringWideStrokeColour (i))
            && isInvisible (frame.ringThinStrokeColour (i)))
            continue;

        buildBlobPath (shape, frame, i);
        g.setColour (frame.ringFillColour (i));
        fillWithin (g, shape);
        g.setColour (frame.ringWideStrokeColour (i));
        // Both strokes reuse outline, so each is filled before the next overwrites it.
        strokeWithin (g, shape, 4.0f, outline);
        g.setColour (frame.ringThinStrokeColour (i));
        strokeWithin (g, shape, 0.7f, outline);
    }

    const float q = frame.glowRadius;
    // A radial gradient out to glowRadius, with glowMiddle at a fifth of the way.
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

const RadialVisualizer::Angles& RadialVisualizer::ringAngles (int ring)
{
    // Tables are built lazily up to the asked ring and then kept: 180 points each, at 2° steps
    // plus that ring's rotation. A first call for ring 3 builds rings 0 to 3.
    while ((int) blobAngles.size() <= ring)
    {
        const auto rotation = VisualizerFrame::ringRotation ((int) blobAngles.size());
        Angles angles;

        for (int k = 0; k < 360; k += 2)
            angles.add ((float) k * juce::MathConstants<float>::pi / 180.0f + rotation);

        blobAngles.push_back (std::move (angles));
    }

    return blobAngles[(size_t) ring];
}

void RadialVisualizer::buildBlobPath (juce::Path& path, const VisualizerFrame& frame, int ring)
{
    const float r0 = frame.ringRadius (ring);
    const float q = frame.ringPhase (ring);
    const float s = frame.ringScale (ring);
    const auto& angles = ringAngles (ring);

    path.clear();
    addPolarLoop (path, frame, angles, [&] (int k) { return frame.blobRadius (angles.theta[(size_t) k], r0, q, s); });
}

void RadialVisualizer::drawScopeRing (juce::Graphics& g, const VisualizerFrame& frame)
{
    shape.clear();
    addPolarLoop (shape, frame, scopeAngles, [&] (int k)
    {
        // Rests 12 px beyond reach, and each clamped sample swings it up to 18 px either way.
        return frame.reach + 12.0f + juce::jlimit (-1.0f, 1.0f, scope[k]) * 18.0f;
    });

    g.setColour (frame.scopeColour);
    strokeWithin (g, shape, 1.2f, outline);
}
