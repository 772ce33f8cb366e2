/*
 * Runs the preset browser page: it builds filtered, sorted rows from the PresetManager, paints
 * them under header buttons over a dimmed backdrop, and turns clicks, hovering and wheel motion
 * into selections, popups and manager calls. rebuildRows also records the library's name and bank
 * list in libraryAtRebuild; paint, the wheel, refreshCurrentPreset and a click on a vanished
 * preset compare that record with the manager and rebuild when it differs. The three popups are
 * owned here and get mouse events forwarded from this component. A popup's preset is held as a
 * ListedPreset and looked up again when the answer comes, because the list may have been
 * renumbered meanwhile.
 */
#include "ui/browser/ZevraPresetBrowser.h"

#include "presets/PresetManager.h"
#include "ui/browser/DeleteConfirmPopup.h"
#include "ui/browser/DropdownPopup.h"
#include "ui/browser/TagColorPopup.h"
#include "ui/browser/TagColours.h"
#include "ui/controls/KeyboardFocus.h"
#include "ui/look/PanelFills.h"
#include "ui/look/SeparatorLine.h"
#include "ui/look/ZevraColours.h"
#include "ui/look/ZevraFonts.h"
#include "ui/popups/PopupHelpers.h"

#include <algorithm>

namespace
{
// Fraction of the width and of the height left as margin on each side of the panel.
constexpr float kPanelInset = 0.08f;
const juce::Colour kButtonFill { 0x0fffffff };
const juce::Colour kPlaceholder { 0x59c8beaa };

// Built once on first use and returned by reference; paint relies on its length to strip it back
// off a label.
const juce::String& dropdownMark()
{
    static const juce::String mark = juce::String::fromUTF8 (" \xe2\x96\xbe");
    return mark;
}

// Truncates the inset and clamps the size at zero: 1000 x 600 gives ix 80, iy 48 and the panel
// {80, 48, 840, 504}. The float version below keeps fractions, so the two can differ by under a
// pixel.
juce::Rectangle<int> panelFor (juce::Rectangle<int> bounds)
{
    const auto ix = (int) ((float) bounds.getWidth() * kPanelInset);
    const auto iy = (int) ((float) bounds.getHeight() * kPanelInset);
    return { ix, iy, juce::jmax (0, bounds.getWidth() - 2 * ix), juce::jmax (0, bounds.getHeight() - 2 * iy) };
}

juce::Rectangle<float> panelFor (juce::Rectangle<float> bounds)
{
    return bounds.reduced (bounds.getWidth() * kPanelInset, bounds.getHeight() * kPanelInset);
}

// Truncated to whole pixels, so a label measured here may be up to a pixel wider in fact.
int textWidth (const juce::Font& font, const juce::String& text)
{
    return (int) font.getStringWidthFloat (text);
}

// Alpha is a fraction of 255, rounded: 0.35 gives roundToInt (89.25) = 89.
juce::Colour whiteAt (float alpha)
{
    return juce::Colours::white.withAlpha ((juce::uint8) juce::roundToInt (alpha * 255.0f));
}

// The dialog allows folders only; `done` receives whatever result the chooser holds when it
// finishes.
void launchSystemFolderChooser (juce::FileChooser& chooser, std::function<void (const juce::File&)> done)
{
    chooser.launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories,
                         [done = std::move (done)] (const juce::FileChooser& finished) { done (finished.getResult()); });
}
} // namespace

ZevraPresetBrowser::ZevraPresetBrowser (PresetManager& manager)
    : presetManager (manager)
{
    // Hidden until open(); paint and the mouse handlers also do nothing while isOpen is false.
    setVisible (false);
    setInterceptsMouseClicks (true, true);
    // Tab from the search box must never reach the page's buttons under the browser, where Return would press them.
    setFocusContainerType (FocusContainerType::keyboardFocusContainer);

    // The editor draws nothing of its own around the text: paint draws the field's rounded fill
    // and magnifier behind it.
    const auto transparent = juce::Colour (0x00000000);
    searchBox.setColour (juce::TextEditor::backgroundColourId, transparent);
    searchBox.setColour (juce::TextEditor::outlineColourId, transparent);
    searchBox.setColour (juce::TextEditor::focusedOutlineColourId, transparent);
    searchBox.setColour (juce::TextEditor::textColourId, kText);
    searchBox.setTextToShowWhenEmpty ("Search presets...", kPlaceholder);
    searchBox.setFont (getMonoFont (12.0f));
    // The left indent of 24 keeps typed text clear of the magnifier, which paint draws from 8 to
    // 19 px inside the field.
    searchBox.setIndents (24, 8);
    searchBox.onTextChange = [this] { onSearchTextChanged(); };
    addAndMakeVisible (searchBox);

    // Filled once here so getEntries has rows before the first open.
    refreshList();
}

ZevraPresetBrowser::~ZevraPresetBrowser()
{
    // The dialog goes first: its callback must never find a half-destroyed browser.
    importChooser.reset();
    // The close functions also clear pendingDelete and tagTarget along with their popups.
    closeDeleteConfirm();
    closeDropdown();
    closeTagColourPopup();
    entries.clear();
}

juce::Rectangle<int> ZevraPresetBrowser::getPanelArea() const noexcept
{
    return panelFor (getLocalBounds());
}

void ZevraPresetBrowser::open()
{
    // Set before the list is rebuilt and painted, since paint returns at once while it is false.
    isOpen = true;
    setVisible (true);
    toFront (true);

    // Cleared first, so the rebuilt list does not wait for the posted text-change message.
    searchBox.clear();
    // Rebuilds with the empty search and scrolls the current preset into the middle.
    refreshList();
    grabKeyboardFocusIfShowing (searchBox);
    repaint();
}

void ZevraPresetBrowser::close()
{
    // Every popup is closed first, so none stays behind with a target from this session.
    closeDeleteConfirm();
    closeTagColourPopup();
    closeDropdown();
    isOpen = false;

    // Hiding passes the keyboard to the page, which holds it as after a click on it: no preset button takes it.
    setVisible (false);
}

// Rows are every preset passing the bank filter (empty means all), the tag filter (0 means all)
// and the search, a case-insensitive substring of name, category or bank.
void ZevraPresetBrowser::rebuildRows()
{
    entries.clear();
    libraryAtRebuild.clear();

    const auto search = searchBox.getText().toLowerCase();
    const auto bankFilter = presetManager.getBankFilter();

    for (int i = 0; i < presetManager.getNumPresets(); ++i)
    {
        BrowserEntry entry { i, presetManager.getPresetName (i), presetManager.getPresetCategory (i),
                             presetManager.getPresetBank (i) };
        // Recorded before any filter, so the record covers every preset and rowsMatchLibrary can
        // compare whole lists.
        libraryAtRebuild.emplace_back (entry.name, entry.bank);

        if (bankFilter.isNotEmpty() && entry.bank != bankFilter)
            continue;

        if (tagFilter >= 1 && presetManager.getPresetTag (i) != tagFilter)
            continue;

        if (search.isNotEmpty() && ! entry.name.toLowerCase().contains (search)
            && ! entry.category.toLowerCase().contains (search) && ! entry.bank.toLowerCase().contains (search))
            continue;

        entries.push_back (std::move (entry));
    }

    // Each entry keeps its presetIndex, so a sorted row still maps back to the manager's list.
    std::sort (entries.begin(), entries.end(), browserEntryLess);
}

void ZevraPresetBrowser::refreshList()
{
    rebuildRows();

    // The current preset's row is centred in the list, as far as the list can scroll.
    const auto current = presetManager.getCurrentIndex();
    const auto found = std::find_if (entries.begin(), entries.end(),
                                     [current] (const BrowserEntry& e) { return e.presetIndex == current; });

    if (found == entries.end())
    {
        scrollOffset = 0;
    }
    else
    {
        const auto row = (int) std::distance (entries.begin(), found);
        // Puts the row's centre at half the list height: row 10 with a 400 px list gives 240 - 200
        // + 12 = 52. A row near the top gives a negative value and stays at 0.
        const auto centred = (int) ((float) (kRowHeight * row) - (float) listArea.getHeight() / 2.0f + 12.0f);
        scrollOffset = centred < 0 ? 0 : juce::jmin (centred, maxScrollOffset());
    }

    // The bank label, and so the bank button's width, follows the bank filter.
    layoutHeader();
}

void ZevraPresetBrowser::refreshCurrentPreset()
{
    // Updated even while closed, so an index change made before opening does not count later.
    const auto currentMoved = seenCurrentIndex.update (presetManager.getCurrentIndex());

    // A list that changed under the open rows is brought in here too, not only by the next repaint.
    if (isOpen && (syncRowsWithLibrary() || currentMoved))
        repaint();
}

bool ZevraPresetBrowser::rowsMatchLibrary() const
{
    // A preset added, removed, renamed, moved or put in another bank counts as a change; a changed
    // tag or category does not.
    if ((int) libraryAtRebuild.size() != presetManager.getNumPresets())
        return false;

    for (int i = 0; i < (int) libraryAtRebuild.size(); ++i)
        if (libraryAtRebuild[(size_t) i].first != presetManager.getPresetName (i)
            || libraryAtRebuild[(size_t) i].second != presetManager.getPresetBank (i))
            return false;

    return true;
}

bool ZevraPresetBrowser::syncRowsWithLibrary()
{
    // Nothing is touched when the lists match.
    if (rowsMatchLibrary())
        return false;

    rebuildRows();
    // The old offset is kept where it still fits: shrinking to 10 rows in a 400 px list makes the
    // maximum 0, so the offset becomes 0.
    scrollOffset = juce::jlimit (0, maxScrollOffset(), scrollOffset);

    // A hovered row past the new end would name no entry.
    if (hoveredRow >= (int) entries.size())
        hoveredRow = -1;

    return true;
}

void ZevraPresetBrowser::onSearchTextChanged()
{
    refreshList();
    repaint();
}

int ZevraPresetBrowser::maxScrollOffset() const
{
    // 50 rows in a 400 px list give 1200 - 400 = 800; rows that all fit give 0.
    return juce::jmax (0, kRowHeight * (int) entries.size() - listArea.getHeight());
}

void ZevraPresetBrowser::resized()
{
    const auto panel = getPanelArea();
    // layoutHeader then moves the search box beside the tag button; these bounds remain only when
    // that space is 60 px or less.
    searchBox.setBounds (panel.getX() + 198, panel.getY() + 50, panel.getWidth() - 218, 28);
    // 20 px margins at the sides and bottom, 88 px from the panel's top for the header (88 + 20 =
    // 108).
    listArea = { panel.getX() + 20, panel.getY() + 88, panel.getWidth() - 40, panel.getHeight() - 108 };
    layoutHeader();
}

juce::String ZevraPresetBrowser::bankButtonLabel() const
{
    const auto bank = presetManager.getBankFilter();
    // "BANK: ALL" without a filter, else the bank name upper-cased, with the dropdown mark
    // appended either way.
    return "BANK: " + (bank.isEmpty() ? juce::String ("ALL") : bank.toUpperCase()) + dropdownMark();
}

void ZevraPresetBrowser::layoutHeader()
{
    const auto panel = panelFor (getLocalBounds().toFloat());

    // Must match the rectangle paint draws for "IMPORT BANK", or clicks and drawing would
    // disagree.
    importButtonArea = { juce::roundToInt (panel.getRight() - 115.0f), juce::roundToInt (panel.getY() + 16.0f), 95, 24 };

    // The button fits its label plus 20 px, at least 82 and at most kMaxBankButtonWidth.
    const auto labelWidth = textWidth (getMonoFont (11.0f), bankButtonLabel()) + 20;
    bankButtonArea = { (int) panel.getX() + 20, (int) panel.getY() + 50,
                       juce::jlimit (82, kMaxBankButtonWidth, labelWidth), 28 };
    tagButtonArea = { bankButtonArea.getRight() + 8, bankButtonArea.getY(), 82, 28 };

    const auto searchX = tagButtonArea.getRight() + 8;
    const auto searchWidth = (int) (panel.getRight() - (float) searchX - 20.0f);

    // The search box takes what is left to 20 px from the panel's right edge, but only if that is
    // over 60 px.
    if (searchWidth > 60)
        searchBox.setBounds (searchX, tagButtonArea.getY(), searchWidth, 28);
}

void ZevraPresetBrowser::paint (juce::Graphics& g)
{
    if (! isOpen)
        return;

    // The rows drawn are always the library's as it stands: a stale row would name another preset.
    syncRowsWithLibrary();

    // The dimmed backdrop covers the whole component; the panel is drawn on top of it.
    g.fillAll (juce::Colour (0xb2000000));

    const auto panel = panelFor (getLocalBounds().toFloat());
    drawOutlinedPanel (g, panel, 16.0f, kOutline);

    g.setColour (kText);
    g.setFont (getTitleFont (18.0f).withExtraKerningFactor (1.0f / 18.0f));
    g.drawText ("PRESETS", juce::Rectangle<int> ((int) panel.getX() + 20, (int) panel.getY() + 14, 100, 28),
                juce::Justification::centredLeft, true);

    const juce::Rectangle<float> importButton (panel.getRight() - 115.0f, panel.getY() + 16.0f, 95.0f, 24.0f);
    g.setColour (kButtonFill);
    g.fillRoundedRectangle (importButton, 4.0f);
    g.setColour (kTextDim);
    g.setFont (getMonoFont (11.0f));
    g.drawText ("IMPORT BANK", importButton, juce::Justification::centred, true);

    const auto bankFiltered = presetManager.getBankFilter().isNotEmpty();
    g.setColour (kButtonFill);
    g.fillRoundedRectangle (bankButtonArea.toFloat(), 6.0f);
    g.setColour (bankFiltered ? kText : kTextDim);
    // Inset so that a shortened label keeps clear of the button's rounded ends.
    auto labelArea = bankButtonArea.reduced (6, 0);
    const auto label = bankButtonLabel();

    // A label too wide for the inset area takes the other branch.
    if (textWidth (getMonoFont (11.0f), label) <= labelArea.getWidth())
    {
        g.drawText (label, labelArea, juce::Justification::centred, true);
    }
    else
    {
        // A long bank name gives way, the mark stays: the button still reads as a list to open.
        const auto mark = labelArea.removeFromRight (textWidth (getMonoFont (11.0f), dropdownMark()) + 1);
        // Dropping the mark's length removes exactly the appended mark; the rest is cut with an
        // ellipsis if still too long.
        g.drawText (label.dropLastCharacters (dropdownMark().length()), labelArea, juce::Justification::centredLeft, true);
        g.drawText (dropdownMark(), mark, juce::Justification::centredRight, false);
    }

    g.setColour (kButtonFill);
    g.fillRoundedRectangle (tagButtonArea.toFloat(), 6.0f);

    // A tag filter of 0 shows "TAG: ALL"; 1 to 5 show the colour's dot and name.
    if (isShownTag (tagFilter))
    {
        const auto centreY = (float) tagButtonArea.getCentreY();
        g.setColour (kTagColours[tagFilter]);
        g.fillEllipse ((float) tagButtonArea.getX() + 10.0f, centreY - 4.0f, 8.0f, 8.0f);
        g.setColour (kText);
        g.drawText (juce::String (kTagNames[tagFilter]).toUpperCase() + dropdownMark(),
                    tagButtonArea.withTrimmedLeft (22).withTrimmedRight (4), juce::Justification::centredLeft, true);
    }
    else
    {
        g.setColour (kTextDim);
        g.drawText ("TAG: ALL" + dropdownMark(), tagButtonArea, juce::Justification::centred, true);
    }

    // Drawn on this component behind the search box child, which paints over it.
    const auto search = searchBox.getBounds().toFloat();
    g.setColour (juce::Colour (0x0affffff));
    g.fillRoundedRectangle (search, 6.0f);
    g.setColour (kPlaceholder);
    g.drawEllipse (search.getX() + 8.0f, search.getCentreY() - 5.0f, 9.0f, 9.0f, 1.2f);
    g.drawLine (search.getX() + 15.5f, search.getCentreY() + 3.0f, search.getX() + 19.0f, search.getCentreY() + 6.5f, 1.2f);

    drawPresetList (g);
}

void ZevraPresetBrowser::drawPresetList (juce::Graphics& g)
{
    const auto list = listArea.toFloat();
    const auto right = list.getRight();

    g.setColour (juce::Colour (0xff0d0a16).withAlpha ((juce::uint8) 0x80));
    g.fillRoundedRectangle (list, 6.0f);

    juce::Graphics::ScopedSaveState savedState (g);
    // Rows partly scrolled out are cut at the list's edges.
    g.reduceClipRegion (listArea);

    const auto current = presetManager.getCurrentIndex();

    for (int r = 0; r < (int) entries.size(); ++r)
    {
        // Scrolling 52 px puts row 2's top 4 px above the list: it is still drawn, clipped.
        const auto top = listArea.getY() + kRowHeight * r - scrollOffset;

        if (top + kRowHeight < listArea.getY())
            continue;

        if (top > listArea.getBottom())
            break;

        const auto& entry = entries[(size_t) r];
        const auto topF = (float) top;
        // Matched by presetIndex, so the current preset is marked wherever sorting and filtering
        // put its row.
        const auto isCurrent = entry.presetIndex == current;
        const auto isHovered = r == hoveredRow;

        if (isCurrent)
        {
            g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x14));
            g.fillRect (list.getX(), topF, list.getWidth(), (float) kRowHeight);
        }

        // Current wins over hovered, hovered over the rest.
        g.setColour (isCurrent ? kGold : isHovered ? kText : kTextFaint);
        g.setFont (getSansFont (12.0f));
        g.drawText (entry.name, juce::Rectangle<float> (list.getX() + 10.0f, topF, juce::jmax (0.0f, list.getWidth() - 118.0f), 24.0f),
                    juce::Justification::centredLeft, true);

        g.setColour (kPlaceholder);
        g.setFont (getMonoFont (9.0f));
        g.drawText (entry.bank.toUpperCase(), juce::Rectangle<float> (right - 104.0f, topF, 56.0f, 24.0f),
                    juce::Justification::centredRight, true);

        // Part 2 is the tag band and part 3 the delete band, as partAt counts them.
        const auto tagHovered = isHovered && hoveredPart == 2;
        const auto radius = tagHovered ? 5.0f : 4.0f;
        // Centred 32 px from the right edge, inside the 20 to 44 px band partAt gives to the tag.
        const auto dot = juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre ({ right - 32.0f, topF + 12.0f });
        // Read from the manager at each paint, so a tag set elsewhere shows without a rebuild.
        const auto tag = presetManager.getPresetTag (entry.presetIndex);

        if (isShownTag (tag))
        {
            g.setColour (tagHovered ? kTagColours[tag].brighter (0.3f) : kTagColours[tag]);
            g.fillEllipse (dot);
        }
        else
        {
            g.setColour (whiteAt (tagHovered ? 0.35f : isHovered ? 0.15f : 0.08f));
            g.drawEllipse (dot, tagHovered ? 1.2f : 0.8f);
        }

        // The delete icon is centred 10 px from the right, inside the last 20 px that partAt
        // treats as part 3.
        const auto cx = right - 10.0f;
        const auto cy = topF + 12.0f;
        g.setColour (whiteAt (isHovered && hoveredPart == 3 ? 0.55f : isHovered ? 0.25f : 0.12f));
        g.drawLine (cx - 3.5f, cy - 4.0f, cx + 3.5f, cy - 4.0f, 1.0f);
        g.drawLine (cx - 1.5f, cy - 6.0f, cx + 1.5f, cy - 6.0f, 1.0f);
        g.drawLine (cx - 3.5f, cy - 4.0f, cx - 2.8f, cy + 4.0f, 1.0f);
        g.drawLine (cx + 3.5f, cy - 4.0f, cx + 2.8f, cy + 4.0f, 1.0f);
        g.drawLine (cx - 2.8f, cy + 4.0f, cx + 2.8f, cy + 4.0f, 1.0f);

        g.setColour (kOutline);
        drawSeparatorLine (g, list.getX() + 8.0f, right - 8.0f, topF + 24.0f, 0.5f);
    }
}

int ZevraPresetBrowser::rowAt (juce::Point<int> p) const
{
    if (! listArea.contains (p))
        return -1;

    // With p 30 px below the list's top and a 52 px scroll: 82 / 24 = row 3. Points below the last
    // row give -1.
    const auto row = (p.y - listArea.getY() + scrollOffset) / kRowHeight;
    return row >= 0 && row < (int) entries.size() ? row : -1;
}

int ZevraPresetBrowser::partAt (int x) const
{
    const auto right = listArea.getRight();
    // Measured from the list's right edge, say 900: x 885 gives 3 (delete), x 870 gives 2 (tag), x
    // 855 or less gives 1 (the row).
    return x >= right - 20 ? 3 : x < right - 44 ? 1 : 2;
}

void ZevraPresetBrowser::mouseMove (const juce::MouseEvent& e)
{
    if (! isOpen)
        return;

    const auto p = e.getEventRelativeTo (this).getPosition();

    // A pointer over the confirmation or the dropdown is handed to it and the row hover stays as
    // it was.
    if (deletePopup != nullptr && deletePopup->getBounds().contains (p))
    {
        deletePopup->mouseMove (e.getEventRelativeTo (deletePopup.get()));
        return;
    }

    if (dropdown != nullptr && dropdown->getBounds().contains (p))
    {
        dropdown->mouseMove (e.getEventRelativeTo (dropdown.get()));
        return;
    }

    const auto row = rowAt (p);
    // Part 0 means no row is under the pointer.
    const auto part = row < 0 ? 0 : partAt (p.x);

    // Repaints only when the hovered row or part changed.
    if (row != hoveredRow || part != hoveredPart)
    {
        hoveredRow = row;
        hoveredPart = part;
        repaint();
    }
}

void ZevraPresetBrowser::mouseExit (const juce::MouseEvent&)
{
    if (hoveredRow >= 0)
    {
        hoveredRow = -1;
        repaint();
    }
}

void ZevraPresetBrowser::mouseDown (const juce::MouseEvent& e)
{
    const auto p = e.getEventRelativeTo (this).getPosition();

    // An open popup takes the click first: inside it answers, anywhere else the click only closes it.
    const auto routeToPopup = [&] (auto& popup, auto closeIt)
    {
        // closeIt is a member function pointer, called on this browser when the click lands
        // outside the popup.
        if (popup == nullptr)
            return false;

        if (popup->getBounds().contains (p))
            popup->mouseDown (e.getEventRelativeTo (popup.get()));
        else
            (this->*closeIt)();

        return true;
    };

    // Only the first open popup in this order gets the click.
    if (routeToPopup (deletePopup, &ZevraPresetBrowser::closeDeleteConfirm)
        || routeToPopup (tagPopup, &ZevraPresetBrowser::closeTagColourPopup)
        || routeToPopup (dropdown, &ZevraPresetBrowser::closeDropdown))
    {
        repaint();
        return;
    }

    // A click on the backdrop outside the panel closes the browser.
    if (! getPanelArea().contains (p))
    {
        close();
        return;
    }

    if (bankButtonArea.contains (p))
    {
        showBankDropdown (bankButtonArea);
        return;
    }

    if (tagButtonArea.contains (p))
    {
        showTagFilterDropdown (tagButtonArea);
        return;
    }

    if (importButtonArea.contains (p))
    {
        chooseImportFolder();
        return;
    }

    if (! listArea.contains (p))
        return;

    // The same arithmetic as rowAt; p is already inside the list.
    const auto row = (scrollOffset + p.y - listArea.getY()) / kRowHeight;

    if (row < 0 || row >= (int) entries.size())
        return;

    // The preset the row showed, wherever the library lists it now; nothing when it is gone.
    const auto index = findListedPreset (presetManager, listedPresetOf (entries[(size_t) row]));

    // The row is stale: the rows are rebuilt and the click acts on nothing else.
    if (index < 0)
    {
        syncRowsWithLibrary();
        repaint();
        return;
    }

    switch (partAt (p.x))
    {
        // Part 3 asks before deleting; part 2 opens the tag list at the click.
        case 3:  showDeleteConfirm (index); break;
        case 2:  showTagColourPopup (index, p); break;
        default:
        {
            // The owner may answer by closing the whole window.
            juce::Component::SafePointer<ZevraPresetBrowser> alive (this);

            if (onPresetSelected)
                onPresetSelected (index);

            // Closes only if the callback left this browser alive.
            if (alive != nullptr)
                close();
            break;
        }
    }
}

void ZevraPresetBrowser::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (! isOpen)
        return;

    // Synced first, so the clamp below uses the current row count.
    syncRowsWithLibrary();
    // A deltaY of 0.12 moves 24 px, one row; a negative deltaY scrolls further down the list.
    const auto scrolled = scrollOffset - (int) (wheel.deltaY * 200.0f);
    scrollOffset = scrolled < 0 ? 0 : juce::jmin (scrolled, maxScrollOffset());

    // Scrolling closes any open popup, so none stays over rows that moved.
    closeDeleteConfirm();
    closeTagColourPopup();
    closeDropdown();
    repaint();
}

//==============================================================================
void ZevraPresetBrowser::showTagColourPopup (int index, juce::Point<int> click)
{
    closeTagColourPopup();
    // The target is recorded by index and key now, and looked up again when a colour is chosen.
    tagTarget = listedPresetAt (presetManager, index);

    // Opens 114 px left and 84 px above the click, kept inside the list: a click at (700, 300)
    // over a list spanning y 120 to 520 gives (586, 216); a click at y 150 gives y 120.
    const auto x = juce::jmax (listArea.getX(), click.x - 114);
    const auto y = click.y - 84 < listArea.getY() ? listArea.getY()
                                                  : juce::jmin (click.y - 84, listArea.getBottom() - TagColorPopup::kHeight);

    auto& popup = showPopup (tagPopup, std::make_unique<TagColorPopup>(), *this,
                             { x, y, TagColorPopup::kWidth, TagColorPopup::kHeight });
    // The popup's answer goes through onTagColourChosen, which resolves the target again.
    popup.onSelect = [this] (int colour) { onTagColourChosen (colour); };
}

void ZevraPresetBrowser::closeTagColourPopup()
{
    // With no popup open, tagTarget is left as it is.
    if (tagPopup == nullptr)
        return;

    closePopup (tagPopup);
    tagTarget = {};
}

juce::Rectangle<int> ZevraPresetBrowser::dropdownBounds (juce::Rectangle<int> button, int width, int height) const
{
    // Kept inside the page: a list taller than the room between its button and the bottom of the preset
    // list is shortened (it scrolls), one wider than the room to the right is narrowed (its texts are
    // shortened).
    const auto top = juce::jmax (0, button.getBottom() + 2);
    // The list's bottom or 10 px above the page's bottom, whichever is higher.
    const auto bottom = juce::jmin (getHeight() - 10, listArea.getBottom());
    const auto fitted = DropdownPopup::heightForRoom (height, bottom - top);
    const auto y = juce::jmin (top, juce::jmax (0, getHeight() - fitted - 10));
    // Narrowed to end 10 px before the page's right edge, at least 1 px: width 200 from x 900 on a
    // 1000 px page gives 90.
    const auto w = juce::jmax (1, juce::jmin (width, getWidth() - 10 - button.getX()));
    return { button.getX(), y, w, fitted };
}

void ZevraPresetBrowser::showBankDropdown (juce::Rectangle<int> button)
{
    closeDropdown();

    auto names = presetManager.getBankNames();
    // Sorted ignoring case; item 0 is "ALL" and item i + 1 is names[i].
    std::sort (names.begin(), names.end(),
               [] (const juce::String& a, const juce::String& b) { return a.compareIgnoreCase (b) < 0; });

    std::vector<DropdownItem> items { { "ALL", juce::Colour() } };
    for (const auto& name : names)
        items.push_back ({ name.toUpperCase(), juce::Colour() });

    int selected = 0;
    const auto filter = presetManager.getBankFilter();

    // Exact match only; without one, "ALL" stays marked.
    if (filter.isNotEmpty())
        for (int i = 0; i < names.size(); ++i)
            if (names[i] == filter)
                selected = i + 1;

    const auto font = getMonoFont (10.0f);
    int widest = 0;
    for (const auto& item : items)
        widest = juce::jmax (widest, textWidth (font, item.text));

    const auto height = DropdownPopup::heightFor ((int) items.size());
    // Wide enough for the longest upper-cased name plus 30 px, at least 140 px.
    auto& popup = showPopup (dropdown, std::make_unique<DropdownPopup> (std::move (items), selected), *this,
                             dropdownBounds (button, juce::jmax (140, widest + 30), height));
    // The sorted names are copied into the callback, so the chosen item maps to the list the user
    // saw.
    popup.onSelect = [this, names] (int item) { onBankChosen (names, item); };
}

void ZevraPresetBrowser::showTagFilterDropdown (juce::Rectangle<int> button)
{
    closeDropdown();

    // Items 0 to 5 line up with tag values, so tagFilter doubles as the selected item.
    std::vector<DropdownItem> items { { "ALL TAGS", juce::Colour() } };
    for (int i = 1; i < kNumTagColours; ++i)
        items.push_back ({ juce::String (kTagNames[i]).toUpperCase(), kTagColours[i] });

    auto& popup = showPopup (dropdown, std::make_unique<DropdownPopup> (std::move (items), tagFilter), *this,
                             dropdownBounds (button, 130, 180));
    popup.onSelect = [this] (int item) { onTagFilterChosen (item); };
}

void ZevraPresetBrowser::closeDropdown()
{
    closePopup (dropdown);
}

void ZevraPresetBrowser::showDeleteConfirm (int index)
{
    // Only one popup is open at a time while the question is asked.
    closeDropdown();
    closeTagColourPopup();
    closeDeleteConfirm();
    // Recorded by index and key now, and resolved again when the user confirms.
    pendingDelete = listedPresetAt (presetManager, index);

    // Centred in the preset list.
    const juce::Rectangle<int> bounds (listArea.getX() + listArea.getWidth() / 2 - DeleteConfirmPopup::kWidth / 2,
                                       listArea.getY() + listArea.getHeight() / 2 - DeleteConfirmPopup::kHeight / 2,
                                       DeleteConfirmPopup::kWidth, DeleteConfirmPopup::kHeight);
    auto& popup = showPopup (deletePopup, std::make_unique<DeleteConfirmPopup> (presetManager.getPresetName (index)),
                             *this, bounds);
    popup.onConfirm = [this] { onDeleteConfirmed(); };
    popup.onCancel = [this] { onDeleteCancelled(); };
    repaint();
}

void ZevraPresetBrowser::closeDeleteConfirm()
{
    // Cleared even when no confirmation is open.
    pendingDelete = {};
    closePopup (deletePopup);
}

void ZevraPresetBrowser::chooseImportFolder()
{
    // A new dialog replaces one still open; the old one ends without calling back.
    importChooser.reset();
    importChooser = std::make_unique<juce::FileChooser> ("Select preset pack folder", juce::File(), juce::String(), true);

    // The callback does nothing if the browser is gone by the time the folder arrives.
    juce::Component::SafePointer<ZevraPresetBrowser> browser (this);
    auto done = [browser] (const juce::File& folder)
    {
        if (auto* alive = browser.getComponent())
            alive->onImportFolderChosen (folder);
    };

    // A set launcher replaces the system dialog; an empty one falls back to it.
    if (folderLauncher)
        folderLauncher (*importChooser, std::move (done));
    else
        launchSystemFolderChooser (*importChooser, std::move (done));
}

int ZevraPresetBrowser::getTagTarget() const
{
    // The key is checked against the current list, so a renumbered library still finds the preset
    // or gives -1.
    return findListedPreset (presetManager, tagTarget);
}

int ZevraPresetBrowser::getPendingDelete() const
{
    return findListedPreset (presetManager, pendingDelete);
}

void ZevraPresetBrowser::setFolderLauncher (FolderLauncher launcher)
{
    // Used from the next chooseImportFolder on; a dialog already open keeps its launcher.
    folderLauncher = std::move (launcher);
}

//==============================================================================
void ZevraPresetBrowser::onTagColourChosen (int colour)
{
    // Resolved now: the list may have changed while the popup was open. A preset no longer listed gets nothing.
    const auto index = getTagTarget();
    // Closing clears tagTarget, so the index has to be resolved before this.
    closeTagColourPopup();

    // Through the manager, so a tag another instance set or cleared meanwhile is respected.
    if (index >= 0)
        presetManager.setPresetTag (index, colour);

    repaint();
}

void ZevraPresetBrowser::onBankChosen (const juce::StringArray& names, int item)
{
    // Item 0 clears the filter; items 1 to n pick names[item - 1]; any other item leaves the
    // filter and still refreshes.
    if (item == 0)
        presetManager.setBankFilter ({});
    else if (item >= 1 && item - 1 < names.size())
        presetManager.setBankFilter (names[item - 1]);

    closeDropdown();
    refreshList();
    repaint();
}

void ZevraPresetBrowser::onTagFilterChosen (int item)
{
    // Stored as given: rebuildRows filters on any value of 1 or more, paint shows "TAG: ALL" for
    // any value isShownTag rejects.
    tagFilter = item;
    closeDropdown();
    refreshList();
    repaint();
}

void ZevraPresetBrowser::onDeleteConfirmed()
{
    // Resolved now: the list may have changed while the question was open. A preset no longer listed is
    // not deleted, and no other one in its place.
    const auto index = getPendingDelete();
    // Closing clears pendingDelete, so the index has to be resolved before this.
    closeDeleteConfirm();

    if (index >= 0)
        presetManager.deletePreset (index);

    // Rebuilt even when nothing was deleted, so a stale list is replaced too.
    refreshList();
    repaint();
}

void ZevraPresetBrowser::onDeleteCancelled()
{
    closeDeleteConfirm();
    repaint();
}

void ZevraPresetBrowser::onImportFolderChosen (const juce::File& folder)
{
    // An empty File is a cancelled dialog.
    if (folder == juce::File())
        return;

    // Only a positive result from importBank changes the page; otherwise everything stays open as
    // it was.
    if (presetManager.importBank (folder) > 0)
    {
        // The rescan renumbers the presets: a question asked while the dialog showed is about a list that is gone.
        closeDeleteConfirm();
        closeTagColourPopup();
        closeDropdown();
        refreshList();
        repaint();
    }
}
