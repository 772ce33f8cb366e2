/*
 * Reads numbers from XML text and attribute values without failing on out-of-range input: integers
 * are parsed by hand and saturate at the int limits, and floats are refused unless finite and
 * inside float's range.
 */
#include "presets/XmlNumbers.h"

#include <cmath>
#include <limits>

int readDecimalInt (const juce::String& text)
{
    auto p = text.getCharPointer().findEndOfWhitespace();
    const auto negative = *p == '-';

    if (negative || *p == '+')
        ++p;

    juce::int64 magnitude = 0;
    const juce::int64 limit = negative ? -(juce::int64) std::numeric_limits<int>::min()
                                       : (juce::int64) std::numeric_limits<int>::max();

    // Clamping at each digit keeps magnitude at most 2^31, so magnitude * 10 never overflows:
    // "99999999999" gives 2147483647 and "-99999999999" gives -2147483648. Leading whitespace is
    // skipped, the first non-digit ends the number, and text without digits gives 0.
    for (; *p >= '0' && *p <= '9'; ++p)
        magnitude = juce::jmin (limit, magnitude * 10 + (juce::int64) (*p - '0'));

    return (int) (negative ? -magnitude : magnitude);
}

std::optional<float> readFiniteFloat (const juce::var& value)
{
    const auto number = (double) value;

    if (! std::isfinite (number) || std::abs (number) > (double) std::numeric_limits<float>::max())
        return std::nullopt;

    return (float) number;
}
