// The preset browser on a real preset manager and presets folder: filtering, search and order, the
// scroll position, click routing, deleting, tags shared between instances, bank import and its dialog's
// lifetime, the bank list with many or long bank names, and rows and questions that outlive a change of
// the library's list.

#include "support/BrowserTestSupport.h"
#include "support/ComponentImages.h"
#include "support/MessagePump.h"
#include "support/MouseDriver.h"
#include "support/RepaintRecorder.h"
#include "ui/browser/DeleteConfirmPopup.h"
#include "ui/browser/DropdownPopup.h"
#include "ui/browser/TagColorPopup.h"
#include "ui/browser/TagColours.h"

#include <gtest/gtest.h>

using namespace zevratest;

namespace
{
// Collects each dropdown item's text in order, so one joined string such as "ALL|ALPHA
// PACK|FACTORY" can check a whole list in a single comparison.
juce::StringArray itemTexts (const ZevraPresetBrowser::DropdownPopup& dropdown)
{
    juce::StringArray texts;
    for (const auto& item : dropdown.getItems())
        texts.add (item.text);
    return texts;
}

// A launcher that remembers the dialog's answer function instead of showing a dialog.
struct RecordingLauncher
{
    // Holds the completion handed over by the latest launch. A test calls it later to play the
    // user's choice, and an empty juce::File stands for a cancelled dialog.
    std::function<void (const juce::File&)> answer;
    // Counts launches, so a test can check that each click on the import button started exactly
    // one dialog.
    int launches = 0;

    // The returned launcher captures this object by pointer, so the RecordingLauncher must outlive
    // every call to it. The tests declare it beside the rig for that reason.
    ZevraPresetBrowser::FolderLauncher launcher()
    {
        return [this] (juce::FileChooser&, std::function<void (const juce::File&)> done)
        {
            ++launches;
            answer = std::move (done);
        };
    }
};
} // namespace

// The bank filter, tag filter and search apply together. Every case sets all three afresh, so no
// case depends on the previous one. Here Yak and aardvark share tag 2, the factory Init gets 3,
// and the user "init" gets 9.
TEST (PresetBrowser, FiltersSearchesAndOrdersTheList)
{
    BrowserRig rig;
    auto& browser = *rig.browser;
    auto& manager = *rig.manager;

    manager.setPresetTag (rig.indexOf ("Zebu Pack", "Yak"), 2);
    manager.setPresetTag (rig.indexOf ("User", "aardvark"), 2);
    manager.setPresetTag (rig.indexOf ("Factory", "Init"), 3);
    manager.setPresetTag (rig.indexOf ("User", "init"), 9);

    struct Case
    {
        const char* bank;
        int tag;
        const char* search;
        const char* expected; // names in display order, "|"-separated
    };

    // The expectations rest on the standard fixture's contents. For example, "ebu pa" matches all
    // four Zebu Pack presets through their bank name alone, and "ocelot" matches Plain Name only
    // through its category.
    const Case cases[] {
        { "Zebu Pack", 0, "", "Init|Bass Quokka|Plain Name|Yak" },
        { "zebu pack", 0, "", "" },                                    // the bank filter is exact
        { "User", 0, "", "aardvark|init|Quokka Lead" },                 // only "Init" exactly comes first
        { "", 0, "quokka", "Bass Quokka|Quokka Lead" },                 // name, from two banks
        { "", 0, "QuOkKa", "Bass Quokka|Quokka Lead" },                 // case ignored
        { "", 0, "ocelot", "Plain Name" },                             // category only, though not shown
        { "", 0, "ebu pa", "Init|Bass Quokka|Plain Name|Yak" },         // bank only
        { "", 0, "ka le", "Quokka Lead" },                             // spaces are part of the text
        { "", 0, "kale", "" },
        { "", 2, "", "aardvark|Yak" },
        { "", 3, "", "Init" },
        { "", 5, "", "" },
        { "Zebu Pack", 2, "y", "Yak" },
        { "User", 2, "quokka", "" },
    };

    browser.open();

    for (const auto& c : cases)
    {
        // The bank filter goes to the manager, while the tag filter and search text go through the
        // browser, as a user would set them.
        manager.setBankFilter (c.bank);
        browser.onTagFilterChosen (c.tag);
        browser.getSearchBox().setText (c.search);
        // Rows are read only after pending messages are handled, so any update posted by the
        // search box has arrived first.
        pumpMessages();

        EXPECT_EQ (rig.rowNames().joinIntoString ("|"), juce::String (c.expected))
            << "bank '" << c.bank << "' tag " << c.tag << " search '" << c.search << "'";

        // Each row's presetIndex must lead back to the same name and bank in the manager. This
        // shows that filtering keeps the link from row to library index.
        for (const auto& entry : browser.getEntries())
        {
            EXPECT_EQ (manager.getPresetName (entry.presetIndex), entry.name);
            EXPECT_EQ (manager.getPresetBank (entry.presetIndex), entry.bank);
        }
    }

    // No filter: every preset, both "Init"s first, the rest by name ignoring case.
    manager.setBankFilter ({});
    browser.onTagFilterChosen (0);
    browser.getSearchBox().setText ({});
    pumpMessages();

    const auto names = rig.rowNames();
    // With no filter in force every preset has a row, so the row count equals the manager's preset
    // count.
    ASSERT_EQ (names.size(), manager.getNumPresets());
    EXPECT_EQ (names[0], "Init");
    EXPECT_EQ (names[1], "Init");

    // Starting at 3 makes the first comparison names[2] against names[3]. This skips the step from
    // the second pinned "Init" to the first sorted name, which need not be in alphabetical order.
    for (int i = 3; i < names.size(); ++i)
        EXPECT_LE (names[i - 1].compareIgnoreCase (names[i]), 0) << names[i - 1] << " before " << names[i];

    // The search starts empty on every open; the filters stay.
    manager.setBankFilter ("User");
    browser.getSearchBox().setText ("quokka");
    pumpMessages();
    // Closing and reopening empties the search but keeps the bank filter. The rows are therefore
    // the whole User bank again, not just the quokka match.
    browser.close();
    browser.open();
    EXPECT_TRUE (browser.getSearchBox().getText().isEmpty());
    EXPECT_EQ (rig.rowNames().joinIntoString ("|"), "aardvark|init|Quokka Lead");
}

TEST (PresetBrowser, CentresTheCurrentRowWithinTheScrollRange)
{
    BrowserRig rig (false);
    auto& browser = *rig.browser;
    auto& manager = *rig.manager;

    manager.setBankFilter ("Factory");
    browser.open();
    // The layout is fixed: 138 Factory rows of 24 units in a list area 522 high. Every offset
    // below follows from these numbers.
    ASSERT_EQ ((int) browser.getEntries().size(), 138);
    ASSERT_EQ (browser.getListArea(), juce::Rectangle<int> (72, 148, 516, 522));

    struct Case
    {
        int currentRow;
        int expectedOffset;
    };

    // 522 units show 21.75 rows; the whole list scrolls by 138 x 24 - 522 = 2790.
    const Case cases[] { { 0, 0 }, { 10, 0 }, { 11, 15 }, { 60, 1191 }, { 126, 2775 }, { 127, 2790 }, { 137, 2790 } };

    // Expected offset = 24 × row + 12 − 261, clamped to 0..2790. Row 10 gives −9, clamped to 0.
    // Row 11 gives 15. Row 60 gives 1191. Row 126 gives 2775. Row 127 gives 2799, clamped to 2790.
    for (const auto& c : cases)
    {
        manager.setCurrentIndex (browser.getEntries()[(size_t) c.currentRow].presetIndex);
        // refreshList is expected to centre the list again each time the current index changes.
        // Nothing else moves the offset in this loop.
        browser.refreshList();
        EXPECT_EQ (browser.getScrollOffset(), c.expectedOffset) << "row " << c.currentRow;
    }

    // Away from the ends the current row's centre sits in the middle of the list.
    manager.setCurrentIndex (browser.getEntries()[60].presetIndex);
    browser.open();
    const auto list = browser.getListArea();
    // For row 60 this is list top + 1440 − 1191 + 12 = list top + 261, exactly half of the
    // 522-unit height.
    EXPECT_EQ (list.getY() + 24 * 60 - browser.getScrollOffset() + 12, list.getCentreY());

    // The current preset filtered out, or none: the list starts at the top.
    manager.setBankFilter ("User");
    browser.refreshList();
    EXPECT_EQ (browser.getScrollOffset(), 0);

    manager.setBankFilter ("Factory");
    // Deleting the current preset leaves no current index (−1). This is the second way of having
    // no row to centre on.
    manager.deletePreset (manager.getCurrentIndex());
    ASSERT_EQ (manager.getCurrentIndex(), -1);
    browser.refreshList();
    EXPECT_EQ (browser.getScrollOffset(), 0);
}

TEST (PresetBrowser, TheWheelScrollsWithinRangeAndClosesPopups)
{
    BrowserRig rig;
    auto& browser = *rig.browser;
    MouseDriver mouse (browser);
    browser.open();
    const auto overList = centreOf (browser.getListArea());
    // Total row height minus the visible height: the largest offset the wheel may reach.
    const auto range = 24 * (int) browser.getEntries().size() - browser.getListArea().getHeight();

    // A positive vertical delta scrolls up, so at offset 0 the list stays clamped at the top.
    mouse.wheel (overList, 0.0f, MouseDriver::notch);
    EXPECT_EQ (browser.getScrollOffset(), 0) << "already at the top";

    mouse.wheel (overList, 0.0f, -MouseDriver::notch);
    EXPECT_EQ (browser.getScrollOffset(), 39);

    // A delta this small moves less than one unit and is dropped, so the offset stays where the
    // notch left it.
    mouse.wheel (overList, 0.0f, -0.004f);
    EXPECT_EQ (browser.getScrollOffset(), 39) << "less than a unit";

    // Very large deltas clamp at each end instead of overshooting.
    mouse.wheel (overList, 0.0f, -1000.0f);
    EXPECT_EQ (browser.getScrollOffset(), range);

    mouse.wheel (overList, 0.0f, 1000.0f);
    EXPECT_EQ (browser.getScrollOffset(), 0);

    // A short list never scrolls, and the wheel still closes an open popup.
    rig.manager->setBankFilter ("Zebu Pack");
    browser.refreshList();
    // The four Zebu Pack rows fit inside the list area, so the scroll range here is zero.
    browser.showTagColourPopup (rig.browser->getEntries()[1].presetIndex, { 560, 200 });
    ASSERT_NE (browser.getTagColourPopup(), nullptr);
    mouse.wheel (overList, 0.0f, -MouseDriver::notch);
    EXPECT_EQ (browser.getScrollOffset(), 0);
    EXPECT_EQ (browser.getTagColourPopup(), nullptr);

    // Over the tag list itself the wheel closes it too.
    browser.showTagColourPopup (rig.browser->getEntries()[1].presetIndex, { 560, 200 });
    // inPopup takes coordinates in the popup's own space. This puts the wheel event over the tag
    // list rather than the list behind it.
    mouse.wheel (inPopup (*browser.getTagColourPopup(), 50, 50), 0.0f, -MouseDriver::notch);
    EXPECT_EQ (browser.getTagColourPopup(), nullptr);
}

// Each case starts from a fresh rig on the rows "Init|Bass Quokka|Plain Name|Yak" and runs its
// setup. It then clicks once and checks every visible result: open state, loads, which popup
// shows, tag target, pending delete and preset count.
TEST (PresetBrowser, RoutesClicksByWhereTheyLand)
{
    enum class Popup { none, tag, bankDropdown, tagDropdown, deleteConfirm };

    struct Case
    {
        const char* name;
        std::function<void (BrowserRig&)> before;
        std::function<juce::Point<float> (BrowserRig&)> where;
        bool staysOpen;
        const char* selects; // name of the preset loaded, empty for none
        Popup popup;
    };

    // In the Zebu Pack list entries[2] is Plain Name and entries[3] is Yak. The tag-target and
    // pending-delete checks below rely on this.
    const auto openTagPopup = [] (BrowserRig& rig) { rig.browser->showTagColourPopup (rig.browser->getEntries()[2].presetIndex, { 560, 210 }); };
    const auto openDeleteConfirm = [] (BrowserRig& rig) { rig.browser->showDeleteConfirm (rig.browser->getEntries()[3].presetIndex); };
    const auto openBankDropdown = [] (BrowserRig& rig) { rig.browser->showBankDropdown (rig.browser->getBankButtonArea()); };
    const auto nothing = [] (BrowserRig&) {};

    const Case cases[] {
        { "name loads and closes", nothing, [] (BrowserRig& r) { return r.namePoint (1); }, false, "Bass Quokka", Popup::none },
        { "name of the current preset too", [] (BrowserRig& r) { r.manager->setCurrentIndex (r.indexOf ("Zebu Pack", "Yak")); },
          [] (BrowserRig& r) { return r.namePoint (3); }, false, "Yak", Popup::none },
        { "tag area opens the tag list", nothing, [] (BrowserRig& r) { return r.tagPoint (2); }, true, "", Popup::tag },
        { "bin opens the confirmation", nothing, [] (BrowserRig& r) { return r.binPoint (3); }, true, "", Popup::deleteConfirm },
        { "outside the panel closes", nothing, [] (BrowserRig&) { return juce::Point<float> (20, 20); }, false, "", Popup::none },
        { "below the panel closes", nothing, [] (BrowserRig&) { return juce::Point<float> (330, 700); }, false, "", Popup::none },
        { "panel beside the buttons does nothing", nothing, [] (BrowserRig&) { return juce::Point<float> (300, 80); }, true, "", Popup::none },
        { "list below the last row does nothing", nothing, [] (BrowserRig& r) { return r.namePoint (8); }, true, "", Popup::none },
        { "bank button opens the bank list", nothing, [] (BrowserRig& r) { return centreOf (r.browser->getBankButtonArea()); }, true, "", Popup::bankDropdown },
        { "tag button opens the tag filter list", nothing, [] (BrowserRig& r) { return centreOf (r.browser->getTagButtonArea()); }, true, "", Popup::tagDropdown },
        { "an open tag list takes a row click", openTagPopup, [] (BrowserRig& r) { return r.namePoint (1); }, true, "", Popup::none },
        { "an open confirmation takes an outside click", openDeleteConfirm, [] (BrowserRig&) { return juce::Point<float> (20, 20); }, true, "", Popup::none },
        { "an open dropdown takes a button click", openBankDropdown, [] (BrowserRig& r) { return centreOf (r.browser->getTagButtonArea()); }, true, "", Popup::none },
        { "a click in the search box leaves a popup open", openTagPopup, [] (BrowserRig& r) { return centreOf (r.browser->getSearchBox().getBounds()); }, true, "", Popup::tag },
    };

    for (const auto& c : cases)
    {
        // A new rig per case stops a popup, load or filter from one case leaking into the next.
        BrowserRig rig;
        rig.manager->setBankFilter ("Zebu Pack");
        rig.browser->open();
        ASSERT_EQ (rig.rowNames().joinIntoString ("|"), "Init|Bass Quokka|Plain Name|Yak");
        c.before (rig);

        MouseDriver mouse (*rig.browser);
        mouse.click (c.where (rig));

        auto& browser = *rig.browser;
        EXPECT_EQ (browser.isBrowserOpen(), c.staysOpen) << c.name;
        EXPECT_EQ (browser.isVisible(), c.staysOpen) << c.name;

        // rig.selections records each preset the browser asked to load. It stays empty when a
        // click loads nothing.
        if (juce::String (c.selects).isEmpty())
            EXPECT_TRUE (rig.selections.empty()) << c.name;
        else
            EXPECT_EQ (rig.selections, std::vector<int> { rig.indexOf ("Zebu Pack", c.selects) }) << c.name;

        const auto* dropdown = browser.getDropdown();
        EXPECT_EQ (browser.getTagColourPopup() != nullptr, c.popup == Popup::tag) << c.name;
        EXPECT_EQ (browser.getDeleteConfirm() != nullptr, c.popup == Popup::deleteConfirm) << c.name;
        // Both dropdowns are reached through getDropdown, so they are told apart by their first
        // item's text.
        EXPECT_EQ (dropdown != nullptr && dropdown->getItems()[0].text == "ALL", c.popup == Popup::bankDropdown) << c.name;
        EXPECT_EQ (dropdown != nullptr && dropdown->getItems()[0].text == "ALL TAGS", c.popup == Popup::tagDropdown) << c.name;

        if (c.popup == Popup::tag)
            EXPECT_EQ (browser.getTagTarget(), rig.indexOf ("Zebu Pack", "Plain Name")) << c.name;
        else
            EXPECT_EQ (browser.getTagTarget(), -1) << c.name;

        if (c.popup == Popup::deleteConfirm)
        {
            EXPECT_EQ (browser.getPendingDelete(), rig.indexOf ("Zebu Pack", "Yak")) << c.name;
            EXPECT_EQ (browser.getDeleteConfirm()->getPresetName(), "Yak") << c.name;
        }
        else
        {
            EXPECT_EQ (browser.getPendingDelete(), -1) << c.name;
        }

        // 145 is the fixture's preset count, and no click route in this table may delete anything.
        EXPECT_EQ (rig.manager->getNumPresets(), 145) << c.name << ": nothing was deleted";
    }
}

TEST (PresetBrowser, PopupsSitWhereTheyShouldAndIgnoreTheirMargins)
{
    BrowserRig rig;
    auto& browser = *rig.browser;
    MouseDriver mouse (browser);
    browser.open();
    const auto list = browser.getListArea();

    // Near the bottom of the list the tag list is lifted to end at the list's bottom edge.
    browser.showTagColourPopup (0, { 560, list.getBottom() - 5 });
    // The tag list is 110 wide and 168 tall. Anchored 5 units above the list's bottom edge, its
    // top moves up to bottom − 168 so that it ends on that edge.
    EXPECT_EQ (browser.getTagColourPopup()->getBounds(), juce::Rectangle<int> (446, list.getBottom() - 168, 110, 168));
    browser.showTagColourPopup (0, { 560, list.getY() + 10 });
    // Anchored 10 units below the list top, the popup's top lands exactly on the list top.
    EXPECT_EQ (browser.getTagColourPopup()->getY(), list.getY());

    // The 6-unit margin above the first row chooses nothing; the first row below it does.
    const auto tagIndex = rig.indexOf ("User", "aardvark");
    browser.showTagColourPopup (tagIndex, { 560, 300 });
    // The tag is set to 4 after the popup opens. A click in the margin then leaves 4, while a
    // click on the first row visibly clears it.
    rig.manager->setPresetTag (tagIndex, 4);
    // Rows start 6 units down and are 26 tall, so y 3 lies in the margin and y 7 lies in the first
    // row.
    mouse.click (inPopup (*browser.getTagColourPopup(), 50, 3));
    ASSERT_NE (browser.getTagColourPopup(), nullptr);
    EXPECT_EQ (rig.manager->getPresetTag (tagIndex), 4);
    mouse.click (inPopup (*browser.getTagColourPopup(), 50, 7));
    EXPECT_EQ (browser.getTagColourPopup(), nullptr);
    EXPECT_EQ (rig.manager->getPresetTag (tagIndex), 0) << "the first row is None";

    // The confirmation is centred on the list; only its buttons answer.
    browser.showDeleteConfirm (tagIndex);
    auto* confirm = browser.getDeleteConfirm();
    // With cancel spanning x 24–114, delete spanning x 126–216, and both at y 60–88, the click at
    // (120, 74) falls in the 12-unit gap. The click at (120, 20) falls on the question text.
    EXPECT_EQ (confirm->getBounds(), juce::Rectangle<int> (210, 359, 240, 100));
    EXPECT_EQ (confirm->getCancelArea(), juce::Rectangle<float> (24, 60, 90, 28));
    EXPECT_EQ (confirm->getDeleteArea(), juce::Rectangle<float> (126, 60, 90, 28));
    mouse.click (inPopup (*confirm, 120, 20));
    mouse.click (inPopup (*confirm, 120, 74));
    ASSERT_EQ (browser.getDeleteConfirm(), confirm) << "the question and the gap between the buttons do nothing";

    mouse.move (inPopup (*confirm, 130, 70));
    // Hover value 2 marks the delete button and 1 marks cancel, as the two moves show.
    EXPECT_EQ (confirm->getHovered(), 2);
    mouse.move (inPopup (*confirm, 30, 70));
    EXPECT_EQ (confirm->getHovered(), 1);

    // The tag filter list always has its six rows and highlights the filter in force.
    browser.closeDeleteConfirm();
    browser.onTagFilterChosen (4);
    browser.showTagFilterDropdown (browser.getTagButtonArea());
    auto* dropdown = browser.getDropdown();
    EXPECT_EQ (itemTexts (*dropdown).joinIntoString ("|"), "ALL TAGS|RED|YELLOW|GREEN|BLUE|PURPLE");
    EXPECT_EQ (dropdown->getSelected(), 4);
    // Height 180 is six 28-unit rows plus 6-unit margins above and below (168 + 12), and the top
    // is placed at y 140.
    EXPECT_EQ (dropdown->getBounds(), juce::Rectangle<int> (browser.getTagButtonArea().getX(), 140, 130, 180));
    EXPECT_EQ (dropdown->getItems()[3].colour, kTagColours[3]);
    // "ALL TAGS" carries a fully transparent colour. The coloured rows take kTagColours at their
    // own index.
    EXPECT_EQ (dropdown->getItems()[0].colour.getAlpha(), 0);

    mouse.click (inPopup (*dropdown, 60, 3));
    ASSERT_NE (browser.getDropdown(), nullptr);
    // 6 + 28 × 3 + 14 = 104 is the centre of row 3, so the tag filter becomes 3.
    mouse.click (inPopup (*dropdown, 60, 6 + 28 * 3 + 14));
    EXPECT_EQ (browser.getDropdown(), nullptr);
    EXPECT_EQ (browser.getTagFilter(), 3);
}

TEST (PresetBrowser, TheBankListIsAlphabeticalAndStoresTheNameAsTheLibraryHoldsIt)
{
    BrowserRig rig (false);
    writeBank (rig.presetsFolder(), "alpha pack", { { "One", "Keys" } });
    writeBank (rig.presetsFolder(), "Zebu Pack", { { "Two", "Keys" } });
    writePreset (rig.presetsFolder().getChildFile ("User/Mine.xml"), "Mine", "User");
    // reopen rebuilds the rig from the presets folder, so the two new banks and the extra user
    // file are listed.
    rig.reopen();

    auto& browser = *rig.browser;
    MouseDriver mouse (browser);
    browser.open();

    mouse.click (centreOf (browser.getBankButtonArea()));
    auto* dropdown = browser.getDropdown();
    ASSERT_NE (dropdown, nullptr);
    // Items are shown in capitals and sorted ignoring case, so the lowercase "alpha pack" sorts
    // before FACTORY.
    EXPECT_EQ (itemTexts (*dropdown).joinIntoString ("|"), "ALL|ALPHA PACK|FACTORY|USER|ZEBU PACK");
    EXPECT_EQ (dropdown->getSelected(), 0);
    EXPECT_EQ (dropdown->getBounds().getTopLeft(), browser.getBankButtonArea().getBottomLeft().translated (0, 2));
    // Five rows of 28 plus 12 units of margin give 152.
    EXPECT_EQ (dropdown->getHeight(), 28 * 5 + 12);

    // 6 + 28 + 14 = 48 is the centre of row 1, "ALPHA PACK". The filter stores the library's own
    // spelling "alpha pack", not the shown capitals.
    mouse.click (inPopup (*dropdown, 60, 6 + 28 + 14));
    EXPECT_EQ (browser.getDropdown(), nullptr);
    EXPECT_EQ (rig.manager->getBankFilter(), "alpha pack");
    EXPECT_EQ (rig.rowNames().joinIntoString ("|"), "One");

    mouse.click (centreOf (browser.getBankButtonArea()));
    // The highlight follows the filter in force, so item 1 is selected.
    EXPECT_EQ (browser.getDropdown()->getSelected(), 1);
    // 6 + 14 = 20 is the centre of row 0, "ALL", which clears the filter to an empty string.
    mouse.click (inPopup (*browser.getDropdown(), 60, 6 + 14));
    EXPECT_EQ (rig.manager->getBankFilter(), "");
    EXPECT_EQ ((int) browser.getEntries().size(), rig.manager->getNumPresets());

    // A filter naming a bank that no longer exists: "ALL" is highlighted, the list stays empty.
    rig.manager->setBankFilter ("Gone");
    browser.refreshList();
    EXPECT_TRUE (browser.getEntries().empty());
    mouse.click (centreOf (browser.getBankButtonArea()));
    EXPECT_EQ (browser.getDropdown()->getSelected(), 0);
}

TEST (PresetBrowser, ManyBanksScrollInsideThePageAndALongNameKeepsTheTagButtonOnThePanel)
{
    BrowserRig rig (false);
    for (int i = 0; i < 40; ++i)
        writeBank (rig.presetsFolder(), "Bank " + juce::String (i).paddedLeft ('0', 2), { { "Patch " + juce::String (i), "Keys" } });

    const juce::String longName ("An Extraordinarily Long Bank Name From A Sound Designer Who Likes Words");
    writeBank (rig.presetsFolder(), longName, { { "Wordy", "Keys" } });
    rig.reopen();

    auto& browser = *rig.browser;
    MouseDriver mouse (browser);
    browser.open();

    mouse.click (centreOf (browser.getBankButtonArea()));
    auto* dropdown = browser.getDropdown();
    ASSERT_NE (dropdown, nullptr);
    // 44 items: ALL, 40 numbered banks, the long name, Factory and User.
    ASSERT_EQ (dropdown->getItems().size(), 44u);
    EXPECT_TRUE (browser.getLocalBounds().contains (dropdown->getBounds())) << dropdown->getBounds().toString();
    EXPECT_LE (dropdown->getBottom(), browser.getListArea().getBottom());
    EXPECT_LT (dropdown->getNumVisibleRows(), 44);

    // The wheel scrolls the list instead of closing it, and a click chooses the item under it.
    mouse.wheel (inPopup (*dropdown, 60, 100), 0.0f, -3 * MouseDriver::notch);
    // The same pointer after the wheel shows the list was scrolled, not closed and rebuilt.
    ASSERT_EQ (browser.getDropdown(), dropdown);
    const auto first = dropdown->getFirstVisibleItem();
    EXPECT_GT (first, 0);
    mouse.wheel (inPopup (*dropdown, 60, 100), 0.0f, -100.0f);
    // After a large scroll the last visible row is the final item, so the first visible item plus
    // the visible row count equals 44.
    EXPECT_EQ (dropdown->getFirstVisibleItem() + dropdown->getNumVisibleRows(), 44) << "stops at the last item";

    // This clicks the centre of the last visible row, item 43. The sorted order is ALL, the long
    // name ("AN" before "BANK"), Bank 00–39, FACTORY, USER, so the filter becomes "User".
    mouse.click (inPopup (*dropdown, 60, (float) (6 + 28 * (dropdown->getNumVisibleRows() - 1) + 14)));
    EXPECT_EQ (browser.getDropdown(), nullptr);
    EXPECT_EQ (rig.manager->getBankFilter(), "User");

    // A long bank name: the button is capped and the tag button and search box stay in the panel's row.
    rig.manager->setBankFilter (longName);
    browser.refreshList();
    const auto panel = browser.getPanelArea();
    const auto bank = browser.getBankButtonArea();
    const auto tag = browser.getTagButtonArea();
    const auto search = browser.getSearchBox().getBounds();
    // With the bank button capped at its maximum width, the tag button and search box still fit
    // inside the panel with a 20-unit inset.
    EXPECT_EQ (bank.getWidth(), ZevraPresetBrowser::kMaxBankButtonWidth);
    EXPECT_LE (tag.getRight(), panel.getRight() - 20);
    EXPECT_EQ (search.getY(), tag.getY());
    EXPECT_GE (search.getX(), tag.getRight());
    EXPECT_GT (search.getWidth(), 60);
    EXPECT_LE (search.getRight(), panel.getRight() - 20);

    // Clicking the tag button still opens the tag filter list, which shows it is reachable and not
    // covered.
    mouse.click (centreOf (tag));
    ASSERT_TRUE (browser.isBrowserOpen());
    ASSERT_NE (browser.getDropdown(), nullptr);
    EXPECT_EQ (itemTexts (*browser.getDropdown())[0], "ALL TAGS");

    // The bank list grows for the long name, but not off the page.
    mouse.click (centreOf (bank));
    mouse.click (centreOf (bank));
    ASSERT_NE (browser.getDropdown(), nullptr);
    EXPECT_LE (browser.getDropdown()->getRight(), browser.getWidth() - 10);
    // The list opens at its top with the highlighted long name, item 1, already visible.
    EXPECT_EQ (browser.getDropdown()->getSelected(), 1) << "the long name sorts first and is highlighted";
    EXPECT_EQ (browser.getDropdown()->getFirstVisibleItem(), 0);
}

TEST (PresetBrowser, DeletingRemovesUserAndBankFilesHidesBuiltInOnesAndCancelChangesNothing)
{
    BrowserRig rig;
    auto& browser = *rig.browser;
    MouseDriver mouse (browser);
    const auto hiddenFile = rig.presetsFolder().getChildFile ("hidden.xml");

    // Opens the browser on the bank and clicks the named row's bin. It then answers at y 74, the
    // buttons' middle: x 150 hits delete and x 50 hits cancel.
    const auto deleteThroughTheBin = [&] (const juce::String& bank, const juce::String& name, bool confirm)
    {
        rig.manager->setBankFilter (bank);
        browser.open();
        const auto row = rig.rowOf (bank, name);
        EXPECT_GE (row, 0) << name;
        mouse.click (rig.binPoint (row));
        auto* popup = browser.getDeleteConfirm();
        EXPECT_NE (popup, nullptr) << name;

        if (popup != nullptr)
            mouse.click (inPopup (*popup, confirm ? 150.0f : 50.0f, 74.0f));

        EXPECT_EQ (browser.getDeleteConfirm(), nullptr) << name;
        EXPECT_TRUE (browser.isBrowserOpen()) << name;
    };

    // Cancelling changes no file and no row.
    const auto treeBefore = listTree (rig.presetsFolder());
    const auto rowsBefore = rig.rowNames();
    deleteThroughTheBin ("User", "aardvark", false);
    EXPECT_EQ (listTree (rig.presetsFolder()), treeBefore);
    EXPECT_EQ (rig.manager->getNumPresets(), 145);
    rig.manager->setBankFilter ("User");
    browser.refreshList();
    EXPECT_NE (rig.rowOf ("User", "aardvark"), -1);

    // A user preset's file is deleted; the hidden list is not touched.
    deleteThroughTheBin ("User", "aardvark", true);
    EXPECT_FALSE (rig.presetsFolder().getChildFile ("User/aardvark.xml").exists());
    EXPECT_EQ (rig.rowOf ("User", "aardvark"), -1);
    // The hidden list file appears only when a built-in preset is removed. Deleting files leaves
    // it absent.
    EXPECT_FALSE (hiddenFile.exists());

    // So is a bank preset's copy inside the presets folder.
    deleteThroughTheBin ("Zebu Pack", "Yak", true);
    EXPECT_FALSE (rig.presetsFolder().getChildFile ("Zebu Pack/p1.xml").exists());
    EXPECT_EQ (rig.rowOf ("Zebu Pack", "Yak"), -1);
    EXPECT_FALSE (hiddenFile.exists());

    // A built-in preset has no file: it is hidden.
    deleteThroughTheBin ("Factory", "Bass - Deep Sub", true);
    EXPECT_EQ (rig.rowOf ("Factory", "Bass - Deep Sub"), -1);
    // The hidden built-in preset is recorded by its bank/name key.
    EXPECT_TRUE (readText (hiddenFile).contains ("Factory/Bass - Deep Sub"));

    // A later instance lists none of them.
    rig.reopen();
    // 145 − 3 = 142 in a fresh instance, so the hidden built-in preset stays out after a restart.
    EXPECT_EQ (rig.manager->getNumPresets(), 142);
    EXPECT_EQ (rig.indexOf ("User", "aardvark"), -1);
    EXPECT_EQ (rig.indexOf ("Zebu Pack", "Yak"), -1);
    EXPECT_EQ (rig.indexOf ("Factory", "Bass - Deep Sub"), -1);
    EXPECT_NE (rig.indexOf ("User", "Quokka Lead"), -1);
}

TEST (PresetBrowser, DeletingTheCurrentPresetLeavesNoRowHighlighted)
{
    BrowserRig rig;
    auto& browser = *rig.browser;
    rig.manager->setBankFilter ("Zebu Pack");
    const auto plainName = rig.indexOf ("Zebu Pack", "Plain Name");
    rig.manager->setCurrentIndex (plainName);
    browser.open();

    // A preset listed before the current one: the same preset stays current.
    browser.showDeleteConfirm (rig.indexOf ("Zebu Pack", "Bass Quokka"));
    browser.onDeleteConfirmed();
    EXPECT_EQ (rig.manager->getCurrentIndex(), plainName - 1);
    EXPECT_EQ (rig.manager->getPresetName (rig.manager->getCurrentIndex()), "Plain Name");

    // Deleting the current preset itself clears the current index. The remaining rows are Init and
    // Yak, shown from the top.
    browser.showDeleteConfirm (rig.manager->getCurrentIndex());
    browser.onDeleteConfirmed();
    EXPECT_EQ (rig.manager->getCurrentIndex(), -1);
    EXPECT_EQ (rig.rowNames().joinIntoString ("|"), "Init|Yak");
    EXPECT_EQ (browser.getScrollOffset(), 0);

    // An index that is no longer valid asks about an empty name and deletes nothing.
    browser.showDeleteConfirm (9999);
    EXPECT_EQ (browser.getDeleteConfirm()->getPresetName(), "");
    browser.onDeleteConfirmed();
    EXPECT_EQ (rig.manager->getNumPresets(), 143);
}

TEST (PresetBrowser, TagsAreSharedThroughTheFolderAndAClearedTagStaysCleared)
{
    TempFolder temp;
    const auto folder = temp / "Presets";
    writeStandardFixture (folder);

    // Three processors and managers share one presets folder. staleC loads before any tag is set,
    // while the instances built later read the folder as each change has left it.
    auto processorA = makeProcessor();
    auto processorB = makeProcessor();
    auto managerA = std::make_unique<PresetManager> (processorA->apvts, folder);
    auto managerB = std::make_unique<PresetManager> (processorB->apvts, folder);
    auto processorC = makeProcessor();
    PresetManager staleC (processorC->apvts, folder);
    ZevraPresetBrowser browserA (*managerA);
    browserA.setBounds (0, 0, 660, 750);

    // A sets Yak to green through the tag list.
    managerA->setBankFilter ("Zebu Pack");
    browserA.open();
    {
        MouseDriver mouse (browserA);
        const auto row = (int) std::distance (browserA.getEntries().begin(),
                                              std::find_if (browserA.getEntries().begin(), browserA.getEntries().end(),
                                                            [] (const BrowserEntry& e) { return e.name == "Yak"; }));
        const auto list = browserA.getListArea();
        // x at list right − 32 and y at the row centre (24 per row + 12) hit the row's tag area,
        // as tagPoint does elsewhere.
        mouse.click ({ (float) list.getRight() - 32.0f, (float) (list.getY() + 24 * row + 12) });
        ASSERT_NE (browserA.getTagColourPopup(), nullptr);
        // 6 + 26 × 3 + 13 is the centre of row 3 of the tag list, green, which stores tag 3.
        mouse.click (inPopup (*browserA.getTagColourPopup(), 50, 6 + 26 * 3 + 13));
        EXPECT_EQ (browserA.getTagColourPopup(), nullptr);
    }

    EXPECT_EQ (managerA->getPresetTag (indexOfName (*managerA, "Yak", "Zebu Pack")), 3);

    // B, reloaded, sees it: its green filter lists Yak.
    managerB = std::make_unique<PresetManager> (processorB->apvts, folder);
    auto browserB = std::make_unique<ZevraPresetBrowser> (*managerB);
    browserB->setBounds (0, 0, 660, 750);
    browserB->open();
    browserB->onTagFilterChosen (3);
    ASSERT_EQ ((int) browserB->getEntries().size(), 1);
    EXPECT_EQ (browserB->getEntries()[0].name, "Yak");

    // B clears it; A, which still remembers green, then tags another preset.
    browserB->showTagColourPopup (browserB->getEntries()[0].presetIndex, { 560, 200 });
    browserB->onTagColourChosen (0);
    browserA.showTagColourPopup (indexOfName (*managerA, "Plain Name", "Zebu Pack"), { 560, 200 });
    // A still holds green for Yak in memory when it writes Plain Name's tag. The later instance
    // reading Yak as 0 shows A's write did not restore the tag B cleared.
    browserA.onTagColourChosen (1);

    PresetManager later (processorA->apvts, folder);
    EXPECT_EQ (later.getPresetTag (indexOfName (later, "Yak", "Zebu Pack")), 0) << "the cleared tag came back";
    EXPECT_EQ (later.getPresetTag (indexOfName (later, "Plain Name", "Zebu Pack")), 1);

    // An instance started before the tag was set never saw it; choosing "None" there still clears it.
    browserA.showTagColourPopup (indexOfName (*managerA, "Yak", "Zebu Pack"), { 560, 200 });
    // A tags Yak green again, so staleC, loaded before any tag, holds 0 for Yak while the folder
    // holds 3.
    browserA.onTagColourChosen (3);
    {
        ZevraPresetBrowser browserC (staleC);
        browserC.setBounds (0, 0, 660, 750);
        const auto yakInC = indexOfName (staleC, "Yak", "Zebu Pack");
        ASSERT_EQ (staleC.getPresetTag (yakInC), 0);
        browserC.showTagColourPopup (yakInC, { 560, 200 });
        // C already holds 0, yet choosing None must still reach the folder, which afterC checks.
        browserC.onTagColourChosen (0);
    }
    {
        PresetManager afterC (processorA->apvts, folder);
        EXPECT_EQ (afterC.getPresetTag (indexOfName (afterC, "Yak", "Zebu Pack")), 0);
    }

    // With a tag filter in force a retagged row stays until the next refresh.
    browserB = std::make_unique<ZevraPresetBrowser> (later);
    browserB->setBounds (0, 0, 660, 750);
    browserB->open();
    browserB->onTagFilterChosen (1);
    ASSERT_EQ ((int) browserB->getEntries().size(), 1);
    browserB->showTagColourPopup (browserB->getEntries()[0].presetIndex, { 560, 200 });
    // The retagged row stays listed under the old filter until refreshList runs, and then the list
    // is empty.
    browserB->onTagColourChosen (5);
    EXPECT_EQ ((int) browserB->getEntries().size(), 1);
    browserB->refreshList();
    EXPECT_TRUE (browserB->getEntries().empty());
    // browserB was declared before `later`, so it would otherwise be destroyed after the manager
    // it was built on. Resetting it here destroys it first.
    browserB.reset();
}

TEST (PresetBrowser, RowsShowTheirTagColoursAndTheCurrentPreset)
{
    BrowserRig rig;
    auto& browser = *rig.browser;
    rig.manager->setBankFilter ("Zebu Pack");
    rig.manager->setPresetTag (rig.indexOf ("Zebu Pack", "Bass Quokka"), 4);
    rig.manager->setPresetTag (rig.indexOf ("Zebu Pack", "Plain Name"), 7); // stored, but no colour the window offers
    rig.manager->setCurrentIndex (rig.indexOf ("Zebu Pack", "Yak"));
    browser.open();

    const auto image = renderComponent (browser);
    const auto dotCentre = [&] (int row) { return rig.tagPoint (row); };

    // The blue dot is matched within a tolerance of 3, while the untagged row's dot must differ by
    // more than 40.
    EXPECT_TRUE (isNear (pixelAt (image, dotCentre (1).x, dotCentre (1).y), kTagColours[4], 3));
    EXPECT_FALSE (isNear (pixelAt (image, dotCentre (2).x, dotCentre (2).y), kTagColours[4], 40));
    // Some pixels in the 8×8 square around the dot differ from its centre, which marks an outline
    // drawn around a centre of another colour.
    EXPECT_GT (countPixelsUnlike (image, juce::Rectangle<float> (8, 8).withCentre (dotCentre (2)).toNearestInt(),
                                  pixelAt (image, dotCentre (2).x, dotCentre (2).y), 2), 0)
        << "an unknown tag is drawn as the empty ring";

    // The current row is lighter than the others behind its name.
    const auto background = [&] (int row) { return pixelAt (image, rig.namePoint (row).x + 250.0f, rig.namePoint (row).y - 8.0f); };
    EXPECT_GT (background (3).getBrightness(), background (1).getBrightness());
}

TEST (PresetBrowser, ImportThroughTheLauncherListsTheNewBankAndCancelChangesNothing)
{
    BrowserRig rig;
    RecordingLauncher dialog;
    auto& browser = *rig.browser;
    browser.setFolderLauncher (dialog.launcher());
    MouseDriver mouse (browser);
    browser.open();

    const auto pack = rig.temp / "Downloads/Ocean Pack";
    // The pack sits outside the presets folder. Kelp is at its top level, Reef is in a subfolder,
    // and readme.xml is XML but not a preset.
    writePreset (pack.getChildFile ("Kelp.xml"), "Kelp", "Pads");
    writePreset (pack.getChildFile ("more/Reef.xml"), "Reef", "Keys");
    writeText (pack.getChildFile ("readme.xml"), "<Readme/>");

    mouse.click (centreOf (browser.getImportButtonArea()));
    ASSERT_EQ (dialog.launches, 1);
    EXPECT_TRUE (browser.isBrowserOpen()) << "the browser stays open while the dialog shows";

    // Cancelled: nothing changes.
    const auto treeBefore = listTree (rig.presetsFolder());
    // Answering with an empty File plays a cancelled dialog.
    dialog.answer (juce::File());
    EXPECT_EQ (listTree (rig.presetsFolder()), treeBefore);

    // A folder without presets lists nothing new.
    const auto empty = rig.temp / "Downloads/Empty";
    empty.createDirectory();
    mouse.click (centreOf (browser.getImportButtonArea()));
    dialog.answer (empty);
    EXPECT_EQ (rig.manager->getNumPresets(), 145);

    mouse.click (centreOf (browser.getImportButtonArea()));
    // There are three launches: the cancelled one, the empty folder and the pack.
    ASSERT_EQ (dialog.launches, 3);
    dialog.answer (pack);
    EXPECT_TRUE (browser.isBrowserOpen());
    EXPECT_NE (rig.rowOf ("Ocean Pack", "Kelp"), -1);
    EXPECT_NE (rig.rowOf ("Ocean Pack", "Reef"), -1);
    // 145 + 2 = 147 rows: both presets, the nested one included, and nothing from readme.xml.
    EXPECT_EQ ((int) browser.getEntries().size(), 147);

    mouse.click (centreOf (browser.getBankButtonArea()));
    EXPECT_TRUE (itemTexts (*browser.getDropdown()).contains ("OCEAN PACK"));
}

TEST (PresetBrowser, AnImportThatRenumbersThePresetsClosesAQuestionAskedMeanwhile)
{
    // A system dialog that is not modal lets the user ask to delete a preset while it shows.
    BrowserRig rig;
    RecordingLauncher dialog;
    auto& browser = *rig.browser;
    browser.setFolderLauncher (dialog.launcher());
    browser.open();
    // chooseImportFolder starts the dialog directly. Its answer is held back while a delete
    // question is asked.
    browser.chooseImportFolder();

    const auto quokkaLead = rig.indexOf ("User", "Quokka Lead");
    browser.showDeleteConfirm (quokkaLead);

    // The new preset joins the list before Quokka Lead, so the import renumbers it, as the
    // assertion below confirms.
    const auto pack = rig.temp / "Aardwolf Pack";
    writePreset (pack.getChildFile ("A.xml"), "Aardwolf", "Pads");
    dialog.answer (pack);
    ASSERT_NE (rig.indexOf ("User", "Quokka Lead"), quokkaLead) << "the import moved the preset";

    EXPECT_EQ (browser.getDeleteConfirm(), nullptr);
    EXPECT_EQ (browser.getPendingDelete(), -1);
    // With no pending delete, confirming removes nothing: 145 + 1 imported preset = 146.
    browser.onDeleteConfirmed();
    EXPECT_EQ (rig.manager->getNumPresets(), 146) << "nothing was deleted";
    EXPECT_TRUE (rig.presetsFolder().getChildFile ("User/Quokka Lead.xml").existsAsFile());
}

TEST (PresetBrowser, ADialogAnsweringAfterTheBrowserWasDestroyedDoesNothing)
{
    BrowserRig rig;
    RecordingLauncher dialog;
    rig.browser->setFolderLauncher (dialog.launcher());
    rig.browser->open();
    rig.browser->chooseImportFolder();
    ASSERT_TRUE (dialog.answer != nullptr);

    const auto pack = rig.temp / "Late Pack";
    writePreset (pack.getChildFile ("Late.xml"), "Late", "Pads");

    // The browser is destroyed while the dialog's completion is still held. Calling the completion
    // afterwards must neither import nor touch the destroyed browser.
    rig.browser.reset();
    dialog.answer (pack);
    EXPECT_FALSE (rig.presetsFolder().getChildFile ("Late Pack").exists());
    EXPECT_EQ (rig.manager->getNumPresets(), 145);
}

TEST (PresetBrowser, ClosingForgetsPopupsButKeepsTheFilters)
{
    BrowserRig rig;
    auto& browser = *rig.browser;
    browser.open();
    rig.manager->setBankFilter ("User");
    browser.onTagFilterChosen (0);

    for (const auto& show : std::vector<std::function<void()>> {
             [&] { browser.showTagColourPopup (0, { 500, 300 }); },
             [&] { browser.showBankDropdown (browser.getBankButtonArea()); },
             [&] { browser.showDeleteConfirm (0); } })
    {
        show();
        // Two children: the search box and the popup just shown.
        ASSERT_EQ (browser.getNumChildComponents(), 2);
        browser.close();
        EXPECT_EQ (browser.getNumChildComponents(), 1) << "only the search box remains";
        EXPECT_EQ (browser.getPendingDelete(), -1);
        EXPECT_EQ (browser.getTagTarget(), -1);
        browser.open();
    }

    EXPECT_EQ (rig.manager->getBankFilter(), "User");

    // Destroyed with a popup open.
    browser.showDeleteConfirm (0);
    // The browser is destroyed with a confirmation still open. The test expects its destructor to
    // finish normally.
    rig.browser.reset();
}

namespace
{
// The browser open on the user bank, which lists "aardvark", "init" and "Quokka Lead".
struct UserBankBrowser : BrowserRig
{
    // As a member it is built after the BrowserRig base, so *browser already exists when the
    // driver is attached.
    MouseDriver mouse { *browser };

    UserBankBrowser()
    {
        manager->setBankFilter ("User");
        browser->open();
    }
};
} // namespace

TEST (PresetBrowser, AQuestionOpenWhileTheListChangesActsOnThePresetItNamesOrOnNothing)
{
    struct Change
    {
        const char* name;
        std::function<void (BrowserRig&)> make;
        bool keepsTheNamedPreset;
    };

    // Each change adds a preset listed before Quokka Lead ("Aaa Saved", "Aab Imported" in "Aab
    // Pack", "Aac Found"), so its old index now names another preset. The last change also removes
    // Quokka Lead's file.
    const Change changes[] {
        { "a save", [] (BrowserRig& r) { EXPECT_TRUE (r.manager->saveUserPreset ("Aaa Saved")); }, true },
        { "an import", [] (BrowserRig& r)
          {
              const auto pack = r.temp / "Downloads/Aab Pack";
              writePreset (pack.getChildFile ("Aab.xml"), "Aab Imported", "Pads");
              EXPECT_EQ (r.manager->importBank (pack), 1);
          }, true },
        { "a rescan", [] (BrowserRig& r)
          {
              writePreset (r.presetsFolder().getChildFile ("User/Aac.xml"), "Aac Found", "User");
              r.manager->rescanPresets();
          }, true },
        { "a rescan after its file went", [] (BrowserRig& r)
          {
              r.presetsFolder().getChildFile ("User/Quokka Lead.xml").deleteFile();
              writePreset (r.presetsFolder().getChildFile ("User/Aac.xml"), "Aac Found", "User");
              r.manager->rescanPresets();
          }, false },
    };

    for (const auto& change : changes)
    {
        // Every change is tried against both an open delete question and an open tag list.
        for (const bool deletion : { true, false })
        {
            const auto name = juce::String (change.name) + (deletion ? ", delete" : ", tag");
            UserBankBrowser rig;
            auto& browser = *rig.browser;
            auto& manager = *rig.manager;
            auto& mouse = rig.mouse;

            const auto asked = rig.indexOf ("User", "Quokka Lead");
            const auto row = rig.rowOf ("User", "Quokka Lead");
            mouse.click (deletion ? rig.binPoint (row) : rig.tagPoint (row));
            ASSERT_TRUE (deletion ? browser.getDeleteConfirm() != nullptr : browser.getTagColourPopup() != nullptr) << name;

            change.make (rig);
            // This is the key of whatever preset now holds the index the question was asked about,
            // and it must differ from Quokka Lead.
            const auto nowThere = manager.getPresetKey (asked);
            ASSERT_NE (nowThere, "User/Quokka Lead") << name << ": the change must move the preset";
            const auto count = manager.getNumPresets();

            // Drawn again, the rows follow the list, and the question stays open.
            renderComponent (browser);
            for (const auto& entry : browser.getEntries())
                EXPECT_EQ (manager.getPresetKey (entry.presetIndex), entry.bank + "/" + entry.name) << name;

            if (deletion)
            {
                auto* popup = browser.getDeleteConfirm();
                ASSERT_NE (popup, nullptr) << name;
                mouse.click (inPopup (*popup, 150.0f, 74.0f));
                EXPECT_EQ (browser.getDeleteConfirm(), nullptr) << name;
            }
            else
            {
                auto* popup = browser.getTagColourPopup();
                ASSERT_NE (popup, nullptr) << name;
                // 6 + 26 × 4 + 13 = 123, the centre of row 4 of the tag list.
                mouse.click (inPopup (*popup, 50.0f, 6.0f + 26.0f * 4.0f + 13.0f)); // blue
                EXPECT_EQ (browser.getTagColourPopup(), nullptr) << name;
            }

            // The preset that took the old place in the list is untouched.
            const auto other = indexOfName (manager, nowThere.fromFirstOccurrenceOf ("/", false, false),
                                             nowThere.upToFirstOccurrenceOf ("/", false, false));
            ASSERT_NE (other, -1) << name;
            EXPECT_EQ (manager.getPresetTag (other), 0) << name;

            // When Quokka Lead is gone, neither question may act: the count is unchanged and no
            // preset gains a tag.
            if (! change.keepsTheNamedPreset)
            {
                EXPECT_EQ (manager.getNumPresets(), count) << name << ": nothing was deleted";
                for (int i = 0; i < count; ++i)
                    EXPECT_EQ (manager.getPresetTag (i), 0) << name << ": nothing was tagged";
            }
            else if (deletion)
            {
                EXPECT_EQ (manager.getNumPresets(), count - 1) << name;
                EXPECT_EQ (rig.indexOf ("User", "Quokka Lead"), -1) << name;
                EXPECT_FALSE (rig.presetsFolder().getChildFile ("User/Quokka Lead.xml").exists()) << name;
            }
            else
            {
                EXPECT_EQ (manager.getPresetTag (rig.indexOf ("User", "Quokka Lead")), 4) << name;
            }
        }
    }
}

TEST (PresetBrowser, RowsFollowTheLibraryWhenItChangesUnderThem)
{
    UserBankBrowser rig;
    auto& browser = *rig.browser;
    auto& manager = *rig.manager;
    auto& mouse = rig.mouse;
    ASSERT_EQ (rig.rowNames().joinIntoString ("|"), "aardvark|init|Quokka Lead");

    // A save shifts the list; a click on a row not yet drawn again picks the preset that row showed.
    ASSERT_TRUE (manager.saveUserPreset ("Aaa Saved"));
    // The rows are not yet drawn again after the save. Row 2 still shows Quokka Lead, and the
    // click loads that preset, not the one now at its old index.
    mouse.click (rig.namePoint (2));
    EXPECT_EQ (rig.selections, std::vector<int> { rig.indexOf ("User", "Quokka Lead") });

    // At the window's next refresh the rows are the library's as it stands, and are drawn again.
    browser.open();
    ASSERT_TRUE (manager.saveUserPreset ("Aab Saved"));
    // RepaintRecorder collects repainted areas, so a non-empty list shows that
    // refreshCurrentPreset asked for a redraw.
    auto& repaints = RepaintRecorder::attachTo (browser);
    browser.refreshCurrentPreset();
    EXPECT_FALSE (repaints.areas.isEmpty());
    EXPECT_EQ (rig.rowNames().joinIntoString ("|"), "Aaa Saved|Aab Saved|aardvark|init|Quokka Lead");
    for (const auto& entry : browser.getEntries())
        EXPECT_EQ (manager.getPresetKey (entry.presetIndex), entry.bank + "/" + entry.name);

    // A row whose preset left the list does nothing when clicked.
    rig.selections.clear();
    rig.presetsFolder().getChildFile ("User/aardvark.xml").deleteFile();
    manager.rescanPresets();
    // Row 2 showed aardvark, whose file is gone after the rescan. The click loads nothing and
    // leaves the browser open.
    mouse.click (rig.namePoint (2));
    EXPECT_TRUE (rig.selections.empty());
    EXPECT_TRUE (browser.isBrowserOpen());
    EXPECT_EQ (rig.rowOf ("User", "aardvark"), -1);
}
