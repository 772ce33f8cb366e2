/*
 * Paints a ZevraKnob from its public fields, straight onto the context, in a fixed layer order.
 * The layers are: an optional hover glow, the body and rim, the track, the value arc with its
 * halo, the modulation arc and dot, the value dot, one of three label styles, and an optional help
 * bubble. The order matters because each layer blends over the ones before it. LiteralKnob's paint
 * calls this, so KnobPaintCheck can compare its pixels with ZevraKnob's.
 */
#pragma once

// A knob drawn the plain way: every layer straight onto the context, with no clip of its own, as its painting
// reads step by step. The knob's own painting must give the same pixels, in any clip the window paints it in.

#include "ui/controls/KnobValueText.h"
#include "ui/look/ZevraColours.h"
#include "ui/look/ZevraFonts.h"
#include "ui/controls/ZevraKnob.h"

#include <algorithm>
#include <cmath>

namespace zevratest
{
inline void paintKnobLiterally (juce::Graphics& g, const ZevraKnob& knob)
{
    const bool large = knob.size == KnobSize::large;
    const float labelHeight = large ? 15.0f : 13.0f, r = large ? 18.0f : 11.0f, ringWidth = large ? 3.0f : 2.5f;
    const float dotRadius = large ? 1.8f : 1.55f, h = large ? 11.0f : 10.0f, modWidth = large ? 2.0f : 1.5f;

    const auto width = (float) knob.getWidth(), height = (float) knob.getHeight();
    // The dial is centred in the area above the label strip. That area's height is clamped at
    // zero, so a knob shorter than its label puts the centre on the top edge.
    const juce::Point<float> centre { width / 2.0f, std::max (height - labelHeight, 0.0f) / 2.0f };
    // Value 0 maps to 3.927 rad, value 1 to 8.639 rad (a 270° sweep), and 0.5 to 2π, straight up.
    // pointAt measures angles clockwise from twelve o'clock, as addCentredArc does, so dots land
    // on the arcs.
    const auto angleOf = [] (float v) { return v * 4.7123895f + 3.926991f; };
    const auto pointAt = [&] (float radius, float angle)
    {
        return juce::Point<float> (centre.x + radius * std::sin (angle), centre.y - radius * std::cos (angle));
    };
    const auto arc = [&] (float radius, float from, float to, float strokeWidth)
    {
        juce::Path path;
        path.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, from, to, true);
        g.strokePath (path, juce::PathStrokeType (strokeWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    };
    const auto circle = [&] (juce::Point<float> c, float radius)
    {
        g.fillEllipse (c.x - radius, c.y - radius, 2.0f * radius, 2.0f * radius);
    };
    const auto accent = [&] (juce::uint8 alpha) { return knob.accent.withAlpha (alpha); };
    // The width of the laid-out glyphs' bounding box, which sizes the synced underline and the
    // help bubble.
    const auto glyphWidth = [] (const juce::Font& font, const juce::String& text)
    {
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (font, text, 0.0f, 0.0f);
        return glyphs.getBoundingBox (0, -1, false).getWidth();
    };

    const auto a = angleOf (knob.value);
    const bool lit = knob.hovered || knob.dragging;

    if (lit)
    {
        // The glow fades from the accent at the centre to transparent at 1.5 r, and it is drawn
        // before and under the body.
        g.setGradientFill (juce::ColourGradient (accent (0x1f), centre, accent (0x00), centre.translated (0.0f, -1.5f * r), true));
        circle (centre, 1.5f * r);
    }

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff2a2535), centre, juce::Colour (0xff141020), centre.translated (r, 0.0f), true));
    circle (centre, r);
    g.setColour (lit ? accent (0x33) : juce::Colour (0x12ffffff));
    g.drawEllipse (centre.x - r, centre.y - r, 2.0f * r, 2.0f * r, lit ? 1.2f : 0.8f);

    g.setColour (juce::Colour (0x14ffffff));
    arc (r + 6.0f, 3.926991f, 8.63938f, ringWidth);

    // At values up to 0.001 only the track is drawn. Otherwise a wider, faint stroke lies under
    // the full-accent arc.
    if (knob.value > 0.001f)
    {
        g.setColour (accent (0x26));
        arc (r + 6.0f, 3.926991f, a, ringWidth + 3.0f);
        g.setColour (knob.accent);
        arc (r + 6.0f, 3.926991f, a, ringWidth);
    }

    if (std::abs (knob.modAmount) > 0.001f)
    {
        // The modulated target is clamped to [0, 1]. The arc between the two angles is drawn only
        // when they are more than 0.01 rad apart, but the target dot is always drawn.
        const auto a2 = angleOf (juce::jlimit (0.0f, 1.0f, knob.value + knob.modAmount));

        if (std::max (a, a2) - std::min (a, a2) > 0.01f)
        {
            g.setColour (accent (0x4c));
            arc (r + 10.0f, std::min (a, a2), std::max (a, a2), modWidth);
        }

        g.setColour (accent (0x80));
        circle (pointAt (r + 10.0f, a2), modWidth * 0.5f + 0.3f);
    }

    g.setColour (accent (0x26));
    circle (pointAt (r + 6.0f, a), 1.5f * dotRadius);
    g.setColour (knob.accent);
    circle (pointAt (r + 6.0f, a), dotRadius);

    const juce::Rectangle<float> label (0.0f, height - labelHeight, width, labelHeight);

    if (knob.showValue || knob.hovered)
    {
        // valueText is used only when formatCode is empty and valueText is not. Otherwise the text
        // comes from formatKnobValue.
        const auto text = knob.formatCode.isEmpty() && knob.valueText.isNotEmpty() ? knob.valueText
                                                                                   : formatKnobValue (knob.value, knob.formatCode, knob.valueRange);
        g.setFont (getMonoFont (h).withExtraKerningFactor (1.0f / h));
        g.setColour (juce::Colour (0xccdcd2be));
        g.drawText (text, label, juce::Justification::centred, true);
    }
    else if (knob.synced)
    {
        const auto font = getMonoFont (h).withExtraKerningFactor (1.0f / h);
        g.setFont (font);
        g.setColour (knob.accent);
        g.drawText (knob.name.toUpperCase(), label, juce::Justification::centred, true);
        const auto t = glyphWidth (font, knob.name.toUpperCase());
        g.setColour (accent (0x66));
        // The underline lies on the knob's bottom pixel row, centred, and is as wide as the
        // uppercased name's glyphs.
        g.fillRect (width / 2.0f - t / 2.0f, height - 1.0f, t, 1.0f);
    }
    else
    {
        g.setFont (getMonoFont (h).withExtraKerningFactor (2.0f / h));
        g.setColour (juce::Colour (0x8cc8beaa));
        g.drawText (knob.name.toUpperCase(), label, juce::Justification::centred, true);
    }

    // The help bubble sits at the top of the knob, 12 px wider than its text. Its left edge is
    // clamped at zero so a wide bubble stays within the knob's left side.
    if (knob.showHelp && knob.hovered && ! knob.showValue && knob.helpText.isNotEmpty())
    {
        const auto font = getMonoFont (9.0f);
        const auto bubbleWidth = glyphWidth (font, knob.helpText) + 12.0f;
        const juce::Rectangle<float> bubble (std::max (0.0f, width / 2.0f - bubbleWidth / 2.0f), 0.0f, bubbleWidth, 20.0f);
        g.setColour (juce::Colour (0xf228203c));
        g.fillRoundedRectangle (bubble, 4.0f);
        g.setColour (juce::Colour (0x1affffff));
        g.drawRoundedRectangle (bubble, 4.0f, 0.5f);
        g.setFont (font);
        g.setColour (juce::Colour (0xccdcd2be));
        g.drawText (knob.helpText, bubble, juce::Justification::centred, true);
    }
}

// A knob that paints itself the plain way, for side-by-side comparisons.
class LiteralKnob : public ZevraKnob
{
public:
    using ZevraKnob::ZevraKnob;
    void paint (juce::Graphics& g) override { paintKnobLiterally (g, *this); }
};
} // namespace zevratest
