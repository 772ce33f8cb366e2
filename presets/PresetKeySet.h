#pragma once

// A hashed set of preset keys, for membership tests over lists of hundreds of thousands of keys: hashed on
// the keys' UTF-8 bytes, which is much cheaper than comparing them character by character.

#include <juce_core/juce_core.h>

#include <cstring>
#include <string_view>
#include <unordered_set>

struct PresetKeyHash
{
    size_t operator() (const juce::String& key) const noexcept
    {
        const auto* bytes = key.toRawUTF8();
        return std::hash<std::string_view>() (std::string_view (bytes, std::strlen (bytes)));
    }
};

using PresetKeySet = std::unordered_set<juce::String, PresetKeyHash>;

template <typename Keys>
PresetKeySet presetKeySetOf (const Keys& keys)
{
    PresetKeySet set;
    set.reserve ((size_t) std::distance (std::begin (keys), std::end (keys)));
    set.insert (std::begin (keys), std::end (keys));
    return set;
}
