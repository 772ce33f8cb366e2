#include "presets/NumbersFromText.h"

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

    for (; *p >= '0' && *p <= '9'; ++p)
        magnitude = juce::jmin (limit, magnitude * 10 + (juce::int64) (*p - '0'));

    return (int) (negative ? -magnitude : magnitude);
}

namespace
{
struct AbsurdExponent
{
    juce::String::CharPointerType mantissaEnd;
    bool negative;
};

// The framework's number parser accumulates the exponent in an int, which overflows from ten
// significant digits on. Scans as that parser does: white space, a sign, digits with at most one
// point, then the exponent.
std::optional<AbsurdExponent> findAbsurdExponent (const juce::String& text)
{
    auto p = text.getCharPointer().findEndOfWhitespace();

    if (*p == '-' || *p == '+')
        ++p;

    for (bool point = false; p.isDigit() || (! point && *p == '.'); ++p)
        point = point || *p == '.';

    if (*p != 'e' && *p != 'E')
        return std::nullopt;

    const AbsurdExponent exponent { p, *(p + 1) == '-' };
    ++p;

    if (*p == '-' || *p == '+')
        ++p;

    while (*p == '0')
        ++p;

    int digits = 0;

    for (; p.isDigit(); ++p)
        if (++digits >= 10)
            return exponent;

    return std::nullopt;
}

// Whether a non-finite reading came from "nan" or "inf" (any case, after a sign) rather than from digits,
// which overflow to an infinity at most.
bool spellsOutNonFinite (const juce::String& text)
{
    auto p = text.getCharPointer().findEndOfWhitespace();

    if (*p == '-' || *p == '+')
        ++p;

    const auto first = juce::CharacterFunctions::toLowerCase (*p);
    return first == 'n' || first == 'i';
}
} // namespace

std::optional<double> readDecimalDouble (const juce::String& text)
{
    const auto exponent = findAbsurdExponent (text);

    if (! exponent.has_value())
    {
        const auto number = text.getDoubleValue();

        if (! std::isfinite (number) && spellsOutNonFinite (text))
            return std::nullopt;

        return number;
    }

    const auto mantissa = juce::String (text.getCharPointer(), exponent->mantissaEnd).getDoubleValue();

    if (mantissa == 0.0 || exponent->negative)
        return std::copysign (0.0, mantissa);

    return std::copysign (std::numeric_limits<double>::infinity(), mantissa);
}

std::optional<float> readFiniteFloat (const juce::var& value)
{
    if (value.isString() && findAbsurdExponent (value.toString()).has_value())
        return std::nullopt;

    const auto number = (double) value;

    if (! std::isfinite (number) || std::abs (number) > (double) std::numeric_limits<float>::max())
        return std::nullopt;

    return (float) number;
}
