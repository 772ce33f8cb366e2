/*
 * Sets the colours of combo boxes and popup menus and draws text buttons, popup menus and combo
 * boxes in the embedded fonts. The constructor stores the colours and the default sans face, and
 * the draw methods read them when painting. Button painting comes in two calls:
 * drawButtonBackground fills and edges the button, then drawButtonText draws either a chevron or
 * the text. drawButtonText takes its font from getTextButtonFont. getPopupMenuFont measures menu
 * items in the same face and height that drawPopupMenuItem draws them in.
 */
#include "ui/look/ZevraLookAndFeel.h"

#include "ui/look/PanelFills.h"
#include "ui/look/ZevraColours.h"
#include "ui/look/ZevraFonts.h"

ZevraLookAndFeel::ZevraLookAndFeel()
{
    setColour (juce::ComboBox::backgroundColourId, kPanel);
    setColour (juce::ComboBox::textColourId, kText);
    setColour (juce::ComboBox::outlineColourId, juce::Colour (0x00000000));
    setColour (juce::ComboBox::arrowColourId, kTextDim);
    setColour (juce::PopupMenu::backgroundColourId, kPanel);
    setColour (juce::PopupMenu::textColourId, kText);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0x4cd4a44a));
    setColour (juce::PopupMenu::highlightedTextColourId, kText);

    // Framework parts that ask for the default sans face get the embedded one, never a system font.
    setDefaultSansSerifTypeface (getSansTypeface());
}

ZevraLookAndFeel::~ZevraLookAndFeel() = default;

void ZevraLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                                             bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // A transparent button gets no fill and no edge, so only its text shows, and drawButtonText
    // brightens that text on hover instead.
    if (backgroundColour.getAlpha() == 0)
        return;

    auto fill = backgroundColour;
    // A pressed state wins over a hover, and a pressed button is brightened more (0.15 against
    // 0.08).
    if (shouldDrawButtonAsDown)
        fill = fill.brighter (0.15f);
    else if (shouldDrawButtonAsHighlighted)
        fill = fill.brighter (0.08f);

    const auto width = (float) button.getWidth();
    const auto height = (float) button.getHeight();

    g.setColour (fill);
    g.fillRoundedRectangle (0.0f, 0.0f, width, height, 4.0f);

    g.setColour (juce::Colour (0x0fffffff));
    // The edge is inset half a unit so its one-unit stroke falls inside the bounds. jmax stops the
    // size going negative for a button under one unit wide or tall.
    g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax (width - 1.0f, 0.0f), juce::jmax (height - 1.0f, 0.0f), 4.0f, 1.0f);
}

juce::Font ZevraLookAndFeel::getTextButtonFont (juce::TextButton&, int)
{
    // The kerning factor is a share of the height, so 1/12 at height 12 puts the letters 1 unit
    // apart.
    return getMonoFont (12.0f).withExtraKerningFactor (1.0f / 12.0f);
}

void ZevraLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button,
                                       bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    auto colour = button.findColour (button.getToggleState() ? juce::TextButton::textColourOnId
                                                             : juce::TextButton::textColourOffId);

    // A transparent button brightens its text on hover instead of its background.
    if ((shouldDrawButtonAsHighlighted || shouldDrawButtonAsDown)
        && button.findColour (juce::TextButton::buttonColourId).getAlpha() == 0)
        colour = kText;

    // A disabled button halves the text's alpha: an alpha of 200 becomes 100.
    if (! button.isEnabled())
        colour = colour.withAlpha ((juce::uint8) juce::jmin (255, juce::roundToInt (colour.getAlpha() * 0.5f)));

    const auto text = button.getButtonText();
    const auto width = (float) button.getWidth();
    const auto height = (float) button.getHeight();

    // A label of exactly "<" or ">" is drawn as a stroked chevron 9 units tall and 5 wide, not as
    // text. For "<", tipOffset is -2.5, so the stroke runs from (cx+2.5, cy-4.5) to a tip at
    // (cx-2.5, cy) and back out to (cx+2.5, cy+4.5), pointing left.
    if (text == "<" || text == ">")
    {
        const auto cx = width / 2.0f;
        const auto cy = height / 2.0f;
        const auto tipOffset = text == "<" ? -2.5f : 2.5f;

        juce::Path chevron;
        chevron.startNewSubPath (cx - tipOffset, cy - 4.5f);
        chevron.lineTo (cx + tipOffset, cy);
        chevron.lineTo (cx - tipOffset, cy + 4.5f);

        g.setColour (colour);
        g.strokePath (chevron, juce::PathStrokeType (1.4f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        return;
    }

    g.setColour (colour);
    // The font comes through getTextButtonFont, so changing that method changes both measured and
    // drawn text.
    g.setFont (getTextButtonFont (button, button.getHeight()));
    g.drawText (text, juce::Rectangle<float> (0.0f, 0.0f, width, height), juce::Justification::centred, true);
}

void ZevraLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.fillAll (kPanel);
    g.setColour (kOutline);
    g.drawRoundedRectangle (0.5f, 0.5f, (float) juce::jmax (width - 1, 0), (float) juce::jmax (height - 1, 0), 6.0f, 1.0f);
}

void ZevraLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area,
                                          bool isSeparator, bool isActive, bool isHighlighted, bool, bool,
                                          const juce::String& text, const juce::String&,
                                          const juce::Drawable*, const juce::Colour*)
{
    if (isSeparator)
    {
        g.setColour (kOutline);
        // A separator is a one-unit line at the item's vertical middle, inset 8 units from each
        // side.
        g.fillRect (area.getX() + 8, area.getY() + area.getHeight() / 2, juce::jmax (area.getWidth() - 16, 0), 1);
        return;
    }

    // Inactive items use a translucent text colour and never get the hover highlight.
    const juce::Colour inactiveText (0x59c8beaa);
    auto colour = isActive ? kText : inactiveText;

    if (isHighlighted && isActive)
    {
        g.setColour (juce::Colour (0x33d4a44a));
        g.fillRoundedRectangle ((float) area.getX() + 2.0f, (float) area.getY() + 1.0f,
                                (float) juce::jmax (area.getWidth() - 4, 0), (float) juce::jmax (area.getHeight() - 2, 0), 4.0f);
    }

    g.setColour (colour);
    g.setFont (getSansFont (13.0f));
    // The tick, submenu, shortcut, icon and text-colour arguments are ignored, so only the item
    // text is drawn, inset 10 units on each side.
    g.drawText (text, juce::Rectangle<int> (area.getX() + 10, area.getY(), juce::jmax (area.getWidth() - 20, 0), juce::jmax (area.getHeight(), 0)),
                juce::Justification::centredLeft, true);
}

juce::Font ZevraLookAndFeel::getPopupMenuFont()
{
    // This matches the 13-unit face that drawPopupMenuItem draws in, so the menu's measured item
    // widths fit the drawn text.
    return getSansFont (13.0f);
}

void ZevraLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int, juce::ComboBox&)
{
    const juce::Rectangle<float> area (0.0f, 0.0f, (float) width, (float) height);
    // Only the outlined panel is drawn. The press state and the arrow-button arguments are
    // ignored, so no arrow appears.
    drawOutlinedPanel (g, area, 4.0f, kOutline, 0.5f);
}

juce::Font ZevraLookAndFeel::getComboBoxFont (juce::ComboBox& box)
{
    // The text is 85% of the box height, capped at 16. A 14-unit box gives 11.9, and a 24-unit box
    // gives 20.4, which is capped to 16.
    return getSansFont (juce::jmin (16.0f, (float) box.getHeight() * 0.85f));
}

juce::Font ZevraLookAndFeel::getLabelFont (juce::Label& label)
{
    const auto font = label.getFont();

    // Only labels still in the framework's default sans face are switched to the embedded sans at
    // the same height. Labels given any other font keep it.
    if (font.getTypefaceName() == juce::Font::getDefaultSansSerifFontName())
        return getSansFont (font.getHeight());

    return font;
}
