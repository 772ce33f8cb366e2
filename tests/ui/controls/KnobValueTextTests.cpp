// What a bound knob shows and what typed text sets, per format code, against the real parameters: the
// read-out is the parameter's own value, and the text it shows reads back as that value.

#include "ControlRig.h"
#include "ui/controls/KnobValueText.h"

#include <cmath>

using namespace zevratest;

namespace
{
struct RoundTrip
{
    const char* parameterID;
    const char* formatCode;
    float value;     // in the parameter's units
    const char* shown;
    float readBack;  // the value the shown text sets
};

// Minimum, default and maximum of every parameter the window binds a format code to (and a few between).
const RoundTrip roundTrips[] {
    { "ratio", "ratio", 0.0f, "0.25x", 0.0f },
    { "ratio", "ratio", 0.5f, "2.12x", 0.499f },
    { "ratio", "ratio", 0.2f, "1.00x", 0.2f },
    { "ratio", "ratio", 1.0f, "4.00x", 1.0f },
    { "feedback", "pct", 0.0f, "0%", 0.0f },
    { "feedback", "pct", 0.5f, "50%", 0.5f },
    { "feedback", "pct", 1.0f, "100%", 1.0f },
    { "tone", "pct", 1.0f, "100%", 1.0f },
    { "tame", "pct", 0.5f, "50%", 0.5f },
    { "detune", "detune", 0.0f, "0.0 ct", 0.0f },
    { "detune", "detune", 0.4f, "3.5 ct", 0.404f },
    { "detune", "detune", 1.0f, "8.7 ct", 1.0f },
    { "attack", "atk", 0.001f, "1 ms", 0.001f },
    { "attack", "atk", 0.01f, "10 ms", 0.01f },
    { "attack", "atk", 2.0f, "2.0 s", 2.0f },
    { "release", "rel", 0.01f, "10 ms", 0.01f },
    { "release", "rel", 0.3f, "300 ms", 0.3f },
    { "release", "rel", 5.0f, "5.0 s", 5.0f },
    { "lfoRate", "hz", 0.01f, "0.01 Hz", 0.01f },
    { "lfoRate", "hz", 1.0f, "1.0 Hz", 1.0f },
    { "lfoRate", "hz", 20.0f, "20.0 Hz", 20.0f },
    { "lfoToRatio", "bipct", -1.0f, "-100%", -1.0f },
    { "lfoToRatio", "bipct", 0.0f, "0%", 0.0f },
    { "lfoToRatio", "bipct", 0.5f, "+50%", 0.5f },
    { "lfoToRatio", "bipct", 1.0f, "+100%", 1.0f },
    { "modAttack", "atk", 0.001f, "1 ms", 0.001f },
    { "modAttack", "atk", 0.5f, "500 ms", 0.5f },
    { "modAttack", "atk", 5.0f, "5.0 s", 5.0f },
    { "modDecay", "dcy", 0.01f, "10 ms", 0.01f },
    { "modDecay", "dcy", 0.5f, "500 ms", 0.5f },
    { "modDecay", "dcy", 5.0f, "5.0 s", 5.0f },
    { "modSustain", "pct", 0.0f, "0%", 0.0f },
    { "modRelease", "rel", 0.5f, "500 ms", 0.5f },
    { "modToFeedback", "bipct", -0.25f, "-25%", -0.25f },
    { "distType", "dtype", 0.0f, "TUBE", 0.0f },
    { "distType", "dtype", 2.0f, "FUZZ", 2.0f },
    { "distType", "dtype", 4.0f, "FOLD", 4.0f },
    { "distAmount", "pct", 1.0f, "100%", 1.0f },
    { "chorusRate", "chrate", 0.1f, "0.10 Hz", 0.1f },
    { "chorusRate", "chrate", 0.8f, "0.80 Hz", 0.8f },
    { "chorusRate", "chrate", 5.0f, "5.0 Hz", 5.0f },
    { "delayTime", "dltime", 0.01f, "10 ms", 0.01f },
    { "delayTime", "dltime", 0.3f, "300 ms", 0.3f },
    { "delayTime", "dltime", 1.0f, "1.0 s", 1.0f },
    { "delayFeedback", "pct", 0.3f, "30%", 0.3f },
    { "delayFeedback", "pct", 0.95f, "95%", 0.95f },
    { "reverbMix", "pct", 0.0f, "0%", 0.0f },
};
} // namespace

// Each row goes host value, then the knob's read-out text, then that text parsed back, so one pass
// checks the attachment, formatKnobValue and parseKnobText together on the real parameter ranges.
TEST (KnobValueText, ShowsTheBoundParameterValueAndReadsItsOwnTextBack)
{
    for (const auto& row : roundTrips)
    {
        // A fresh rig per row, so no earlier row's value, open text field or recorded writes carry
        // over.
        KnobRig rig (row.parameterID, row.formatCode, KnobSize::small);
        const auto context = juce::String (row.parameterID) + " " + juce::String (row.value);
        auto& parameter = rig.parameter (row.parameterID);
        // Tolerances are half this interval, so a value passes when it lands in the same step of
        // the parameter's range.
        const auto step = parameter.getNormalisableRange().interval;

        // setFromHost also pumps messages, so the attachment has already pushed the new value into
        // the knob before its read-out is formatted.
        rig.setFromHost (row.parameterID, row.value);
        // ASSERT ends the whole test here, because a parameter that did not take the value would
        // make the text checks below compare against the wrong number.
        ASSERT_NEAR (rig.real(), row.value, step * 0.5f) << context;

        // Formats the knob's own value with its own range, so this checks what the attachment
        // wrote into the knob rather than reading the parameter directly.
        const auto shown = formatKnobValue (rig.knob->value, rig.knob->formatCode, rig.knob->valueRange);
        EXPECT_EQ (shown, row.shown) << context;

        // parseKnobText gives a normalised 0..1 position (hence convertFrom0to1 below) or NaN for
        // text that is no value; it writes nothing to the parameter.
        const auto typed = parseKnobText (*rig.knob, shown);
        ASSERT_FALSE (std::isnan (typed)) << context;
        EXPECT_NEAR (parameter.convertFrom0to1 (typed), row.readBack, step * 0.5f) << context;
    }
}

// No host write at all: each knob must show the value the attachment read from the parameter when
// the rig was built, and these rigs use the default large knob size.
TEST (KnobValueText, DefaultsReadAsTheyPlay)
{
    // Every parameter at its default, as a fresh instance opens.
    const struct { const char* id; const char* code; const char* shown; } defaults[] {
        { "attack", "atk", "10 ms" },   { "release", "rel", "300 ms" },  { "lfoRate", "hz", "1.0 Hz" },
        { "delayTime", "dltime", "300 ms" }, { "ratio", "ratio", "2.12x" }, { "chorusRate", "chrate", "0.80 Hz" },
        { "modDecay", "dcy", "500 ms" }, { "distType", "dtype", "TUBE" }, { "delayFeedback", "pct", "30%" },
    };

    for (const auto& row : defaults)
    {
        KnobRig rig (row.id, row.code);
        EXPECT_EQ (formatKnobValue (rig.knob->value, rig.knob->formatCode, rig.knob->valueRange), row.shown) << row.id;
    }
}

// Typed text may carry units, any case and out-of-range numbers. Traced: "250" on atk is read as
// milliseconds, giving 0.25 s; "0.5 ms" is under the range and clamps to its 0.001 minimum; "100"
// on delayFeedback clamps to its 0.95 maximum; "2x" on ratio gives 0.467 in the parameter's own
// units.
TEST (KnobValueText, TypedUnitsAndNamesSetTheValueTheyName)
{
    const struct { const char* id; const char* code; const char* typed; float value; } cases[] {
        { "attack", "atk", "1 s", 1.0f },
        { "attack", "atk", "1.5s", 1.5f },
        { "attack", "atk", "250", 0.25f },
        { "attack", "atk", "250 ms", 0.25f },
        { "attack", "atk", "1.5 MS", 0.0015f },   // only a lower-case "s" names seconds
        { "attack", "atk", "0.5 ms", 0.001f },    // below the range: its minimum
        { "attack", "atk", "9 s", 2.0f },         // above it: its maximum
        { "release", "rel", "2.5 s", 2.5f },
        { "delayTime", "dltime", "0.75s", 0.75f },
        { "lfoRate", "hz", "4 Hz", 4.0f },
        { "lfoRate", "hz", "0.05", 0.05f },
        { "chorusRate", "chrate", "2.5hz", 2.5f },
        { "ratio", "ratio", "2x", 0.467f },
        { "ratio", "ratio", "1", 0.2f },
        { "feedback", "pct", "35 %", 0.35f },
        { "feedback", "pct", "250%", 1.0f },
        { "delayFeedback", "pct", "100", 0.95f },
        { "lfoToTone", "bipct", "-40%", -0.4f },
        { "lfoToTone", "bipct", "+12", 0.12f },
        { "detune", "detune", "4.3 ct", 0.497f },
        { "distType", "dtype", "FUZZ", 2.0f },
        { "distType", "dtype", "fold", 4.0f },
        { "distType", "dtype", " Tape ", 1.0f },
        { "distType", "dtype", "3", 3.0f },
    };

    for (const auto& c : cases)
    {
        KnobRig rig (c.id, c.code);
        auto& parameter = rig.parameter (c.id);
        // Only parsing is checked here; the position is converted to the parameter's units before
        // it is compared.
        const auto typed = parseKnobText (*rig.knob, c.typed);
        ASSERT_FALSE (std::isnan (typed)) << c.id << " " << c.typed;
        EXPECT_NEAR (parameter.convertFrom0to1 (typed), c.value, parameter.getNormalisableRange().interval * 0.5f)
            << c.id << " " << c.typed;
    }
}

// With steps = 15 the divisions are indices 0..14, and each sits at position index / 14. Traced:
// 0.5 is index 7, shown "1/4"; 12/14 is index 12, shown "1/1"; 1.0 is index 14, shown "4/1".
TEST (KnobValueText, SyncedKnobsShowAndTakeDivisions)
{
    for (const auto* id : { "lfoRate", "delayTime" })
    {
        KnobRig rig (id, "sync", KnobSize::small);
        rig.knob->steps = 15;

        const struct { float position; const char* shown; } shownAt[] {
            { 0.0f, "1/16t" }, { 1.0f / 14.0f, "1/16" }, { 0.5f, "1/4" }, { 12.0f / 14.0f, "1/1" }, { 1.0f, "4/1" },
        };

        for (const auto& s : shownAt)
        {
            // Writes the normalised position directly and then pumps messages, so the knob follows
            // before it is formatted.
            rig.parameter (id).setValueNotifyingHost (s.position);
            pumpMessages();
            EXPECT_EQ (formatKnobValue (rig.knob->value, "sync", rig.knob->valueRange), s.shown) << id;
            EXPECT_NEAR (parseKnobText (*rig.knob, s.shown), s.position, 1.0e-6f) << id << " " << s.shown;
        }

        // Names in any case, and plain indices.
        EXPECT_NEAR (parseKnobText (*rig.knob, "1/8T"), 2.0f / 14.0f, 1.0e-6f);
        // "1/4d" is index 9; a bare number is an index, not a position, so "7" gives 7/14 = 0.5
        // and "14" gives the last division, 1.0.
        EXPECT_NEAR (parseKnobText (*rig.knob, "1/4d"), 9.0f / 14.0f, 1.0e-6f);
        EXPECT_NEAR (parseKnobText (*rig.knob, "7"), 0.5f, 1.0e-6f);
        EXPECT_NEAR (parseKnobText (*rig.knob, "14"), 1.0f, 1.0e-6f);

        // What a typed division sets is the division the engine then plays.
        rig.typeIntoKnob ("1/2d");
        // Goes through the double-click, the text field and Return. A position times 14 near 11 is
        // index 11, the "1/2d" division; the 0.2 slack allows for the stored normalised value not
        // being exactly 11/14.
        EXPECT_NEAR (rig.parameter (id).getValue() * 14.0f, 11.0f, 0.2f) << id;
        EXPECT_EQ (formatKnobValue (rig.knob->value, "sync", rig.knob->valueRange), "1/2d");
    }
}

// Every bound format code must turn the list of non-values into NaN. Negatives join the list for
// every code except bipct, and dtype also rejects an index past its last name (5), a fraction
// (1.5) and text that only resembles a name. The text field must then leave everything as it was.
TEST (KnobValueText, RejectsTextThatIsNoValue)
{
    const struct { const char* id; const char* code; } knobs[] {
        { "ratio", "ratio" }, { "feedback", "pct" }, { "lfoToRatio", "bipct" }, { "detune", "detune" },
        { "attack", "atk" }, { "modDecay", "dcy" }, { "release", "rel" }, { "lfoRate", "hz" },
        { "chorusRate", "chrate" }, { "delayTime", "dltime" }, { "distType", "dtype" }, { "reverbMix", "" },
    };

    for (const auto& k : knobs)
    {
        KnobRig rig (k.id, k.code);
        // Only the bipct code takes a leading minus sign, so "-5", "-0.5 s" and "-1" are bad for
        // every other code.
        const bool signedCode = juce::String (k.code) == "bipct";

        juce::StringArray bad { "", "   ", "abc", "nan", "inf", "-inf", "-", "x", "ms" };
        if (! signedCode)
            bad.addArray (juce::StringArray { "-5", "-0.5 s", "-1" });
        if (juce::String (k.code) == "dtype")
            bad.addArray (juce::StringArray { "5", "1.5", "TUBES", "1/4" });

        for (const auto& text : bad)
            EXPECT_TRUE (std::isnan (parseKnobText (*rig.knob, text))) << k.id << " \"" << text << "\"";

        // Through the text field: the parameter, the knob and the host see nothing.
        const auto before = rig.parameter (k.id).getValue();
        const auto knobBefore = rig.knob->value;
        // Cleared so that only writes caused by the typed text below are counted.
        rig.recorder.clear();

        for (const auto* text : { "abc", "nan", "" })
        {
            rig.mouse.forgetClicks();
            rig.typeIntoKnob (text);
            // A rejected entry still closes the text field instead of leaving it open.
            EXPECT_EQ (rig.knob->textEntry, nullptr);
        }

        // Exact equality: a rejected entry must not even rewrite the same value, and 344 adds that
        // the host saw no write at all.
        EXPECT_EQ (rig.parameter (k.id).getValue(), before) << k.id;
        EXPECT_EQ (rig.knob->value, knobBefore) << k.id;
        EXPECT_EQ (rig.recorder.writes(), 0) << k.id;
        EXPECT_TRUE (rig.recorder.isBalanced()) << rig.recorder.problems();
    }

    // This rig keeps the knob's default steps, and sync also rejects a fraction that is not a
    // division, an index out of range, a negative index, trailing junk and empty text.
    KnobRig sync ("lfoRate", "sync");
    for (const auto* text : { "1/5", "15", "-1", "1/4x", "" })
        EXPECT_TRUE (std::isnan (parseKnobText (*sync.knob, text))) << text;
}

// A number whose exponent overflows is treated like any other out-of-range value. Traced:
// "1e9999999999" on pct clamps to 1.0; "1e-9999999999" and "0e9999999999" give 0; "5e0000000001"
// is just 50%, so 0.5; on bipct, whose range is -1..1, "-1e-9999999999" is zero, the centre,
// position 0.5.
TEST (KnobValueText, ANumberTooLargeOrSmallToReadClampsLikeAnyValueOutsideTheRange)
{
    // Exponents of ten digits and more overflow the framework's own reading of a number.
    const struct { const char* id; const char* code; const char* typed; float position; } cases[] {
        { "feedback", "pct", "1e9999999999", 1.0f },
        { "feedback", "pct", "1E+9999999999 %", 1.0f },
        { "feedback", "pct", "  5e4294967296", 1.0f },
        { "feedback", "pct", "1e-9999999999", 0.0f },
        { "feedback", "pct", "0e9999999999", 0.0f },
        { "feedback", "pct", "1e999", 1.0f },
        { "feedback", "pct", "5e0000000001", 0.5f },
        { "lfoToRatio", "bipct", "-1e9999999999", 0.0f },
        { "lfoToRatio", "bipct", "-1e-9999999999", 0.5f },
        { "ratio", "ratio", "2.5e9999999999x", 1.0f },
        { "attack", "atk", "1e99999999999 s", 1.0f },
        { "detune", "detune", "3e12345678901 ct", 1.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.code) + " \"" + c.typed + "\"");
        KnobRig rig (c.id, c.code);
        // Starting at 0.3 makes every expected end position differ from the start, so the single
        // write counted below must be the one caused by the typed text.
        rig.parameter (c.id).setValueNotifyingHost (0.3f);
        pumpMessages();
        rig.recorder.clear();

        rig.typeIntoKnob (c.typed);
        EXPECT_NEAR (rig.parameter (c.id).getValue(), c.position, 1.0e-6f);
        // Exactly one write per accepted entry, inside a begin/end pair the recorder finds
        // balanced.
        EXPECT_EQ (rig.recorder.writes(), 1);
        EXPECT_TRUE (rig.recorder.isBalanced()) << rig.recorder.problems();
    }

    // A negative amount where none exists stays no value, however large.
    KnobRig feedback ("feedback", "pct");
    // Overflow does not bypass the sign rule: a negative on the unsigned pct code is still NaN.
    EXPECT_TRUE (std::isnan (parseKnobText (*feedback.knob, "-1e9999999999")));
}

// Without a range, formatKnobValue reads the value as the knob's 0..1 position; an empty or
// unknown code falls back to a percentage. Traced: atk 0.5 shows "500 ms"; dtype 0.75 is index 3
// of 0..4, "BIT"; sync 0.5 is "1/4", as with 15 steps above.
TEST (KnobValueText, AnUnboundKnobFormatsItsOwnPosition)
{
    const struct { float value; const char* code; const char* shown; } cases[] {
        { 0.5f, "pct", "50%" },       { 0.5f, "", "50%" },        { 0.25f, "something", "25%" },
        { 0.0f, "ratio", "0.25x" },   { 1.0f, "ratio", "4.00x" }, { 0.5f, "atk", "500 ms" },
        { 0.0f, "dtype", "TUBE" },    { 0.75f, "dtype", "BIT" },  { 0.5f, "sync", "1/4" },
        { 0.3f, "bipct", "+30%" },    { 0.0f, "bipct", "0%" },    { 1.0f, "dltime", "1.0 s" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (formatKnobValue (c.value, c.code), c.shown) << c.code << " " << c.value;

    // A knob with no attachment: parseKnobText returns the position the text names, so "40%" gives
    // 0.4 and the lower-case name "bit" gives index 3 of 0..4, 0.75.
    ZevraKnob knob ("Mix", KnobSize::small);
    knob.formatCode = "pct";
    EXPECT_NEAR (parseKnobText (knob, "40%"), 0.4f, 1.0e-6f);
    knob.formatCode = "dtype";
    EXPECT_NEAR (parseKnobText (knob, "bit"), 0.75f, 1.0e-6f);
}
