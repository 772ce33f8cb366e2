// The window's look and feel, checked by its pixels: buttons, chevrons, dimmed text, menu items and
// the two panel fills.

#include "support/ComponentImages.h"
#include "ui/look/PanelFills.h"
#include "ui/look/ZevraColours.h"
#include "ui/look/ZevraLookAndFeel.h"

#include <gtest/gtest.h>

using namespace zevratest;

namespace
{
struct ButtonRig
{
    ZevraLookAndFeel lookAndFeel;
    juce::TextButton button;

    ButtonRig (const juce::String& text, juce::Colour background, int width = 28, int height = 28)
    {
        button.setLookAndFeel (&lookAndFeel);
        button.setButtonText (text);
        button.setColour (juce::TextButton::buttonColourId, background);
        button.setColour (juce::TextButton::textColourOffId, kTextFaint);
        button.setBounds (0, 0, width, height);
    }

    ~ButtonRig() { button.setLookAndFeel (nullptr); }

    juce::Image draw (bool highlighted = false, bool down = false)
    {
        return paintToImage (button.getWidth(), button.getHeight(), [&] (juce::Graphics& g)
        {
            lookAndFeel.drawButtonBackground (g, button, button.findColour (juce::TextButton::buttonColourId), highlighted, down);
            lookAndFeel.drawButtonText (g, button, highlighted, down);
        });
    }
};

int maxAlpha (const juce::Image& image)
{
    int alpha = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            alpha = juce::jmax (alpha, (int) image.getPixelAt (x, y).getAlpha());
    return alpha;
}

int inkCount (const juce::Image& image)
{
    return countPixelsUnlike (image, image.getBounds(), juce::Colours::transparentBlack, 0);
}
} // namespace

TEST (ZevraLookAndFeel, TransparentButtonsDrawNoBackgroundAndBrightenTheirTextOnHover)
{
    ButtonRig empty ("", juce::Colour (0x00000000));
    EXPECT_EQ (inkCount (empty.draw()), 0);
    EXPECT_EQ (inkCount (empty.draw (true, true)), 0);

    ButtonRig faint ("OK", juce::Colour (0x00000000), 60, 28);
    EXPECT_EQ (maxAlpha (faint.draw()), kTextFaint.getAlpha());
    EXPECT_EQ (maxAlpha (faint.draw (true)), kText.getAlpha());

    // A coloured button fills its rounded body and brightens it when pressed.
    ButtonRig filled ("", juce::Colour (0xff404040), 60, 28);
    const auto plain = pixelAt (filled.draw(), 30, 14);
    const auto down = pixelAt (filled.draw (false, true), 30, 14);
    EXPECT_TRUE (isNear (plain, juce::Colour (0xff404040)));
    EXPECT_GT (down.getBrightness(), plain.getBrightness());
}

TEST (ZevraLookAndFeel, AngleBracketButtonsDrawChevronsNotGlyphs)
{
    // Chevron 5 wide and 9 high around the centre (14, 14): the tip on one side, the open ends on the other.
    struct Case { const char* text; float tipX; float openX; };
    for (const auto& c : { Case { "<", 11.5f, 16.5f }, Case { ">", 16.5f, 11.5f } })
    {
        ButtonRig rig (c.text, juce::Colour (0x00000000));
        const auto image = rig.draw();

        EXPECT_GT (pixelAt (image, c.tipX, 14.0f).getAlpha(), 60) << c.text;
        EXPECT_GT (pixelAt (image, c.openX, 9.5f).getAlpha(), 60) << c.text;
        EXPECT_GT (pixelAt (image, c.openX, 18.5f).getAlpha(), 60) << c.text;
        EXPECT_EQ (pixelAt (image, c.openX, 14.0f).getAlpha(), 0) << c.text;
        EXPECT_EQ (pixelAt (image, c.tipX, 9.5f).getAlpha(), 0) << c.text;
    }

    // Longer texts starting with a bracket are text, drawn elsewhere than the chevron.
    ButtonRig text ("<<", juce::Colour (0x00000000));
    ButtonRig chevron ("<", juce::Colour (0x00000000));
    EXPECT_GT (inkCount (text.draw()), 0);
    EXPECT_NE (inkCount (text.draw()), inkCount (chevron.draw()));
}

TEST (ZevraLookAndFeel, DisabledButtonsDrawTextAndChevronsAtHalfAlpha)
{
    for (const char* text : { "<", "SAVE" })
    {
        ButtonRig rig (text, juce::Colour (0x00000000), 60, 28);
        rig.button.setColour (juce::TextButton::textColourOffId, juce::Colour (0xffdcd2be));
        const auto enabled = maxAlpha (rig.draw());
        rig.button.setEnabled (false);
        const auto disabled = maxAlpha (rig.draw());

        EXPECT_EQ (enabled, 255) << text;
        EXPECT_NEAR (disabled, 128, 1) << text;
    }
}

TEST (ZevraLookAndFeel, PopupMenuItemsFillOnlyWhenHighlightedAndActive)
{
    ZevraLookAndFeel lookAndFeel;
    const juce::Rectangle<int> area (0, 0, 120, 24);

    auto drawItem = [&] (bool separator, bool active, bool highlighted)
    {
        return paintToImage (120, 24, [&] (juce::Graphics& g)
        {
            lookAndFeel.drawPopupMenuItem (g, area, separator, active, highlighted, false, false, "Support", {}, nullptr, nullptr);
        });
    };

    // (4, 3) lies inside the highlight's rounded box and left of the text.
    EXPECT_TRUE (isNear (pixelAt (drawItem (false, true, true), 4, 3), asStored (juce::Colour (0x33d4a44a))));
    EXPECT_EQ (pixelAt (drawItem (false, false, true), 4, 3).getAlpha(), 0);
    EXPECT_EQ (pixelAt (drawItem (false, true, false), 4, 3).getAlpha(), 0);

    // The item text is drawn in the embedded sans face (nothing would show with no system font).
    EXPECT_GT (inkCount (drawItem (false, true, false)), 20);

    // A separator draws its line and nothing of its text.
    const auto separator = drawItem (true, true, true);
    EXPECT_TRUE (isNear (pixelAt (separator, 60, 12), asStored (kOutline)));
    EXPECT_EQ (countPixelsUnlike (separator, { 0, 0, 120, 12 }, juce::Colours::transparentBlack, 0), 0);
}

TEST (PanelFills, GradientsReachTheirEndsAtTheAreasOwnTopAndBottom)
{
    const juce::Rectangle<float> area (0.0f, 50.0f, 40.0f, 100.0f);

    const auto dark = paintToImage (40, 200, [&] (juce::Graphics& g) { fillDarkPanelBackground (g, area); });
    EXPECT_TRUE (isNear (pixelAt (dark, 20, 50), kBackgroundTop, 3));
    EXPECT_TRUE (isNear (pixelAt (dark, 20, 90), kBackgroundMid, 3));
    EXPECT_TRUE (isNear (pixelAt (dark, 20, 149), kBackgroundBottom, 3));
    EXPECT_EQ (pixelAt (dark, 20, 40).getAlpha(), 0);
    EXPECT_EQ (pixelAt (dark, 20, 160).getAlpha(), 0);

    const auto panel = paintToImage (40, 200, [&] (juce::Graphics& g) { fillPanelBackground (g, area, 8.0f); });
    EXPECT_TRUE (isNear (pixelAt (panel, 20, 52), kPanel, 3));
    EXPECT_TRUE (isNear (pixelAt (panel, 20, 149), kPanelBottom, 3));
    // The highlight line one unit below the top, inset by the corner size.
    EXPECT_GT (pixelAt (panel, 20, 51).getBrightness(), pixelAt (panel, 6, 51).getBrightness());
    EXPECT_TRUE (isNear (pixelAt (panel, 6, 51), pixelAt (panel, 6, 52), 1));
}
