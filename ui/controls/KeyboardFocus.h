#pragma once

// Gives a text field the keyboard where the framework can give it: on a window that shows. Offscreen (a page
// drawn into an image) there is no keyboard to give, and asking for it only trips the framework's checks.

#include <juce_gui_basics/juce_gui_basics.h>

inline void grabKeyboardFocusIfShowing (juce::Component& component)
{
    if (component.isShowing())
        component.grabKeyboardFocus();
}
