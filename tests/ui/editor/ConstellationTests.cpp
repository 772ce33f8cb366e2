// The page's constellation gives exactly the pixels of its plain drawing at every window scale, drawn whole or
// only in the areas a window repaints, and its strength follows the knob values and the clock.

#include "support/ComponentImages.h"
#include "support/LiteralConstellation.h"
#include "ui/editor/ConstellationLines.h"
#include "ui/look/PanelFills.h"

#include <gtest/gtest.h>

using namespace zevratest;

namespace
{
template <typename Draw>
juce::Image drawPage (float scale, const juce::RectangleList<int>& clip, Draw&& draw)
{
    juce::Image image (juce::Image::ARGB, juce::roundToInt (660.0f * scale), juce::roundToInt (750.0f * scale), true);
    juce::Graphics g (image);
    if (! clip.isEmpty())
        g.reduceClipRegion (clip);
    g.addTransform (juce::AffineTransform::scale (scale));
    fillDarkPanelBackground (g, { 0.0f, 0.0f, 660.0f, 750.0f });
    draw (g);
    return image;
}
} // namespace

TEST (Constellation, GivesThePixelsOfItsPlainDrawingWholeAndInRepaintedAreas)
{
    struct Case { float values[8]; float t; };
    const Case cases[] {
        { { 0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f }, 0.0f },
        { { 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f }, 123.456f },
        { { 0.5f, 0.0f, 1.0f, 0.25f, 0.75f, 0.1f, 0.9f, 0.33f }, 98765.4f },
    };

    for (const auto& c : cases)
    {
        for (const float scale : { 0.8f, 1.0f, 1.25f })
        {
            // A window's repaint: the display, a knob beside it and a strip across the curves.
            juce::RectangleList<int> repainted ((juce::Rectangle<float> (24.0f, 77.0f, 612.0f, 350.0f) * scale).getSmallestIntegerContainer());
            repainted.add ((juce::Rectangle<float> (0.0f, 200.0f, 660.0f, 9.0f) * scale).getSmallestIntegerContainer());
            juce::RectangleList<int> knobOnly ((juce::Rectangle<float> (74.0f, 150.0f, 62.0f, 74.0f) * scale).getSmallestIntegerContainer());

            for (const auto& clip : { juce::RectangleList<int>(), repainted, knobOnly })
            {
                const auto drawn = drawPage (scale, clip, [&] (juce::Graphics& g) { drawConstellation (g, c.values, c.t); });
                const auto plain = drawPage (scale, clip, [&] (juce::Graphics& g) { paintConstellationLiterally (g, c.values, c.t); });
                EXPECT_EQ (countDifferingPixels (drawn, plain), 0) << "t " << c.t << " at scale " << scale << ", clip of " << clip.getNumRectangles();
            }
        }
    }
}

TEST (Constellation, GrowsWithItsKnobsValue)
{
    const float low[8] {}, high[8] { 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f };
    const auto background = drawPage (1.0f, {}, [] (juce::Graphics&) {});
    const auto faint = drawPage (1.0f, {}, [&] (juce::Graphics& g) { drawConstellation (g, low, 0.0f); });
    const auto strong = drawPage (1.0f, {}, [&] (juce::Graphics& g) { drawConstellation (g, high, 0.0f); });

    // The total brightness the curves add to the page.
    const auto lift = [&] (const juce::Image& image)
    {
        double sum = 0.0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                sum += image.getPixelAt (x, y).getBrightness() - background.getPixelAt (x, y).getBrightness();
        return sum;
    };

    EXPECT_GT (lift (faint), 0.0);
    EXPECT_GT (lift (strong), 2.0 * lift (faint));
}
