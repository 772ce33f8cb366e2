// The line between list rows: at the window's scales, in the outline colour, with its ends on whole pixels, it
// draws the pixels of the stroked line it stands for, on any background and at any height of the page.

#include "ui/look/SeparatorLine.h"
#include "ui/look/ZevraColours.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
constexpr int kWidth = 760, kHeight = 940;

juce::Image noise()
{
    juce::Random random (26);
    juce::Image image (juce::Image::ARGB, kWidth, kHeight, false);

    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            image.setPixelAt (x, y, juce::Colour ((juce::uint32) random.nextInt() | 0xff000000u));

    return image;
}

// The background again within the band, then a line drawn there by the given function.
template <typename Draw>
void drawOver (juce::Image& image, const juce::Image& background, juce::Rectangle<int> band, float scale, Draw&& draw)
{
    juce::Graphics g (image);
    g.reduceClipRegion (band);
    g.drawImageAt (background, 0, 0);
    g.addTransform (juce::AffineTransform::scale (scale));
    g.setColour (kOutline);
    draw (g);
}
} // namespace

TEST (SeparatorLine, DrawsThePixelsOfTheStrokedLineAtTheWindowsScales)
{
    const auto background = noise();
    juce::Image separator (juce::Image::ARGB, kWidth, kHeight, true), stroked (juce::Image::ARGB, kWidth, kHeight, true);

    // Ends at multiples of 20 units lie on whole pixels at every scale; the heights span each scale's pattern of
    // pixel fractions, at the top of the page and at its bottom.
    struct Span
    {
        float left, right;
    };
    const Span spans[] { { 80.0f, 580.0f }, { 20.0f, 160.0f }, { 300.0f, 600.0f } };
    std::vector<int> heights;
    for (int y = 0; y < 20; ++y)
        heights.insert (heights.end(), { y, 730 + y });

    for (const auto scale : { 0.8f, 1.0f, 1.25f })
        for (const auto& span : spans)
            for (const auto y : heights)
            {
                const auto centre = (float) y;
                const auto band = juce::Rectangle<int> (0, (int) std::floor (centre * scale) - 3, kWidth, 7).getIntersection ({ kWidth, kHeight });

                drawOver (separator, background, band, scale, [&] (juce::Graphics& g) { drawSeparatorLine (g, span.left, span.right, centre, 0.5f); });
                drawOver (stroked, background, band, scale, [&] (juce::Graphics& g) { g.drawLine (span.left, centre, span.right, centre, 0.5f); });

                int differing = 0, drawn = 0;
                for (int py = band.getY(); py < band.getBottom(); ++py)
                    for (int px = 0; px < kWidth; ++px)
                    {
                        differing += separator.getPixelAt (px, py) == stroked.getPixelAt (px, py) ? 0 : 1;
                        drawn += separator.getPixelAt (px, py) == background.getPixelAt (px, py) ? 0 : 1;
                    }

                EXPECT_GT (drawn, 0) << "scale " << scale << ", y " << y;
                EXPECT_EQ (differing, 0) << "scale " << scale << ", from " << span.left << " to " << span.right << ", y " << y;
            }
}
