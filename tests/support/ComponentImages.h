#pragma once

// Renders components to images with no display and reads their pixels, for window tests.

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

namespace zevratest
{
// The component and its children as the window would draw them, at the given scale.
inline juce::Image renderComponent (juce::Component& component, float scale = 1.0f)
{
    return component.createComponentSnapshot (component.getLocalBounds(), true, scale);
}

// The pixel under a point given in the component's own units.
inline juce::Colour pixelAt (const juce::Image& image, float x, float y, float scale = 1.0f)
{
    return image.getPixelAt ((int) std::floor (x * scale), (int) std::floor (y * scale));
}

// Whether two colours agree within a tolerance per channel (anti-aliasing and gradient rounding).
inline bool isNear (juce::Colour a, juce::Colour b, int tolerance = 2)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
        && std::abs (a.getBlue() - b.getBlue()) <= tolerance && std::abs (a.getAlpha() - b.getAlpha()) <= tolerance;
}

// A colour as the framework stores it in an image: premultiplied, then read back unpremultiplied.
inline juce::Colour asStored (juce::Colour colour)
{
    juce::Image image (juce::Image::ARGB, 1, 1, true);
    image.setPixelAt (0, 0, colour);
    return image.getPixelAt (0, 0);
}

// The number of pixels in an area (image pixels) that differ from the given colour by more than the tolerance.
inline int countPixelsUnlike (const juce::Image& image, juce::Rectangle<int> area, juce::Colour background, int tolerance = 8)
{
    int count = 0;
    const auto clipped = area.getIntersection (image.getBounds());

    for (int y = clipped.getY(); y < clipped.getBottom(); ++y)
        for (int x = clipped.getX(); x < clipped.getRight(); ++x)
            if (! isNear (image.getPixelAt (x, y), background, tolerance))
                ++count;

    return count;
}

// The number of pixels in which two images of one size differ at all.
inline int countDifferingPixels (const juce::Image& a, const juce::Image& b)
{
    int count = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            count += a.getPixelAt (x, y) != b.getPixelAt (x, y) ? 1 : 0;
    return count;
}

// Draws into a fresh transparent image of the given size through a paint function.
template <typename PaintFunction>
juce::Image paintToImage (int width, int height, PaintFunction&& paint, float scale = 1.0f)
{
    juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) width * scale), juce::roundToInt ((float) height * scale), true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    paint (g);
    return image;
}

inline bool writePng (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream stream (file);
    return stream.openedOk() && juce::PNGImageFormat().writeImageToStream (image, stream);
}
} // namespace zevratest
