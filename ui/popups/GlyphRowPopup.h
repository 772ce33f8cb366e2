#pragma once

// A small popup list of shape drawings, one row per choice, opened under a control: the waveform list and
// the LFO shape picker are this list with their own rows.

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/popups/PopupHelpers.h"
#include "ui/popups/PopupPlacement.h"
#include "ui/popups/PopupRows.h"

#include <functional>
#include <memory>

class GlyphRowPopup : public juce::Component
{
public:
    ~GlyphRowPopup() override;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    // The row at a height in the list, or -1 in the margins and outside.
    int rowAt (float y) const;

    int getNumRows() const noexcept { return numRows; }
    int getRowHeight() const noexcept { return rowHeight; }

    std::function<void (int)> onSelect; // called with the clicked row; the list may be closed inside it
    int hovered = -1;                   // the row under the mouse, -1 for none
    int selected = 0;                   // the row drawn as current, fixed when the list opens

protected:
    struct Rows
    {
        int width;
        int count;
        int height;
        float glyphInsetX;  // the drawing's area inside a row
        float glyphInsetY;
        float glyphHeight;
    };

    explicit GlyphRowPopup (Rows rows);

    // Draws choice `row` in the context's current colour.
    virtual void drawRowGlyph (juce::Graphics& g, juce::Rectangle<float> area, int row) const = 0;

private:
    const int numRows, rowHeight;
    const float glyphInsetX, glyphInsetY, glyphHeight;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlyphRowPopup)
};

// Opens a list under a control, as a child of the control's parent: its left edge at `left` and its top 2
// units below the control (both in the parent), kept inside the parent. Nothing opens without a parent.
template <typename PopupType>
void openRowPopupBelow (std::unique_ptr<PopupType>& owner, juce::Component& control, int left, int selected,
                        std::function<void (int)> onSelect)
{
    closePopup (owner);

    auto* parent = control.getParentComponent();

    if (parent == nullptr)
        return;

    auto list = std::make_unique<PopupType>();
    list->hovered = -1;
    list->selected = selected;
    list->onSelect = std::move (onSelect);

    const auto bounds = placePopupInParent (left, control.getBottom() + 2, list->getWidth(), list->getHeight(),
                                            parent->getWidth(), parent->getHeight());
    showPopup (owner, std::move (list), *parent, bounds);
}
