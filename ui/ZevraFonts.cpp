/*
 * Builds each typeface once from font data compiled into the program and hands out fonts of it at
 * a requested height. Each getter keeps its typeface in a function-local static, which is created
 * on the first call and shared by every later one. The font functions only set the height and, for
 * two of them, extra letter spacing.
 */
#include "ui/ZevraFonts.h"

#include <ZevraFontData.h>

namespace
{
juce::Typeface::Ptr embedded (const char* data, int size)
{
    return juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
}

juce::Font fontFor (juce::Typeface::Ptr typeface, float height)
{
    return juce::Font (typeface).withHeight (height);
}
} // namespace

juce::Typeface::Ptr getBoldTypeface()
{
    static const auto typeface = embedded (ZevraFontData::LiberationSansBold_ttf, ZevraFontData::LiberationSansBold_ttfSize);
    return typeface;
}

juce::Typeface::Ptr getMonoTypeface()
{
    static const auto typeface = embedded (ZevraFontData::JetBrainsMonoRegular_ttf, ZevraFontData::JetBrainsMonoRegular_ttfSize);
    return typeface;
}

juce::Typeface::Ptr getMonoBoldTypeface()
{
    static const auto typeface = embedded (ZevraFontData::JetBrainsMonoBold_ttf, ZevraFontData::JetBrainsMonoBold_ttfSize);
    return typeface;
}

juce::Typeface::Ptr getTitleTypeface()
{
    static const auto typeface = embedded (ZevraFontData::LeagueSpartanRegular_otf, ZevraFontData::LeagueSpartanRegular_otfSize);
    return typeface;
}

juce::Typeface::Ptr getBrandTypeface()
{
    static const auto typeface = embedded (ZevraFontData::FerriteCoreDXRegular_otf, ZevraFontData::FerriteCoreDXRegular_otfSize);
    return typeface;
}

juce::Typeface::Ptr getSansTypeface()
{
    static const auto typeface = embedded (ZevraFontData::DejaVuSans_ttf, ZevraFontData::DejaVuSans_ttfSize);
    return typeface;
}

juce::Font getBoldFont (float height)
{
    // The kerning factor is a fraction of the height, so 3 / height adds a fixed 3 units between
    // letters: at height 12 the factor is 0.25.
    return fontFor (getBoldTypeface(), height).withExtraKerningFactor (3.0f / height);
}

juce::Font getMonoFont (float height)
{
    return fontFor (getMonoTypeface(), height);
}

juce::Font getMonoBoldFont (float height)
{
    return fontFor (getMonoBoldTypeface(), height);
}

juce::Font getTitleFont (float height)
{
    // Likewise this adds a fixed 10 units of extra spacing at any height.
    return fontFor (getTitleTypeface(), height).withExtraKerningFactor (10.0f / height);
}

juce::Font getBrandFont (float height)
{
    return fontFor (getBrandTypeface(), height);
}

juce::Font getSansFont (float height)
{
    return fontFor (getSansTypeface(), height);
}
