// A knob on a page gives exactly the pixels of its plain drawing, whatever it shows, at every window scale, drawn
// whole or only in part as a window repaints it: keeping its painting to what it draws changes no pixel.

#include "support/ComponentImages.h"
#include "support/LiteralKnob.h"
#include "ui/look/PanelFills.h"
#include "ui/editor/ZevraAudioProcessorEditor.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace zevratest;

namespace
{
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
juce::Image render (juce::Component& page, float scale, const juce::RectangleList<int>& clip)
{
    juce::Image image (juce::Image::ARGB, juce::roundToInt (300.0f * scale), juce::roundToInt (200.0f * scale), true);
    juce::Graphics g (image);

    if (! clip.isEmpty())
        g.reduceClipRegion (clip);

    g.addTransform (juce::AffineTransform::scale (scale));
    page.paintEntireComponent (g, true);
    return image;
}
} // namespace

TEST (KnobPaint, GivesThePixelsOfItsPlainDrawingInEveryStateScaleAndClip)
{
    struct State
    {
        const char* name;
        std::function<void (ZevraKnob&)> setUp;
    };

    const State states[] {
        { "idle", [] (ZevraKnob& k) { k.value = 0.37f; } },
        { "at zero", [] (ZevraKnob& k) { k.value = 0.0f; } },
        { "full, ring above", [] (ZevraKnob& k) { k.value = 1.0f; k.modAmount = 0.2f; } },
        { "ring below", [] (ZevraKnob& k) { k.value = 0.6f; k.modAmount = -0.35f; } },
        { "ring too small to show", [] (ZevraKnob& k) { k.value = 0.6f; k.modAmount = 0.0005f; } },
        { "hovered", [] (ZevraKnob& k) { k.value = 0.5f; k.hovered = true; k.modAmount = 0.1f; } },
        { "dragged, read-out", [] (ZevraKnob& k) { k.value = 0.8f; k.dragging = true; k.showValue = true; } },
        { "synced", [] (ZevraKnob& k) { k.value = 0.3f; k.name = "Sync"; k.synced = true; } },
        { "help bubble wider than the knob", [] (ZevraKnob& k) { k.value = 0.4f; k.showHelp = true; k.hovered = true; } },
        { "help bubble of a short text", [] (ZevraKnob& k) { k.helpText = "Mix"; k.showHelp = true; k.hovered = true; } },
        { "help mode, not hovered", [] (ZevraKnob& k) { k.value = 0.4f; k.showHelp = true; } },
        { "dimmed", [] (ZevraKnob& k) { k.value = 0.7f; k.modAmount = 0.2f; setKnobActive (k, false); } },
        { "dimmed and hovered with help", [] (ZevraKnob& k) { k.showHelp = true; k.hovered = true; setKnobActive (k, false); } },
        { "text entry open", [] (ZevraKnob& k) { k.value = 0.25f; k.showTextEntry(); } },
    };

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
                    const auto a = render (drawn, scale, clip);
                    const auto b = render (plain, scale, clip);
                    EXPECT_EQ (countDifferingPixels (a, b), 0) << state.name << (size == KnobSize::large ? ", large" : ", small")
                                                          << " at scale " << scale << (clip.isEmpty() ? ", whole" : ", repainted area");
                }
            }
        }
    }
}
