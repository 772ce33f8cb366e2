#pragma once

// Opening and closing the window's small popups. A popup is owned by its opener through a unique pointer
// but is a child of some parent component, and it is often closed from inside its own callback. So the
// callback runs from a local copy (its closure survives the popup), the popup touches nothing after
// calling it, and closing empties the owner's pointer before the popup is deleted, so a second close
// from the same call chain does nothing.

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <utility>

template <typename PopupType>
PopupType& showPopup (std::unique_ptr<PopupType>& owner, std::unique_ptr<PopupType> popup,
                      juce::Component& parent, juce::Rectangle<int> bounds)
{
    owner = std::move (popup);
    owner->setBounds (bounds);
    owner->setVisible (true);
    parent.addChildComponent (*owner);
    owner->toFront (false);
    return *owner;
}

template <typename PopupType>
void closePopup (std::unique_ptr<PopupType>& owner)
{
    if (owner == nullptr)
        return;

    auto popup = std::move (owner);

    if (auto* parent = popup->getParentComponent())
        parent->removeChildComponent (popup.get());
}

// Calls a popup's callback so that the popup may be deleted inside it.
template <typename Callback, typename... Args>
void invokePopupCallback (const Callback& callback, Args&&... args)
{
    if (! callback)
        return;

    auto detached = callback;
    detached (std::forward<Args> (args)...);
}
