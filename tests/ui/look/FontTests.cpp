// The embedded typefaces: each loads with its family, draws every glyph the window asks of it, and the
// bold monospaced cut keeps the regular cut's advance width. The faces go with the framework's shutdown and
// are made anew when it starts again.

#include "support/ComponentImages.h"
#include "support/WorkerProcesses.h"
#include "ui/look/ZevraFonts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using namespace zevratest;

namespace
{
juce::String outlineOf (const juce::Typeface::Ptr& typeface, juce::juce_wchar c)
{
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    typeface->getGlyphPositions (juce::String::charToString (c), glyphs, offsets);

    juce::Path path;
    typeface->getOutlineForGlyph (glyphs.isEmpty() ? 0 : glyphs.getFirst(), path);
    return path.toString();
}

// A character the face lacks is drawn with the face's "missing" shape, the one a private code point gets.
juce::String missingCharacters (const juce::Typeface::Ptr& typeface, const juce::String& text)
{
    const auto missingShape = outlineOf (typeface, (juce::juce_wchar) 0x10fffd);
    juce::String missing;

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
        if (const auto c = p.getAndAdvance(); c != ' ' && outlineOf (typeface, c) == missingShape)
            missing << juce::String::charToString (c);

    return missing;
}

juce::String printableAscii()
{
    juce::String text;
    for (juce::juce_wchar c = 0x21; c < 0x7f; ++c)
        text << juce::String::charToString (c);
    return text;
}
} // namespace

TEST (EmbeddedFonts, EveryTypefaceLoadsWithItsFamilyAndDrawsTheWindowsGlyphs)
{
    struct Case
    {
        const char* role;
        juce::Typeface::Ptr typeface;
        const char* family;
        juce::String glyphs;
    };

    const auto ascii = printableAscii();
    const Case cases[] {
        { "bold grotesque", getBoldTypeface(), "Liberation Sans", "LFOMDENVELPECTS" },
        { "monospaced", getMonoTypeface(), "JetBrains Mono", ascii + juce::String::fromUTF8 ("\xe2\x96\xbe") },
        { "monospaced bold", getMonoBoldTypeface(), "JetBrains Mono", ascii },
        { "geometric title", getTitleTypeface(), "League Spartan", "ZEVRAPRST" },
        { "wide display", getBrandTypeface(), "Ferrite Core DX", "TOLVARINE" },
        { "plain sans", getSansTypeface(), "DejaVu Sans", ascii },
    };

    for (const auto& c : cases)
    {
        ASSERT_NE (c.typeface, nullptr) << c.role;
        EXPECT_EQ (c.typeface->getName(), c.family) << c.role;
        EXPECT_EQ (missingCharacters (c.typeface, c.glyphs), "") << c.role;
    }

    // The check itself can fail: the title face has no such arrow.
    EXPECT_NE (missingCharacters (getTitleTypeface(), juce::String::fromUTF8 ("\xe2\x96\xbe")), "");
}

TEST (EmbeddedFonts, GettersUseTheEmbeddedFacesAndSpaceLettersByUnitsNotHeight)
{
    EXPECT_EQ (getMonoFont (11.0f).getTypefacePtr(), getMonoTypeface());
    EXPECT_EQ (getBoldFont (10.0f).getTypefacePtr(), getBoldTypeface());
    EXPECT_EQ (getTitleFont (22.0f).getTypefacePtr(), getTitleTypeface());
    EXPECT_FLOAT_EQ (getMonoFont (11.0f).getHeight(), 11.0f);

    EXPECT_FLOAT_EQ (getBoldFont (10.0f).getExtraKerningFactor(), 0.3f);
    EXPECT_FLOAT_EQ (getTitleFont (22.0f).getExtraKerningFactor(), 10.0f / 22.0f);
    EXPECT_FLOAT_EQ (getMonoFont (12.0f).getExtraKerningFactor(), 0.0f);

    // The extra space between letters stays 3 (bold) and 10 (title) units at any height.
    for (float height : { 9.0f, 10.0f, 18.0f, 22.0f })
    {
        const auto plainBold = juce::Font (getBoldTypeface()).withHeight (height);
        EXPECT_NEAR (getBoldFont (height).getStringWidthFloat ("AB") - plainBold.getStringWidthFloat ("AB"), 6.0f, 0.01f);
        const auto plainTitle = juce::Font (getTitleTypeface()).withHeight (height);
        EXPECT_NEAR (getTitleFont (height).getStringWidthFloat ("AB") - plainTitle.getStringWidthFloat ("AB"), 20.0f, 0.01f);
    }
}

TEST (EmbeddedFonts, BoldMonospacedDiffersInInkButNotInAdvance)
{
    const juce::String text ("BANK: ALL 1/16t -24.0 dB");
    EXPECT_FLOAT_EQ (getMonoBoldFont (11.0f).getStringWidthFloat (text), getMonoFont (11.0f).getStringWidthFloat (text));

    auto draw = [&] (juce::Font font)
    {
        return paintToImage (200, 20, [&] (juce::Graphics& g)
        {
            g.setColour (juce::Colours::white);
            g.setFont (font);
            g.drawText (text, 0, 0, 200, 20, juce::Justification::centredLeft, false);
        });
    };

    const auto regular = draw (getMonoFont (11.0f));
    const auto bold = draw (getMonoBoldFont (11.0f));

    int regularInk = 0, boldInk = 0, differing = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 200; ++x)
        {
            regularInk += regular.getPixelAt (x, y).getAlpha();
            boldInk += bold.getPixelAt (x, y).getAlpha();
            differing += regular.getPixelAt (x, y) != bold.getPixelAt (x, y) ? 1 : 0;
        }

    EXPECT_GT (regularInk, 0);
    EXPECT_GT (boldInk, regularInk * 1.15);
    EXPECT_GT (differing, 50);
}

TEST (EmbeddedFonts, TextDrawsWithNoSystemFontInstalled)
{
    // The test programs point the framework at an empty font folder: the framework's own default face
    // draws nothing there, while the embedded faces draw as on any machine.
    auto inkOf = [] (juce::Font font)
    {
        const auto image = paintToImage (120, 20, [&] (juce::Graphics& g)
        {
            g.setColour (juce::Colours::white);
            g.setFont (font);
            g.drawText ("Support", 0, 0, 120, 20, juce::Justification::centredLeft, false);
        });
        return countPixelsUnlike (image, image.getBounds(), juce::Colours::transparentBlack, 20);
    };

    EXPECT_GT (inkOf (getSansFont (13.0f)), 20);
    EXPECT_GT (inkOf (getMonoFont (13.0f)), 20);
    EXPECT_EQ (inkOf (juce::Font (13.0f)), 0);
}

namespace
{
// Set in the environment of the process that runs the check itself.
constexpr const char* kInOwnProcess = "ZEVRA_FONT_SHUTDOWN_CHECK";

using TypefaceGetter = juce::Typeface::Ptr (*)();
const TypefaceGetter kTypefaceGetters[] { &getBoldTypeface, &getMonoTypeface, &getMonoBoldTypeface,
                                          &getTitleTypeface, &getBrandTypeface, &getSansTypeface };

int inkOfMonoText()
{
    const auto image = paintToImage (120, 20, [] (juce::Graphics& g)
    {
        g.setColour (juce::Colours::white);
        g.setFont (getMonoFont (13.0f));
        g.drawText ("Support", 0, 0, 120, 20, juce::Justification::centredLeft, false);
    });
    return countPixelsUnlike (image, image.getBounds(), juce::Colours::transparentBlack, 20);
}

// The framework shut down and started again, as a host does that unloads the plug-in and loads it anew.
void checkTheFacesAcrossAShutdownAndARestart()
{
    std::vector<juce::Typeface::Ptr> before;
    for (auto* get : kTypefaceGetters)
        before.push_back (get());

    // Drawn once, so that the framework's own caches hold the faces too.
    ASSERT_GT (inkOfMonoText(), 20);

    juce::shutdownJuce_GUI();

    for (const auto& face : before)
        EXPECT_EQ (face->getReferenceCount(), 1) << face->getName() << ": held past the shutdown by more than this test";

    juce::initialiseJuce_GUI();

    for (size_t i = 0; i < before.size(); ++i)
    {
        const auto again = kTypefaceGetters[i]();
        ASSERT_NE (again, nullptr);
        EXPECT_NE (again, before[i]) << "made anew";
        EXPECT_EQ (again->getName(), before[i]->getName());
        EXPECT_EQ (kTypefaceGetters[i](), again) << "and kept";
    }

    EXPECT_GT (inkOfMonoText(), 20);
}
} // namespace

TEST (EmbeddedFonts, TheFacesGoWithTheFrameworksShutdownAndAreMadeAnewWhenItStartsAgain)
{
    if (std::getenv (kInOwnProcess) != nullptr)
    {
        checkTheFacesAcrossAShutdownAndARestart();
        return;
    }

    // The shutdown ends everything the framework holds, which other tests of this program share: the check runs in
    // a process of its own, this program run for this test alone.
    EXPECT_TRUE (runThisTestInAnotherProcess ({ { kInOwnProcess, "1" } }));
}
