#pragma once

// Finds components inside a component tree, for tests that reach into a window they did not build.

#include <juce_gui_basics/juce_gui_basics.h>

namespace zevratest
{
// The first component of a type below the root, depth first, or null.
template <typename ComponentType>
ComponentType* findChildOfType (juce::Component& root)
{
    for (auto* child : root.getChildren())
    {
        if (auto* match = dynamic_cast<ComponentType*> (child))
            return match;

        if (auto* match = findChildOfType<ComponentType> (*child))
            return match;
    }

    return nullptr;
}
} // namespace zevratest
