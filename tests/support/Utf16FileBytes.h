#pragma once

// File bytes in UTF-16 after a byte-order mark, of either byte order, as a Windows editor saves "Unicode".

#include <juce_core/juce_core.h>

#include <string>

namespace zevratest
{
// The UTF-8 text in UTF-16, each character outside the basic plane as a surrogate pair.
inline std::string utf16FileBytes (const std::string& utf8, bool bigEndian)
{
    std::string bytes;
    bytes.reserve (2 * utf8.size() + 2);

    const auto addUnit = [&] (juce::uint32 unit)
    {
        const auto high = (char) (unit >> 8), low = (char) (unit & 0xff);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    };

    addUnit (0xfeff);

    for (auto p = juce::CharPointer_UTF8 (utf8.c_str()); ! p.isEmpty();)
    {
        const auto c = (juce::uint32) p.getAndAdvance();

        if (c < 0x10000)
        {
            addUnit (c);
        }
        else
        {
            addUnit (0xd800 + ((c - 0x10000) >> 10));
            addUnit (0xdc00 + ((c - 0x10000) & 0x3ff));
        }
    }

    return bytes;
}

// The number of bytes the UTF-8 text takes in UTF-16, without the mark.
inline size_t utf16ByteCount (const std::string& utf8)
{
    size_t bytes = 0;

    for (auto p = juce::CharPointer_UTF8 (utf8.c_str()); ! p.isEmpty();)
        bytes += p.getAndAdvance() < 0x10000 ? 2 : 4;

    return bytes;
}
} // namespace zevratest
