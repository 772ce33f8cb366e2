/*
 * Loads the window's typefaces once from font bytes built into the program and hands out fonts at
 * a requested height. A singleton deleted at shutdown holds the faces, and every getter asks it
 * for its instance, so the first call loads all six faces together. The font helpers add a fixed
 * letter spacing for the bold and title faces.
 */
#include "ui/look/ZevraFonts.h"

#include <ZevraFontData.h>

namespace
{
// Builds a typeface from font file bytes held in memory; the int size from the font data is cast
// to the size_t the framework takes.
juce::Typeface::Ptr embedded (const char* data, int size)
{
    return juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
}

juce::Font fontFor (juce::Typeface::Ptr typeface, float height)
{
    return juce::Font (typeface).withHeight (height);
}

// The faces are held by an object the framework deletes when it shuts down, before its leak checks run; held
// by function statics they would outlive it. Asked for again after that (a framework started anew), they are
// made anew.
class EmbeddedTypefaces : private juce::DeletedAtShutdown
{
public:
    EmbeddedTypefaces() = default;
    // Clearing the instance pointer on deletion lets getInstance make a fresh object rather than
    // return a dangling one.
    ~EmbeddedTypefaces() override { clearSingletonInstance(); }

    const juce::Typeface::Ptr bold = embedded (ZevraFontData::LiberationSansBold_ttf, ZevraFontData::LiberationSansBold_ttfSize);
    const juce::Typeface::Ptr mono = embedded (ZevraFontData::JetBrainsMonoRegular_ttf, ZevraFontData::JetBrainsMonoRegular_ttfSize);
    const juce::Typeface::Ptr monoBold = embedded (ZevraFontData::JetBrainsMonoBold_ttf, ZevraFontData::JetBrainsMonoBold_ttfSize);
    const juce::Typeface::Ptr title = embedded (ZevraFontData::LeagueSpartanRegular_otf, ZevraFontData::LeagueSpartanRegular_otfSize);
    const juce::Typeface::Ptr brand = embedded (ZevraFontData::FerriteCoreDXRegular_otf, ZevraFontData::FerriteCoreDXRegular_otfSize);
    const juce::Typeface::Ptr sans = embedded (ZevraFontData::DejaVuSans_ttf, ZevraFontData::DejaVuSans_ttfSize);

    JUCE_DECLARE_SINGLETON (EmbeddedTypefaces, false)
    JUCE_DECLARE_NON_COPYABLE (EmbeddedTypefaces)
};

JUCE_IMPLEMENT_SINGLETON (EmbeddedTypefaces)
} // namespace

juce::Typeface::Ptr getBoldTypeface() { return EmbeddedTypefaces::getInstance()->bold; }
juce::Typeface::Ptr getMonoTypeface() { return EmbeddedTypefaces::getInstance()->mono; }
juce::Typeface::Ptr getMonoBoldTypeface() { return EmbeddedTypefaces::getInstance()->monoBold; }
juce::Typeface::Ptr getTitleTypeface() { return EmbeddedTypefaces::getInstance()->title; }
juce::Typeface::Ptr getBrandTypeface() { return EmbeddedTypefaces::getInstance()->brand; }
juce::Typeface::Ptr getSansTypeface() { return EmbeddedTypefaces::getInstance()->sans; }

juce::Font getBoldFont (float height)
{
    // The extra kerning factor is a fraction of the height, so 3 / height adds a constant 3 units
    // between letters: at height 12 the factor is 0.25, which is 3 units.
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
    // The same scheme with 10 units of spacing: at height 20 the factor is 0.5.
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
