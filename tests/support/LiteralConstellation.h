#pragma once

// The page's constellation drawn the plain way: every segment straight onto the context, with no clip of its
// own. The page's own drawing must give the same pixels in any clip.

#include "ui/look/ZevraColours.h"

#include <cmath>

namespace zevratest
{
inline void paintConstellationLiterally (juce::Graphics& g, const float (&values)[8], float t)
{
    struct Anchor { float x, y; bool left; };
    const Anchor anchors[8] { { 179.5f, 109.9f, true }, { 104.7f, 180.6f, true }, { 104.7f, 283.4f, true }, { 179.5f, 354.1f, true },
                              { 480.5f, 109.9f, false }, { 555.3f, 180.6f, false }, { 555.3f, 283.4f, false }, { 480.5f, 354.1f, false } };

    for (int i = 0; i < 8; ++i)
    {
        const auto& p = anchors[i];
        const auto a = ((std::sin (0.79f * (float) i + t) * 0.5f + 0.5f) * 0.3f + 0.7f) * (values[i] * 0.14f + 0.03f);

        if (a < 0.01f)
            continue;

        const auto qx = (p.x + 330.0f) * 0.5f + (p.left ? 30.0f : -30.0f);
        const auto qy = (p.y + 247.0f) * 0.5f + (p.y < 247.0f ? 20.0f : -20.0f);
        juce::Point<float> previous (p.x, p.y);

        for (int j = 1; j <= 20; ++j)
        {
            const auto l = (float) j / 20.0f, m = 1.0f - l;
            const juce::Point<float> point (m * m * p.x + 2.0f * m * l * qx + l * l * 330.0f, m * m * p.y + 2.0f * m * l * qy + l * l * 247.0f);
            g.setColour (atAlpha (kKnobAccents[i], (1.0f - l * l) * a));
            g.drawLine ({ previous, point }, 1.0f);
            previous = point;
        }
    }
}
} // namespace zevratest
