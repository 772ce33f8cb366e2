#include "ui/editor/ConstellationLines.h"

#include "ui/look/ZevraColours.h"

#include <cmath>

namespace
{
struct ConstellationAnchor
{
    float x, y;
    bool leftSide;
};

// One per large knob, in the order of the knob accents.
const ConstellationAnchor kConstellationAnchors[8] {
    { 179.5f, 109.9f, true }, { 104.7f, 180.6f, true }, { 104.7f, 283.4f, true }, { 179.5f, 354.1f, true },
    { 480.5f, 109.9f, false }, { 555.3f, 180.6f, false }, { 555.3f, 283.4f, false }, { 480.5f, 354.1f, false },
};

constexpr int kSegments = 20;
} // namespace

void drawConstellation (juce::Graphics& g, const float (&values)[8], float time)
{
    const auto centre = kDisplayCentre;

    for (int i = 0; i < 8; ++i)
    {
        const auto& anchor = kConstellationAnchors[i];
        const auto a = ((std::sin (0.79f * (float) i + time) * 0.5f + 0.5f) * 0.3f + 0.7f) * (values[i] * 0.14f + 0.03f);

        if (a < 0.01f)
            continue;

        const auto qx = (anchor.x + centre.x) * 0.5f + (anchor.leftSide ? 30.0f : -30.0f);
        const auto qy = (anchor.y + centre.y) * 0.5f + (anchor.y < centre.y ? 20.0f : -20.0f);
        const auto colour = kKnobAccents[i];

        // The renderer sizes each segment's work to the clip: kept to the curve's own box (it lies inside the
        // triangle of its end and control points), the same pixels cost far less than within the whole page.
        const juce::Graphics::ScopedSaveState state (g);
        const juce::Point<float> corners[] { { anchor.x, anchor.y }, { qx, qy }, centre };
        const auto box = juce::Rectangle<float>::findAreaContainingPoints (corners, 3);
        if (! g.reduceClipRegion (box.getSmallestIntegerContainer().expanded (2)))
            continue;

        juce::Point<float> previous (anchor.x, anchor.y);

        // A quadratic curve to the centre, fading out toward it.
        for (int j = 1; j <= kSegments; ++j)
        {
            const auto l = (float) j / (float) kSegments;
            const auto m = 1.0f - l;
            const juce::Point<float> point (m * m * anchor.x + 2.0f * m * l * qx + l * l * centre.x,
                                            m * m * anchor.y + 2.0f * m * l * qy + l * l * centre.y);
            g.setColour (atAlpha (colour, (1.0f - l * l) * a));
            g.drawLine ({ previous, point }, 1.0f);
            previous = point;
        }
    }
}
