// The page as a whole, and a sheet of the look and feel's controls and the window's fonts.

#include "EditorSnapshot.h"
#include "ScreenshotRegistry.h"
#include "ui/look/PanelFills.h"
#include "ui/look/ZevraColours.h"
#include "ui/look/ZevraFonts.h"
#include "ui/look/ZevraLookAndFeel.h"

namespace
{
// The whole page from a freshly made processor, with no set-up.
const ScreenshotRegistration pageState ("page", [] (const ScreenshotContext& context)
{
    ZevraAudioProcessor processor;
    return snapshotEditor (processor, context.scale);
});

// Buttons in each state, a menu, a combo box and a line of every font, on the page's background.
class LookAndFeelSheet : public juce::Component
{
public:
    // The look and feel is set on the sheet itself; the buttons and combo box have none of their
    // own, so they draw with it through their parent.
    LookAndFeelSheet()
    {
        setLookAndFeel (&lookAndFeel);

        // The arrow buttons get a fully transparent background, so only their text shows.
        const auto transparent = juce::Colour (0x00000000);
        setUpButton (previous, "<", transparent, kTextFaint, { 20, 20, 28, 28 });
        setUpButton (name, "Init", juce::Colour (0x08ffffff), kText, { 48, 20, 210, 28 });
        setUpButton (next, ">", transparent, kTextFaint, { 258, 20, 28, 28 });
        setUpButton (plain, "SAVE", juce::Colour (0x0fffffff), kText, { 20, 60, 90, 28 });
        setUpButton (disabled, "SAVE", juce::Colour (0x0fffffff), kText, { 120, 60, 90, 28 });
        setUpButton (disabledChevron, ">", transparent, kText, { 220, 60, 28, 28 });
        // A name far wider than its 140-wide button.
        setUpButton (very, "A preset name far too long for its button", juce::Colour (0x08ffffff), kText, { 258, 60, 140, 28 });
        // These two sit beside enabled twins of the same look, so the disabled drawing can be
        // compared.
        disabled.setEnabled (false);
        disabledChevron.setEnabled (false);

        combo.addItem ("Combo", 1);
        combo.setSelectedId (1);
        combo.setBounds (420, 20, 120, 28);
        addAndMakeVisible (combo);

        setSize (660, 300);
    }

    // The look and feel is a member, destroyed after this body runs, so the sheet lets go of it
    // first.
    ~LookAndFeelSheet() override { setLookAndFeel (nullptr); }

    void paint (juce::Graphics& g) override
    {
        const auto bounds = getLocalBounds().toFloat();
        fillDarkPanelBackground (g, bounds);
        fillPanelBackground (g, bounds.reduced (8.0f), 16.0f);

        // A menu of four items: plain, highlighted, a separator and an inactive one.
        const juce::Rectangle<int> menu (420, 60, 140, 96);
        {
            // A menu fills its whole window: here its window is this area of the sheet.
            juce::Graphics::ScopedSaveState state (g);
            g.reduceClipRegion (menu);
            g.setOrigin (menu.getPosition());
            // Clipped first and then moved, the menu background is drawn from (0, 0) at the area's
            // size and cannot spill past it.
            lookAndFeel.drawPopupMenuBackground (g, menu.getWidth(), menu.getHeight());
            // Items stack down the 96-tall area at 4 and 28, a 12-tall separator at 52, then 64 to
            // 88; the flags, in order, are separator, active, highlighted, ticked and has
            // sub-menu.
            lookAndFeel.drawPopupMenuItem (g, { 0, 4, 140, 24 }, false, true, false, false, false, "Support", {}, nullptr, nullptr);
            lookAndFeel.drawPopupMenuItem (g, { 0, 28, 140, 24 }, false, true, true, false, false, "Highlighted", {}, nullptr, nullptr);
            lookAndFeel.drawPopupMenuItem (g, { 0, 52, 140, 12 }, true, true, false, false, false, "-", {}, nullptr, nullptr);
            // Passed as highlighted but not active.
            lookAndFeel.drawPopupMenuItem (g, { 0, 64, 140, 24 }, false, false, true, false, false, "Inactive", {}, nullptr, nullptr);
        }

        struct Line { juce::Font font; juce::Colour colour; const char* text; };
        const Line lines[] {
            { getTitleFont (22.0f), kTextBright, "ZEVRA  PRESETS" },
            { getBoldFont (10.0f), juce::Colour (0x73c8b48c), "LFO  MOD ENVELOPE  EFFECTS" },
            { getMonoFont (11.0f), kText, "BANK: ALL \xe2\x96\xbe  1/16t  -24.0 dB  +35%  0.5x  1.3 s" },
            { getMonoBoldFont (11.0f), kGold, "-2 -1 0 +1 +2  (bold)" },
            { getBrandFont (9.0f).withExtraKerningFactor (1.0f / 3.0f), juce::Colour (0xa6d2c8b4), "TOLVARINE" },
            { getSansFont (12.0f), kText, "Bass - Deep Sub  Keys - Glass  Red Yellow Green" },
        };

        // Rows start at 170, below the menu's bottom at 156, and step 20 with 18 tall: the sixth
        // spans 270 to 288 inside the 300-tall sheet.
        auto y = 170;
        for (const auto& line : lines)
        {
            g.setColour (line.colour);
            g.setFont (line.font);
            // Read as UTF-8, so the multi-byte sequence in the third line draws as one character
            // rather than as separate bytes.
            g.drawText (juce::String::fromUTF8 (line.text), 24, y, 612, 18, juce::Justification::centredLeft, true);
            y += 20;
        }
    }

private:
    // Only the off colours vary per button; every button gets the same on colour.
    void setUpButton (juce::TextButton& button, const juce::String& text, juce::Colour background, juce::Colour textColour,
                      juce::Rectangle<int> bounds)
    {
        button.setButtonText (text);
        button.setColour (juce::TextButton::buttonColourId, background);
        button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0x0fffffff));
        button.setColour (juce::TextButton::textColourOffId, textColour);
        button.setBounds (bounds);
        addAndMakeVisible (button);
    }

    ZevraLookAndFeel lookAndFeel;
    juce::TextButton previous, name, next, plain, disabled, disabledChevron, very;
    juce::ComboBox combo;
};

// Drawn at the state's scale from the sheet's 660 by 300 design size.
const ScreenshotRegistration lookAndFeelState ("look-and-feel", [] (const ScreenshotContext& context)
{
    LookAndFeelSheet sheet;
    return snapshotAtScale (sheet, context.scale);
});
} // namespace
