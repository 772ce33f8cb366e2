#pragma once

// The browser's dropdown list for the bank and tag filters. A list taller than its popup scrolls.

#include "ui/browser/DropdownItem.h"
#include "ui/browser/ZevraPresetBrowser.h"

class ZevraPresetBrowser::DropdownPopup : public juce::Component
{
public:
    static constexpr int kRowHeight = 28;

    DropdownPopup (std::vector<DropdownItem> itemsToShow, int selectedItem);
    ~DropdownPopup() override;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    // The height that shows every item, and the height that fits into a room (whole rows, at least one).
    static int heightFor (int numItems);
    static int heightForRoom (int fullHeight, int room);

    // Called with the chosen item's position.
    std::function<void (int)> onSelect;

    const std::vector<DropdownItem>& getItems() const noexcept { return items; }
    int getSelected() const noexcept { return selected; }
    int getHovered() const noexcept { return hovered; }
    int getFirstVisibleItem() const noexcept { return firstVisible; }
    int getNumVisibleRows() const noexcept;

private:
    int itemAt (juce::Point<float> p) const;
    void scrollTo (int firstItem);
    int maxFirstVisible() const;

    std::vector<DropdownItem> items;
    int hovered = -1;
    int selected = 0;
    int firstVisible = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DropdownPopup)
};
