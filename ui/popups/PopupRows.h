#pragma once

// Row hit-testing and hover tracking shared by the browser's list popups: rows start 6 units below the
// popup's top, so the margins above and below them choose nothing.

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>

inline constexpr int kPopupRowsTop = 6;

// The row under a vertical position, or -1 in the margins.
inline int popupRowAt (float y, int rowHeight, int numRows)
{
    const auto row = (int) std::floor ((y - (float) kPopupRowsTop) / (float) rowHeight);
    return row >= 0 && row < numRows ? row : -1;
}

// Stores a new hovered row and repaints the popup when it changed.
inline void setHoveredRow (juce::Component& popup, int& hovered, int row)
{
    if (row == hovered)
        return;

    hovered = row;
    popup.repaint();
}
