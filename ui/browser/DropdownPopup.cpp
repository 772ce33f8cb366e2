/*
 * Draws a dropdown list as 28-unit rows between top and bottom padding, and scrolls by whole rows
 * when the popup is shorter than its list. scrollTo keeps firstVisible in range. resized brings
 * the selected item into view, mouse moves and wheel turns update hovered, and a click passes the
 * item's index to onSelect. paint highlights the selected and hovered rows and adds a position bar
 * while the list scrolls.
 */
#include "ui/browser/DropdownPopup.h"

#include "ui/popups/PopupHelpers.h"
#include "ui/popups/PopupRows.h"
#include "ui/look/PanelFills.h"
#include "ui/look/ZevraColours.h"
#include "ui/look/ZevraFonts.h"

ZevraPresetBrowser::DropdownPopup::DropdownPopup (std::vector<DropdownItem> itemsToShow, int selectedItem)
    : items (std::move (itemsToShow)), selected (selectedItem)
{
    setInterceptsMouseClicks (true, false);
}

ZevraPresetBrowser::DropdownPopup::~DropdownPopup() = default;

int ZevraPresetBrowser::DropdownPopup::heightFor (int numItems)
{
    // Five items, for example, take 140 units plus the padding above and below.
    return kRowHeight * numItems + 2 * kPopupRowsTop;
}

int ZevraPresetBrowser::DropdownPopup::heightForRoom (int fullHeight, int room)
{
    if (fullHeight <= room)
        return fullHeight;

    // Keeps only whole rows, at least one: a room 100 units beyond the padding fits three rows
    // (100 / 28 = 3).
    return heightFor (juce::jmax (1, (room - 2 * kPopupRowsTop) / kRowHeight));
}

int ZevraPresetBrowser::DropdownPopup::getNumVisibleRows() const noexcept
{
    // Gives at least one row even when the popup is shorter than a row.
    return juce::jmax (1, (getHeight() - 2 * kPopupRowsTop) / kRowHeight);
}

int ZevraPresetBrowser::DropdownPopup::maxFirstVisible() const
{
    // With 10 items and 4 rows this is 6; a list that fits gives 0.
    return juce::jmax (0, (int) items.size() - getNumVisibleRows());
}

void ZevraPresetBrowser::DropdownPopup::scrollTo (int firstItem)
{
    firstVisible = juce::jlimit (0, maxFirstVisible(), firstItem);
}

// An out-of-view selection is centred: item 8 with 4 rows asks for first item 6, then clamped.
// Otherwise the clamp is run again, because a new height changes the row count.
void ZevraPresetBrowser::DropdownPopup::resized()
{
    // The highlighted item opens in view, in the middle when the list scrolls.
    if (selected < firstVisible || selected >= firstVisible + getNumVisibleRows())
        scrollTo (selected - getNumVisibleRows() / 2);
    else
        scrollTo (firstVisible);
}

int ZevraPresetBrowser::DropdownPopup::itemAt (juce::Point<float> p) const
{
    // The row count passed on is limited to the items left from firstVisible.
    const auto row = popupRowAt (p.y, kRowHeight, juce::jmin (getNumVisibleRows(), (int) items.size() - firstVisible));
    return row >= 0 ? firstVisible + row : -1;
}

void ZevraPresetBrowser::DropdownPopup::mouseMove (const juce::MouseEvent& e)
{
    setHoveredRow (*this, hovered, itemAt (e.position));
}

void ZevraPresetBrowser::DropdownPopup::mouseExit (const juce::MouseEvent&)
{
    setHoveredRow (*this, hovered, -1);
}

void ZevraPresetBrowser::DropdownPopup::mouseDown (const juce::MouseEvent& e)
{
    // A click that is not on an item does nothing.
    const auto item = itemAt (e.position);

    // The answer may delete this popup: nothing of it is touched afterwards.
    if (item >= 0)
        invokePopupCallback (onSelect, item);
}

void ZevraPresetBrowser::DropdownPopup::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // A list that shows every item leaves the wheel to the browser, which closes the popup.
    if (maxFirstVisible() == 0)
    {
        juce::Component::mouseWheelMove (e, wheel);
        return;
    }

    // Turns the wheel into rows: a deltaY of 0.28 gives 2 rows, and a smaller turn such as 0.05,
    // which gives 0.36, still moves one row in its direction.
    const auto rows = (int) (wheel.deltaY * 200.0f / (float) kRowHeight);
    const auto step = rows != 0 ? rows : (wheel.deltaY > 0.0f ? 1 : wheel.deltaY < 0.0f ? -1 : 0);
    // A positive deltaY moves towards earlier items.
    scrollTo (firstVisible - step);
    // The item under the pointer changed with the scroll, so the hovered item is found again.
    hovered = itemAt (e.position);
    repaint();
}

void ZevraPresetBrowser::DropdownPopup::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    drawOutlinedPanel (g, bounds, 8.0f, kOutline);

    if (items.empty())
        return;

    const auto scrolls = maxFirstVisible() > 0;
    // A scrolling list keeps a strip on the right for its position bar.
    const auto rowWidth = bounds.getWidth() - (scrolls ? 8.0f : 0.0f);
    const auto lastVisible = juce::jmin ((int) items.size(), firstVisible + getNumVisibleRows());
    g.setFont (getMonoFont (10.0f));

    for (int i = firstVisible; i < lastVisible; ++i)
    {
        const auto& item = items[(size_t) i];
        const auto y = (float) (kPopupRowsTop + kRowHeight * (i - firstVisible));

        if (i == selected || i == hovered)
        {
            // The selected row is lit more strongly than a hovered one.
            g.setColour (juce::Colours::white.withAlpha ((juce::uint8) (i == selected ? 0x14 : 0x0a)));
            g.fillRoundedRectangle (4.0f, y + 1.0f, juce::jmax (0.0f, rowWidth - 8.0f), 26.0f, 4.0f);
        }

        auto textX = 12.0f;

        // A fully transparent colour means no dot; a dot moves the text right to x 28.
        if (item.colour.getAlpha() > 0)
        {
            g.setColour (item.colour);
            g.fillEllipse (12.0f, y + 10.0f, 8.0f, 8.0f);
            textX = 28.0f;
        }

        g.setColour (i == selected || i == hovered ? kText : kTextDim);
        g.drawText (item.text, juce::Rectangle<float> (textX, y, juce::jmax (0.0f, rowWidth - textX - (scrolls ? 4.0f : 0.0f)), 28.0f),
                    juce::Justification::centredLeft, true);

        // There is no separator under the last shown row.
        if (i < lastVisible - 1)
        {
            g.setColour (kOutline);
            g.drawLine (8.0f, y + 28.0f, rowWidth - 8.0f, y + 28.0f, 0.5f);
        }
    }

    if (scrolls)
    {
        const auto track = bounds.reduced (0.0f, (float) kPopupRowsTop).withLeft (bounds.getRight() - 7.0f).withWidth (3.0f);
        // The thumb's length and start are fractions of the list: 20 items, 5 rows and first item
        // 10 put a quarter-length thumb halfway down the track.
        const auto shown = (float) getNumVisibleRows() / (float) items.size();
        const auto start = (float) firstVisible / (float) items.size();
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x0a));
        g.fillRoundedRectangle (track, 1.5f);
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x33));
        g.fillRoundedRectangle (track.withY (track.getY() + track.getHeight() * start).withHeight (track.getHeight() * shown), 1.5f);
    }
}
