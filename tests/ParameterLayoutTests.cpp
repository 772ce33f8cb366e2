/*
 * Checks the processor's published parameters against kParameterTable: their order, ids, names,
 * version hints, ranges, classes and defaults. It also checks that the state tree has one PARAM
 * child per parameter and how text from a host is read. Each test builds its own processor. The
 * text tests expect exponents beyond a double's range to clamp to the ends, and texts naming no
 * finite number to leave a parameter's value unchanged.
 */
#include "engine/ZevraAudioProcessor.h"
#include "support/ParameterTable.h"

#include <gtest/gtest.h>

#include <algorithm>

using zevratest::Kind;
using zevratest::kParameterTable;

TEST (ParameterLayout, PublishesTheTableInOrderWithNamesRangesDefaultsAndHints)
{
    auto processor = std::make_unique<ZevraAudioProcessor>();
    const auto& parameters = processor->getParameters();
    // Row i is compared with parameters[i], so the table also fixes the order in which hosts see
    // the parameters.
    ASSERT_EQ (parameters.size(), (int) kParameterTable.size());

    for (size_t i = 0; i < kParameterTable.size(); ++i)
    {
        const auto& row = kParameterTable[i];
        SCOPED_TRACE (row.id);

        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameters[(int) i]);
        ASSERT_NE (ranged, nullptr);
        EXPECT_EQ (ranged->getParameterID(), juce::String (row.id));
        // A length of 100 asks for the whole name, so shortened names cannot hide a mismatch.
        EXPECT_EQ (ranged->getName (100), juce::String (row.name));
        EXPECT_EQ (ranged->getVersionHint(), row.versionHint);

        const auto& range = ranged->getNormalisableRange();
        EXPECT_FLOAT_EQ (range.start, row.start);
        EXPECT_FLOAT_EQ (range.end, row.end);

        // Only float parameters keep an interval and a skew of their own; for ints and bools only
        // the class is checked.
        switch (row.kind)
        {
            case Kind::Float:
                ASSERT_NE (dynamic_cast<juce::AudioParameterFloat*> (ranged), nullptr);
                EXPECT_FLOAT_EQ (range.interval, row.interval);
                EXPECT_FLOAT_EQ (range.skew, row.skew);
                EXPECT_FALSE (range.symmetricSkew);
                break;
            case Kind::Int:  ASSERT_NE (dynamic_cast<juce::AudioParameterInt*> (ranged), nullptr); break;
            case Kind::Bool: ASSERT_NE (dynamic_cast<juce::AudioParameterBool*> (ranged), nullptr); break;
        }

        // The tree does not snap its initial raw value, so skewed defaults are compared loosely.
        EXPECT_NEAR (processor->apvts.getRawParameterValue (row.id)->load(), row.defaultValue, 1.0e-6);
        // The default goes through the 0..1 position and back, so a skewed range is compared to
        // within 1e-4.
        EXPECT_NEAR (ranged->convertFrom0to1 (ranged->getDefaultValue()), row.defaultValue, 1.0e-4);
    }
}

TEST (ParameterLayout, MasterIsTheOnlyParameterWithVersionHintTwo)
{
    auto processor = std::make_unique<ZevraAudioProcessor>();
    juce::StringArray hintTwo;

    // Collects the ids of every parameter whose version hint is 2; the comparison needs exactly
    // one, master.
    for (auto* parameter : processor->getParameters())
        if (parameter->getVersionHint() == 2)
            hintTwo.add (dynamic_cast<juce::RangedAudioParameter*> (parameter)->getParameterID());

    EXPECT_EQ (hintTwo, juce::StringArray ("master"));
}

TEST (ParameterLayout, StateTreeHasOneParamChildPerParameter)
{
    auto processor = std::make_unique<ZevraAudioProcessor>();
    const auto state = processor->apvts.copyState();

    EXPECT_EQ (state.getType().toString(), "PARAMETERS");
    EXPECT_EQ (state.getNumChildren(), (int) kParameterTable.size());

    // Each row must find its child by the id property, not just by the number of children.
    for (const auto& row : kParameterTable)
        EXPECT_TRUE (state.getChildWithProperty ("id", row.id).isValid()) << row.id;
}

TEST (ParameterLayout, AHostsTextForAValueWithAnExponentTooLongToReadClampsToTheRange)
{
    auto processor = std::make_unique<ZevraAudioProcessor>();
    auto& master = *processor->apvts.getParameter ("master");

    // Read unguarded, the last exponent wraps to 0 and reads as 5 dB.
    const struct { const char* text; float position; } cases[] {
        { "-6", master.convertTo0to1 (-6.0f) },
        { "1e9999999999", 1.0f },
        { "-1e9999999999", 0.0f },
        { "1e-9999999999", master.convertTo0to1 (0.0f) },
        { "5e4294967296", 1.0f },
    };

    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (master.getValueForText (c.text), c.position) << c.text;

    // Every float parameter, not only master, must clamp this text to the top of its range.
    for (auto* parameter : processor->getParameters())
    {
        if (dynamic_cast<juce::AudioParameterFloat*> (parameter) != nullptr)
        {
            EXPECT_EQ (parameter->getValueForText ("5e4294967296"), 1.0f) << parameter->getName (20);
        }
    }
}

TEST (ParameterLayout, AHostsTextThatNamesNoFiniteNumberLeavesAFloatParameterAsItWas)
{
    auto processor = std::make_unique<ZevraAudioProcessor>();
    juce::Array<juce::RangedAudioParameter*> floats; // as a host sees them

    // Away from the default and from both ends, where a text read as an infinity would clamp.
    for (auto* parameter : processor->getParameters())
    {
        if (auto* f = dynamic_cast<juce::AudioParameterFloat*> (parameter))
        {
            // 0.3 is away from the default and from both ends, so a wrongly read value would show
            // as a change.
            f->setValueNotifyingHost (0.3f);
            floats.add (f);
        }
    }

    // Checks that the host-side list holds every float row of the table, so no parameter escapes
    // the loop below.
    ASSERT_EQ (floats.size(), std::count_if (kParameterTable.begin(), kParameterTable.end(),
                                             [] (const auto& row) { return row.kind == Kind::Float; }));

    for (const auto* text : { "nan", "NaN", "-nan", "inf", "-inf", " +INF", "Infinity", "nan dB" })
    {
        for (auto* parameter : floats)
        {
            const auto before = parameter->getValue();
            const auto position = parameter->getValueForText (text);
            EXPECT_EQ (position, before) << parameter->paramID << " <- \"" << text << "\"";

            // As a host writes what it read.
            parameter->setValueNotifyingHost (position);
            EXPECT_EQ (parameter->getValue(), before) << parameter->paramID << " <- \"" << text << "\"";
        }
    }

    // Digits are numbers: an ordinary one is read, an exponent too large for a double clamps to the range.
    auto& ratio = *processor->apvts.getParameter ("ratio");
    auto& master = *processor->apvts.getParameter ("master");
    EXPECT_FLOAT_EQ (ratio.getValueForText ("0.75"), 0.75f);
    EXPECT_FLOAT_EQ (master.getValueForText ("-6 dB"), master.convertTo0to1 (-6.0f));

    for (auto* parameter : floats)
    {
        // 1e999 overflows a double, so it must clamp to position 1, and -1e999 to position 0.
        EXPECT_EQ (parameter->getValueForText ("1e999"), 1.0f) << parameter->paramID;
        EXPECT_EQ (parameter->getValueForText ("-1e999"), 0.0f) << parameter->paramID;
    }
}
