#pragma once

// The full-page preset library view: bank and tag filters, search, the scrolling preset list with tag
// colours and deletion, and bank import. It works directly on the instance's PresetManager.

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/browser/BrowserEntry.h"
#include "ui/browser/ListedPreset.h"
#include "ui/controls/SeenValue.h"

#include <functional>
#include <memory>
#include <vector>

class PresetManager;

class ZevraPresetBrowser : public juce::Component
{
public:
    class TagColorPopup;
    class DropdownPopup;
    class DeleteConfirmPopup;

    // Asks the user for a folder and later calls `done` with it (an empty File when cancelled). The
    // question lasts as long as `chooser`: destroying the chooser ends it without calling back.
    using FolderLauncher = std::function<void (juce::FileChooser& chooser, std::function<void (const juce::File&)> done)>;

    static constexpr int kRowHeight = 24;

    explicit ZevraPresetBrowser (PresetManager& manager);
    ~ZevraPresetBrowser() override;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    void open();
    void close();
    void refreshList();
    // Repaints the open list when the current preset changed under it (a state restore, a preset stepped
    // elsewhere), and rebuilds its rows when the list itself did; the window calls it on its refresh.
    void refreshCurrentPreset();
    // Rebuilds the rows, keeping the scroll position, when the library's list changed since they were built
    // (a save, an import or a rescan the browser did not make itself); true when it did.
    bool syncRowsWithLibrary();
    void onSearchTextChanged();

    // Called with the preset index of a clicked row; the browser closes itself afterwards.
    std::function<void (int)> onPresetSelected;

    // The popups and the answers they give.
    void showTagColourPopup (int index, juce::Point<int> click);
    void closeTagColourPopup();
    void showBankDropdown (juce::Rectangle<int> button);
    void showTagFilterDropdown (juce::Rectangle<int> button);
    void closeDropdown();
    void showDeleteConfirm (int index);
    void closeDeleteConfirm();
    void chooseImportFolder();

    void onTagColourChosen (int colour);
    void onBankChosen (const juce::StringArray& names, int item);
    void onTagFilterChosen (int item);
    void onDeleteConfirmed();
    void onDeleteCancelled();
    void onImportFolderChosen (const juce::File& folder);

    // Replaces the system folder dialog, e.g. for tests; an empty launcher restores the dialog.
    void setFolderLauncher (FolderLauncher launcher);

    bool isBrowserOpen() const noexcept { return isOpen; }
    const std::vector<BrowserEntry>& getEntries() const noexcept { return entries; }
    int getScrollOffset() const noexcept { return scrollOffset; }
    int getTagFilter() const noexcept { return tagFilter; }
    juce::Rectangle<int> getListArea() const noexcept { return listArea; }
    juce::Rectangle<int> getBankButtonArea() const noexcept { return bankButtonArea; }
    juce::Rectangle<int> getTagButtonArea() const noexcept { return tagButtonArea; }
    juce::Rectangle<int> getImportButtonArea() const noexcept { return importButtonArea; }
    juce::Rectangle<int> getPanelArea() const noexcept;
    juce::TextEditor& getSearchBox() noexcept { return searchBox; }
    TagColorPopup* getTagColourPopup() const noexcept { return tagPopup.get(); }
    DropdownPopup* getDropdown() const noexcept { return dropdown.get(); }
    DeleteConfirmPopup* getDeleteConfirm() const noexcept { return deletePopup.get(); }
    // Where the library lists the preset the open tag list or delete confirmation names now; -1 for none.
    int getTagTarget() const;
    int getPendingDelete() const;

    // The widest the bank button grows, so a long bank name cannot push the tag button off the panel.
    static constexpr int kMaxBankButtonWidth = 180;

private:
    void rebuildRows();
    bool rowsMatchLibrary() const;
    void layoutHeader();
    void drawPresetList (juce::Graphics& g);
    int rowAt (juce::Point<int> p) const;
    int partAt (int x) const;
    int maxScrollOffset() const;
    juce::String bankButtonLabel() const;
    juce::Rectangle<int> dropdownBounds (juce::Rectangle<int> button, int width, int height) const;

    PresetManager& presetManager;
    bool isOpen = false;
    juce::TextEditor searchBox;
    std::vector<BrowserEntry> entries;
    int hoveredRow = -1;
    int hoveredPart = 0;
    int scrollOffset = 0;
    juce::Rectangle<int> listArea;
    int tagFilter = 0;
    std::unique_ptr<TagColorPopup> tagPopup;
    ListedPreset tagTarget; // the preset whose tag the open tag list sets
    std::unique_ptr<DropdownPopup> dropdown;
    std::unique_ptr<DeleteConfirmPopup> deletePopup;
    ListedPreset pendingDelete; // the preset the open confirmation asks about
    // The library's list (name and bank of each preset, in order) when the rows were built.
    std::vector<std::pair<juce::String, juce::String>> libraryAtRebuild;
    juce::Rectangle<int> bankButtonArea, tagButtonArea, importButtonArea;
    SeenValue<int> seenCurrentIndex;

    // Owned here, so closing the window ends an open dialog and drops its callback.
    FolderLauncher folderLauncher;
    std::unique_ptr<juce::FileChooser> importChooser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZevraPresetBrowser)
};
