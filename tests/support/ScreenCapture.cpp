/*
 * Reads back the pixels of a rectangle of the X server's root window into an opaque image. Each
 * call opens its own display connection and closes it on every path, and an empty area or an
 * unreachable display gives an empty image.
 */
#include "support/ScreenCapture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace zevratest
{
juce::Image captureScreenArea (juce::Rectangle<int> area)
{
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr || area.isEmpty())
    {
        if (display != nullptr)
            XCloseDisplay (display);
        return {};
    }

    juce::Image image;
    auto* pixels = XGetImage (display, DefaultRootWindow (display), area.getX(), area.getY(), (unsigned int) area.getWidth(),
                              (unsigned int) area.getHeight(), AllPlanes, ZPixmap);

    if (pixels != nullptr)
    {
        image = juce::Image (juce::Image::RGB, area.getWidth(), area.getHeight(), false);

        // Each pixel value gets its top byte set, so the colour is fully opaque.
        for (int y = 0; y < area.getHeight(); ++y)
            for (int x = 0; x < area.getWidth(); ++x)
                image.setPixelAt (x, y, juce::Colour ((juce::uint32) XGetPixel (pixels, x, y) | 0xff000000u));

        XDestroyImage (pixels);
    }

    XCloseDisplay (display);
    return image;
}
} // namespace zevratest
