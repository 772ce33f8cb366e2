#pragma once

// Checks that a knob on a page gives exactly the pixels of its plain drawing (LiteralKnob) in each of a list of
// states, at every window scale, drawn whole or only in part as a window repaints it.

#include "support/ComponentImages.h"
#include "support/LiteralKnob.h"
#include "ui/look/PanelFills.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace zevratest
{
struct KnobPaintState
{
    const char* name;
    std::function<void (ZevraKnob&)> setUp;
};

// A backdrop that varies everywhere, so every blend shows, with the knob where a window scale puts its edges
// between pixels.
template <typename KnobType>
struct KnobPage : juce::Component
{
    KnobType knob;

    explicit KnobPage (KnobSize size) : knob ("Feedback", size)
    {
        setBounds (0, 0, 300, 200);
        knob.setBounds (77, 53, size == KnobSize::large ? 62 : 48, size == KnobSize::large ? 74 : 58);
        knob.accent = juce::Colour (0xffe8a07c);
        knob.formatCode = "pct";
        knob.helpText = "Cross-feedback amount";
        addAndMakeVisible (knob);
    }

    void paint (juce::Graphics& g) override
    {
        fillDarkPanelBackground (g, getLocalBounds().toFloat());
        g.setGradientFill (juce::ColourGradient (juce::Colour (0x40ffffff), 0.0f, 0.0f, juce::Colour (0x00ffffff), 300.0f, 200.0f, false));
        g.fillAll();
    }
};

// The page at a scale, in a clip of window pixels (none: the whole page).
inline juce::Image renderKnobPage (juce::Component& page, float scale, const juce::RectangleList<int>& clip)
{
    juce::Image image (juce::Image::ARGB, juce::roundToInt (300.0f * scale), juce::roundToInt (200.0f * scale), true);
    juce::Graphics g (image);

    if (! clip.isEmpty())
        g.reduceClipRegion (clip);

    g.addTransform (juce::AffineTransform::scale (scale));
    page.paintEntireComponent (g, true);
    return image;
}

inline void expectKnobGivesThePixelsOfItsPlainDrawing (const std::vector<KnobPaintState>& states)
{
    // Whole, and as a window repaints: the knob's own area and a strip that cuts through it.
    const auto repaintedArea = [] (float scale)
    {
        juce::RectangleList<int> area ((juce::Rectangle<float> (70.0f, 45.0f, 80.0f, 90.0f) * scale).getSmallestIntegerContainer());
        area.add ((juce::Rectangle<float> (0.0f, 90.0f, 300.0f, 7.0f) * scale).getSmallestIntegerContainer());
        return area;
    };

    for (const auto size : { KnobSize::large, KnobSize::small })
    {
        for (const auto& state : states)
        {
            KnobPage<ZevraKnob> drawn (size);
            KnobPage<LiteralKnob> plain (size);
            state.setUp (drawn.knob);
            state.setUp (plain.knob);

            for (const float scale : { 0.8f, 1.0f, 1.25f })
            {
                for (const auto& clip : { juce::RectangleList<int>(), repaintedArea (scale) })
                {
                    const auto a = renderKnobPage (drawn, scale, clip);
                    const auto b = renderKnobPage (plain, scale, clip);
                    EXPECT_EQ (countDifferingPixels (a, b), 0) << state.name << (size == KnobSize::large ? ", large" : ", small")
                                                          << " at scale " << scale << (clip.isEmpty() ? ", whole" : ", repainted area");
                }
            }
        }
    }
}
} // namespace zevratest
