/*
 * Fills the page backdrop and panels with vertical gradients, and draws the flat outlined panel
 * used by popups.
 */
#include "ui/look/PanelFills.h"

#include "ui/look/ZevraColours.h"

void fillDarkPanelBackground (juce::Graphics& g, juce::Rectangle<float> area)
{
    juce::ColourGradient gradient (kBackgroundTop, area.getX(), area.getY(),
                                   kBackgroundBottom, area.getX(), area.getBottom(), false);
    // A stop at 40% of the height puts the mid colour between the top and bottom colours.
    gradient.addColour (0.4, kBackgroundMid);
    g.setGradientFill (gradient);
    g.fillRect (area);
}

void fillPanelBackground (juce::Graphics& g, juce::Rectangle<float> area, float cornerSize)
{
    g.setGradientFill (juce::ColourGradient (kPanel, area.getX(), area.getY(),
                                             kPanelBottom, area.getX(), area.getBottom(), false));
    g.fillRoundedRectangle (area, cornerSize);

    // A faint white highlight (alpha 8 of 255) one pixel below the top, inset by the corner size
    // at both ends so it stays on the straight edge.
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x08));
    g.drawHorizontalLine ((int) (area.getY() + 1.0f), area.getX() + cornerSize, area.getRight() - cornerSize);
}

void drawOutlinedPanel (juce::Graphics& g, juce::Rectangle<float> area, float cornerSize,
                        juce::Colour outline, float outlineThickness)
{
    g.setColour (kPanel);
    g.fillRoundedRectangle (area, cornerSize);
    g.setColour (outline);
    g.drawRoundedRectangle (area, cornerSize, outlineThickness);
}
