#include "ui/controls/KnobValueText.h"

#include "engine/Distortion.h"
#include "engine/OscillatorTuning.h"
#include "engine/TempoSync.h"
#include "presets/NumbersFromText.h"
#include "ui/controls/ZevraKnob.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr float kRejected = std::numeric_limits<float>::quiet_NaN();

bool isTimeCode (const juce::String& code)
{
    return code == "atk" || code == "dcy" || code == "rel" || code == "dltime";
}

bool isFrequencyCode (const juce::String& code)
{
    return code == "hz" || code == "chrate";
}

// The value the parameter holds for a knob position: its range's value, snapped to its interval.
float heldValue (float position, const juce::NormalisableRange<float>& range)
{
    return range.snapToLegalValue (range.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, position)));
}

// Interval between the two carriers, in cents, for a detune amount.
double detuneCents (double amount)
{
    const double half = amount * kMaxDetuneSpread * 0.5;
    return 1200.0 * std::log2 ((1.0 + half) / (1.0 - half));
}

double detuneAmountForCents (double cents)
{
    const double k = std::exp2 (cents / 1200.0);
    return (k - 1.0) / (k + 1.0) * 2.0 / kMaxDetuneSpread;
}

juce::String percent (float amount)
{
    return juce::String (juce::roundToInt (amount * 100.0f)) + "%";
}

juce::String formatTime (float seconds)
{
    const int milliseconds = juce::roundToInt (seconds * 1000.0f);
    if (milliseconds >= 1000)
        return juce::String (seconds, 1) + " s";
    return juce::String (milliseconds) + " ms";
}

juce::String formatFrequency (float hertz)
{
    // Below 1 Hz a second decimal keeps a slow rate from reading as 0.0 Hz.
    const int decimals = juce::roundToInt (hertz * 100.0f) < 100 ? 2 : 1;
    return juce::String (hertz, decimals) + " Hz";
}

int choiceIndex (float position, int count)
{
    return juce::jlimit (0, count - 1, juce::roundToInt (position * (float) (count - 1)));
}

// A name the knob shows (any case) or a plain index, as the position of that choice.
float parseChoice (const juce::String& text, const char* const* names, int count)
{
    const auto typed = text.trim();

    for (int i = 0; i < count; ++i)
        if (typed.equalsIgnoreCase (names[i]))
            return (float) i / (float) (count - 1);

    if (typed.isEmpty() || ! typed.containsOnly ("0123456789") || typed.length() > 3)
        return kRejected;

    const int index = typed.getIntValue();
    return index < count ? (float) index / (float) (count - 1) : kRejected;
}

bool startsWithNumber (const juce::String& text)
{
    auto p = text.getCharPointer();
    if (*p == '+' || *p == '-')
        ++p;
    if (*p == '.')
        ++p;
    return juce::CharacterFunctions::isDigit (*p);
}
} // namespace

juce::String formatKnobValue (float value, const juce::String& formatCode, const juce::NormalisableRange<float>& range)
{
    const float real = heldValue (value, range);

    if (formatCode == "ratio")
        return juce::String (modulatorRatio (real), 2) + "x";

    if (formatCode == "bipct")
    {
        const int p = juce::roundToInt (real * 100.0f);
        return (p > 0 ? "+" : "") + juce::String (p) + "%";
    }

    if (formatCode == "detune")
        return juce::String (detuneCents (real), 1) + " ct";

    if (isTimeCode (formatCode))
        return formatTime (real);

    if (isFrequencyCode (formatCode))
        return formatFrequency (real);

    // The engine picks the synced division from the parameter's own position.
    if (formatCode == "sync")
        return kSyncDivisionNames[syncDivisionIndex (range.convertTo0to1 (real))];

    if (formatCode == "dtype")
        return kDistortionTypeNames[choiceIndex (range.convertTo0to1 (real), kNumDistortionTypes)];

    return percent (real);
}

float parseKnobText (const juce::String& text, const juce::String& formatCode, const juce::NormalisableRange<float>& range)
{
    if (formatCode == "sync")
        return parseChoice (text, kSyncDivisionNames, kNumSyncDivisions);

    if (formatCode == "dtype")
        return parseChoice (text, kDistortionTypeNames, kNumDistortionTypes);

    auto cleaned = text.trim().toLowerCase();
    for (const auto* unit : { "hz", "ms", "ct", "db", "%", "x", "s" })
        cleaned = cleaned.replace (unit, "");
    cleaned = cleaned.trim();

    if (! startsWithNumber (cleaned))
        return kRejected;

    // A number too large for a double is still a number beyond the range: it clamps like any other.
    const auto number = readDecimalDouble (cleaned);
    if (! number.has_value() || (*number < 0.0 && formatCode != "bipct"))
        return kRejected;

    const double n = *number;

    double real = n / 100.0; // a percentage, for "pct", "bipct" and any other code

    if (formatCode == "ratio")
        real = (n - kMinModulatorRatio) / (kMaxModulatorRatio - kMinModulatorRatio);
    else if (formatCode == "detune")
        real = detuneAmountForCents (std::min (n, 1200.0)); // beyond an octave the inverse overflows
    else if (isTimeCode (formatCode))
        // Milliseconds unless the text names seconds ("1.5s", "2 sec"; "S" alone stays milliseconds).
        real = text.contains ("s") && ! text.contains ("ms") ? n : n / 1000.0;
    else if (isFrequencyCode (formatCode))
        real = n;

    const float clampedReal = juce::jlimit (range.start, range.end, (float) real);
    return juce::jlimit (0.0f, 1.0f, range.convertTo0to1 (clampedReal));
}

float parseKnobText (const ZevraKnob& knob, const juce::String& text)
{
    return parseKnobText (text, knob.formatCode, knob.valueRange);
}
