// The preset browser over the page: open on the built-in bank, filtered by a bank, with each of its
// popups open, and with many banks and a long bank name. Each state builds its own presets folder.

#include "ScreenshotRegistry.h"
#include "engine/ZevraAudioProcessor.h"
#include "presets/PresetManager.h"
#include "ui/browser/DropdownPopup.h"
#include "ui/look/PanelFills.h"
#include "ui/look/ZevraColours.h"
#include "ui/look/ZevraLookAndFeel.h"
#include "ui/browser/ZevraPresetBrowser.h"

#include <functional>
#include <vector>

namespace
{
void writeFile (const juce::File& file, const juce::String& text)
{
    file.getParentDirectory().createDirectory();
    file.replaceWithText (text);
}

void writeBank (const juce::File& presetsFolder, const juce::String& bankName, const juce::StringArray& presetNames)
{
    // Each bank is a folder named after the bank, holding a bank.xml that gives the bank's name
    // and preset files p0.xml, p1.xml and so on, all in category Pads.
    const auto folder = presetsFolder.getChildFile (bankName);
    writeFile (folder.getChildFile ("bank.xml"), "<ZevraBank name=\"" + bankName + "\"/>");

    for (int i = 0; i < presetNames.size(); ++i)
        writeFile (folder.getChildFile ("p" + juce::String (i) + ".xml"),
                   "<ZevraPreset name=\"" + presetNames[i] + "\" category=\"Pads\" version=\"1\"><State><PARAMETERS/></State></ZevraPreset>");
}

int indexOf (const PresetManager& manager, const juce::String& bank, const juce::String& name)
{
    // Linear scan over every preset the manager lists. It returns the first index whose bank and
    // name both match, or -1.
    for (int i = 0; i < manager.getNumPresets(); ++i)
        if (manager.getPresetBank (i) == bank && manager.getPresetName (i) == name)
            return i;
    return -1;
}

// The page's backdrop with the browser over it, laid out in design units.
class BrowserPage : public juce::Component
{
public:
    explicit BrowserPage (PresetManager& manager) : browser (manager)
    {
        // The look and feel is a member, so it must be set here and unset in the destructor before
        // the member itself is destroyed.
        setLookAndFeel (&lookAndFeel);
        addAndMakeVisible (browser);
        setSize (660, 750);
        // The browser fills the whole 660 × 750 page, the same size that the display screenshots
        // use for a page.
        browser.setBounds (getLocalBounds());
    }

    ~BrowserPage() override { setLookAndFeel (nullptr); }

    void paint (juce::Graphics& g) override
    {
        const auto page = getLocalBounds().toFloat();
        // The dark fill is drawn first, then the rounded panel fill with radius 16, then a 1-unit
        // outline with the same radius over both.
        fillDarkPanelBackground (g, page);
        fillPanelBackground (g, page, 16.0f);
        g.setColour (kOutline);
        g.drawRoundedRectangle (page, 16.0f, 1.0f);
    }

    ZevraLookAndFeel lookAndFeel;
    ZevraPresetBrowser browser;
};

using Prepare = std::function<void (const juce::File& presetsFolder)>;
using Arrange = std::function<void (PresetManager&, ZevraPresetBrowser&)>;

juce::Image drawBrowser (float scale, const Prepare& prepare, const Arrange& arrange)
{
    // createTempFile only yields a fresh path; here it becomes a folder that holds the Presets
    // folder.
    const auto folder = juce::File::createTempFile ("zevra-browser-shot");
    const auto presets = folder.getChildFile ("Presets");
    presets.createDirectory();

    // Writes the state's banks before the PresetManager is constructed over the folder, so the
    // manager sees them from the start.
    if (prepare)
        prepare (presets);

    juce::Image image;
    {
        ZevraAudioProcessor processor;
        PresetManager manager (processor.apvts, presets);
        BrowserPage page (manager);
        // The browser is opened before arrange runs, so each state's steps act on an open browser.
        page.browser.open();

        if (arrange)
            arrange (manager, page.browser);

        // The image is taken while the page is still alive; only the image leaves the scope.
        image = snapshotAtScale (page, scale);
    }

    folder.deleteRecursively();
    return image;
}

void writeSomeBanks (const juce::File& presets)
{
    // This writes two banks of six and three presets, plus a loose User preset file outside any
    // bank folder.
    writeBank (presets, "Ocean Pack", { "Kelp Forest", "Reef Bells", "Tidal Drone", "Init", "Abyss Bass", "Coral Pluck" });
    writeBank (presets, "Vintage Keys", { "Tines", "Reed", "Clav Funk" });
    writeFile (presets.getChildFile ("User/My Lead.xml"),
               "<ZevraPreset name=\"My Lead\" category=\"User\" version=\"1\"><State><PARAMETERS/></State></ZevraPreset>");
}

// Tags on a few rows, so each colour shows.
void tagSome (PresetManager& manager)
{
    const char* names[] { "Bass - Deep Sub", "Bass - Foundation", "Bass - Sub Tone", "Bass - Growl Bass" };
    // The four Factory presets get tags 1 to 4. Reef Bells gets 5 and Kelp Forest 3, which repeats
    // a colour but sits in another bank.
    int colour = 1;

    for (const auto* name : names)
        manager.setPresetTag (indexOf (manager, "Factory", name), colour++);

    manager.setPresetTag (indexOf (manager, "Ocean Pack", "Reef Bells"), 5);
    manager.setPresetTag (indexOf (manager, "Ocean Pack", "Kelp Forest"), 3);
}

juce::Point<int> tagDotOf (ZevraPresetBrowser& browser, int row)
{
    const auto list = browser.getListArea();
    // Rows are 24 units apart, and the dot is 32 units in from the list's right edge and 12 down
    // into its row, less the scroll offset. For row 4 this gives y = list top + 96 + 12 − scroll.
    return { list.getRight() - 32, list.getY() + 24 * row - browser.getScrollOffset() + 12 };
}

const ScreenshotRegistration builtIn ("browser-built-in", [] (const ScreenshotContext& context)
{
    // No prepare step, so no banks are written and the list holds only what the manager provides
    // itself, including the Factory bank looked up here.
    return drawBrowser (context.scale, {}, [] (PresetManager& manager, ZevraPresetBrowser& browser)
    {
        manager.setCurrentIndex (indexOf (manager, "Factory", "Bass - Growl Bass"));
        browser.refreshList();
        // Here a synthetic mouse move at (300, 260) in browser coordinates makes a row show its
        // hover state in the shot.
        browser.mouseMove (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { 300.0f, 260.0f },
                                             {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &browser, &browser, juce::Time(),
                                             { 300.0f, 260.0f }, juce::Time(), 1, false));
    });
});

const ScreenshotRegistration filtered ("browser-bank-filter", [] (const ScreenshotContext& context)
{
    return drawBrowser (context.scale, writeSomeBanks, [] (PresetManager& manager, ZevraPresetBrowser& browser)
    {
        tagSome (manager);
        // The bank filter and current preset are set on the manager before the browser's
        // tag-filter handler runs, so the list it shows reflects both.
        manager.setBankFilter ("Ocean Pack");
        manager.setCurrentIndex (indexOf (manager, "Ocean Pack", "Reef Bells"));
        browser.onTagFilterChosen (0);
    });
});

const ScreenshotRegistration tagFiltered ("browser-tag-filter", [] (const ScreenshotContext& context)
{
    return drawBrowser (context.scale, writeSomeBanks, [] (PresetManager& manager, ZevraPresetBrowser& browser)
    {
        tagSome (manager);
        browser.onTagFilterChosen (5);
    });
});

const ScreenshotRegistration searched ("browser-search", [] (const ScreenshotContext& context)
{
    return drawBrowser (context.scale, writeSomeBanks, [] (PresetManager&, ZevraPresetBrowser& browser)
    {
        browser.getSearchBox().setText ("bass", false);
        // The text is set without a notification, so the handler is called directly to apply the
        // search.
        browser.onSearchTextChanged();
    });
});

const ScreenshotRegistration tagPopup ("browser-tag-popup", [] (const ScreenshotContext& context)
{
    return drawBrowser (context.scale, writeSomeBanks, [] (PresetManager& manager, ZevraPresetBrowser& browser)
    {
        tagSome (manager);
        // The list is refreshed first, so getEntries reflects the tags. The popup is opened for
        // entry 4 and anchored at the tag dot of row 4.
        browser.refreshList();
        browser.showTagColourPopup (browser.getEntries()[4].presetIndex, tagDotOf (browser, 4));
    });
});

const ScreenshotRegistration bankDropdown ("browser-bank-dropdown", [] (const ScreenshotContext& context)
{
    return drawBrowser (context.scale, writeSomeBanks, [] (PresetManager& manager, ZevraPresetBrowser& browser)
    {
        manager.setBankFilter ("Vintage Keys");
        browser.refreshList();
        // The dropdown is anchored at the bank button's area, with Vintage Keys as the current
        // filter.
        browser.showBankDropdown (browser.getBankButtonArea());
    });
});

const ScreenshotRegistration tagDropdown ("browser-tag-dropdown", [] (const ScreenshotContext& context)
{
    return drawBrowser (context.scale, writeSomeBanks, [] (PresetManager& manager, ZevraPresetBrowser& browser)
    {
        tagSome (manager);
        // The tag filter is applied before its dropdown opens, so the dropdown shows a selected
        // choice.
        browser.onTagFilterChosen (3);
        browser.showTagFilterDropdown (browser.getTagButtonArea());
    });
});

const ScreenshotRegistration deleteConfirm ("browser-delete-confirm", [] (const ScreenshotContext& context)
{
    return drawBrowser (context.scale, writeSomeBanks, [] (PresetManager& manager, ZevraPresetBrowser& browser)
    {
        browser.showDeleteConfirm (indexOf (manager, "Factory", "Bass - Foundation"));
    });
});

const ScreenshotRegistration manyBanks ("browser-many-banks", [] (const ScreenshotContext& context)
{
    const auto prepare = [] (const juce::File& presets)
    {
        // Writes 36 one-preset banks, Sound Pack 1 to 36, plus one bank with a long name, to fill
        // the bank dropdown.
        for (int i = 0; i < 36; ++i)
            writeBank (presets, "Sound Pack " + juce::String (i + 1), { "Patch " + juce::String (i + 1) });

        writeBank (presets, "The Complete Cinematic Atmospheres Collection Volume Two", { "Long Way Home", "Distant Shore" });
    };

    return drawBrowser (context.scale, prepare, [] (PresetManager& manager, ZevraPresetBrowser& browser)
    {
        // The long-named bank is selected, so the bank button itself must fit the long name.
        manager.setBankFilter ("The Complete Cinematic Atmospheres Collection Volume Two");
        browser.refreshList();
        browser.showBankDropdown (browser.getBankButtonArea());
    });
});

const ScreenshotRegistration longBankName ("browser-long-bank-name", [] (const ScreenshotContext& context)
{
    const auto prepare = [] (const juce::File& presets)
    {
        // The third preset name is long enough that the row has to shorten it before the bank
        // column.
        writeBank (presets, "The Complete Cinematic Atmospheres Collection Volume Two",
                   { "Long Way Home", "Distant Shore", "A Preset Name Long Enough To Need Shortening Before It Reaches The Bank Column Of Its Row" });
    };

    return drawBrowser (context.scale, prepare, [] (PresetManager& manager, ZevraPresetBrowser& browser)
    {
        manager.setBankFilter ("The Complete Cinematic Atmospheres Collection Volume Two");
        // Only the list is refreshed; no popup is opened, so the shot shows the rows and the bank
        // button.
        browser.refreshList();
    });
});
} // namespace
