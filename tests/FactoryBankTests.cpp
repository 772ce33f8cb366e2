/*
 * Holds the factory preset table to fixed expectations. It checks that the defaults map covers the
 * processor's layout, that rows appear in a set order with their categories, and that chosen
 * presets carry exactly their listed value lists. It also checks each override list's shape and
 * ranges, the per-parameter totals, the grouping of effect and modulation settings, tempo sync,
 * and how ratio values snap. Helpers turn the rows into maps and tallies (overridesOf, gatherUse)
 * that several tests share. soundRows leaves out the Init row, so no count below includes it.
 */
#include "engine/ZevraAudioProcessor.h"
#include "presets/FactoryBank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

namespace
{
// Linear search that returns the first row with that exact name, or nullptr; callers assert it is
// non-null before using it.
const FactoryPresetRow* findRow (const juce::String& name)
{
    for (const auto& row : factoryPresetRows())
        if (row.name == name)
            return &row;

    return nullptr;
}

// Every row except the one named "Init", in table order; all per-preset counts and checks run over
// this list.
std::vector<const FactoryPresetRow*> soundRows()
{
    std::vector<const FactoryPresetRow*> result;

    for (const auto& row : factoryPresetRows())
        if (row.name != "Init")
            result.push_back (&row);

    return result;
}

// The order of the pairs is lost here, and a repeated id would keep its last value. Tests that
// depend on order read row.overrides directly instead.
std::map<juce::String, float> overridesOf (const FactoryPresetRow& row)
{
    std::map<juce::String, float> map;

    for (const auto& [id, value] : row.overrides)
        map[id] = value;

    return map;
}

// What the sound presets set, gathered from the table.
struct BankUse
{
    // Counts pairs per id. Because another test checks that no row sets an id twice, this equals
    // the number of presets that set it.
    std::map<juce::String, int> presetsSetting;
    std::map<juce::String, float> lowest, highest;
    // A histogram of the exact float values per id, so 0.4667 and 0.467 count as different values.
    std::map<juce::String, std::map<float, int>> valueCounts;
    int pairs = 0;
};

BankUse gatherUse()
{
    BankUse use;

    for (const auto* row : soundRows())
    {
        for (const auto& [id, value] : row->overrides)
        {
            ++use.pairs;
            // The first occurrence is detected by the count reaching 1. lowest and highest are
            // then seeded with the value itself, because operator[] would otherwise start them at
            // 0 and every all-positive parameter would report a lowest of 0.
            const bool first = ++use.presetsSetting[id] == 1;
            use.lowest[id] = first ? value : std::min (use.lowest[id], value);
            use.highest[id] = first ? value : std::max (use.highest[id], value);
            ++use.valueCounts[id][value];
        }
    }

    return use;
}

// Splits on commas, trims each item, and takes the text before the first space as the id and the
// rest, parsed as a number, as the value. For example, "master -1" becomes ("master", -1.0f).
std::vector<std::pair<juce::String, float>> parseOverrideList (const juce::String& text)
{
    std::vector<std::pair<juce::String, float>> pairs;

    for (const auto& item : juce::StringArray::fromTokens (text, ",", {}))
    {
        const auto trimmed = item.trim();
        pairs.emplace_back (trimmed.upToFirstOccurrenceOf (" ", false, false),
                            (float) trimmed.fromFirstOccurrenceOf (" ", false, false).getDoubleValue());
    }

    return pairs;
}

// A category with the short names of its presets in table order; the full row name is category + "
// - " + short name.
struct CategoryRun
{
    const char* category;
    std::vector<const char*> shortNames;
};

// Seven main runs are followed by six single-preset runs that return to earlier categories, so a
// category's rows are not contiguous. Bass, for instance, totals 21 + 1 = 22 rows.
const std::vector<CategoryRun> kCreationOrder {
    { "Bass", { "Deep Sub", "Foundation", "Sub Tone", "Growl Bass", "Feral", "Beast", "Savage Bass", "303 FM", "Acid Line",
                "Squelch", "Resonance", "Reese Bass", "Dark Reese", "808 Boom", "808 Punch", "Trap Bass", "Finger Bass",
                "Pick Bass", "Glide Sub", "Square Rumble", "Saw Growl" } },
    { "Keys", { "Suitcase", "Tine Piano", "Warm Keys", "Stage Piano", "Drawbar", "Rock Organ", "Pipe Organ", "FM Organ",
                "Clavinet", "Funky Clav", "Wah Clav", "Vibraphone", "Jazz Vibes", "Cool Vibes", "Celesta", "Harpsichord",
                "Toy Piano", "Music Box Keys", "Baroque Keys", "Glocken Keys", "Tri Piano", "Square Organ" } },
    { "Leads", { "Smooth Sine", "Mellow Lead", "Gentle Lead", "Silk Lead", "Screamer", "Fierce Lead", "Razor Lead", "Wail",
                 "Honk", "Quack", "Nasal Lead", "Reedy Lead", "Vibrato Lead", "Shake Lead", "Wobble Lead", "Poly Lead",
                 "Saw Stack", "Square Lead", "Glide Sine" } },
    { "Pads", { "Soft Blanket", "Cozy Pad", "Warm Glow", "Glass Pad", "Crystal Haze", "Frozen Air", "Tidal Pad",
                "Evolving Texture", "Slow Morph", "Shape Shifter", "Dark Pad", "Abyss", "Shadow", "Choir Pad", "Angelic Pad",
                "Voices", "Celestial", "Ethereal", "Spirit Pad", "Shimmer Pad", "Saw Wash", "Triangle Drift", "Osc2 Bloom" } },
    { "Plucks", { "Sharp Pluck", "FM Pluck", "Synth Pluck", "Digital Pluck", "Church Bell", "Crystal Bell", "Tubular Bell",
                  "Bell", "Kalimba", "Marimba", "Xylophone", "Koto", "Pizzicato", "Harp Pluck", "Music Box" } },
    { "Textures", { "Turbulence", "Entropy", "Chaos Texture", "Drone Machine", "Deep Drone", "Monolith", "Noise Wash",
                    "Ocean Noise", "Static Wash", "Artifact", "Corrupted", "Granular", "Dual Saw", "Square Noise" } },
    { "FX", { "Pew Pew", "Blaster", "Ray Gun", "Zap Down", "Impact", "Noise Burst", "Crackle", "Riser", "Tension", "Swell",
              "Filter Sweep", "Whoosh", "Ring Mod", "Glitch FX", "Broken Signal", "Waveform Clash", "Glide Zap" } },
    { "Bass", { "Pump Bass" } },
    { "Leads", { "Trance Lead" } },
    { "Keys", { "Dotted Keys" } },
    { "Plucks", { "Tempo Pluck" } },
    { "Pads", { "Pulse Pad" } },
    { "Textures", { "Sync Clock" } },
};

// Presets given here with their whole value lists: one per category and every tempo-synced one, pairs in the
// order applied.
const std::vector<std::pair<const char*, const char*>> kWholeValueLists {
    { "Bass - Deep Sub", "ratio 0.2, feedback 0.03, chaos 0, tame 0.85, tone 0.25, detune 0, attack 0.01, release 1.2, master 0, "
                         "monoMode 1, legato 1, distBypass 1, chorusBypass 1, delayBypass 1, reverbBypass 1" },
    { "FX - Tension", "ratio 0.5, feedback 0.12, chaos 0.1, tame 0.5, tone 0.5, detune 0, attack 2, release 0.5, master -1, "
                      "osc1Waveform 2, osc2Waveform 2, oscMix 0.5, modAttack 3.5, modDecay 0.5, modSustain 1, modToRatio 0.25, "
                      "modToFeedback 0.3, chaos_modDepth 0.5, distBypass 1, chorusBypass 1, delayBypass 1, reverbSize 0.45, "
                      "reverbMix 0.18" },
    { "Bass - Pump Bass", "ratio 0.2, feedback 0.12, chaos 0, tame 0.5, tone 0.4, detune 0, attack 0.005, release 0.3, master 0, "
                          "monoMode 1, lfoRate 15.16, lfoShape 0, lfoSync 1, tame_lfoDepth 0.4, distBypass 1, chorusBypass 1, "
                          "delayBypass 1, reverbBypass 1" },
    { "Leads - Trance Lead", "ratio 0.4667, feedback 0.18, chaos 0, tame 0.45, tone 0.65, detune 0.08, attack 0.01, release 0.35, "
                             "master 0, monoMode 1, legato 1, osc1Waveform 2, oscMix 0.55, lfoRate 12.12, lfoShape 0, "
                             "lfoToFeedback 0.08, lfoSync 1, distBypass 1, chorusBypass 1, delayTime 0.72, delayFeedback 0.35, "
                             "delayMix 0.2, delayBypass 0, delaySync 1, reverbSize 0.35, reverbMix 0.12" },
    { "Keys - Dotted Keys", "ratio 0.4667, feedback 0.08, chaos 0, tame 0.55, tone 0.6, detune 0, attack 0.005, release 0.5, "
                            "master -2, modAttack 0.001, modDecay 0.2, modSustain 0, modToFeedback 0.35, distBypass 1, "
                            "chorusBypass 1, delayTime 0.72, delayFeedback 0.35, delayMix 0.22, delayBypass 0, delaySync 1, "
                            "reverbSize 0.4, reverbMix 0.15" },
    { "Plucks - Tempo Pluck", "ratio 0.43, feedback 0.06, chaos 0, tame 0.4, tone 0.72, detune 0, attack 0.001, release 0.5, "
                              "master -1, osc1Waveform 1, oscMix 0.48, modAttack 0.001, modDecay 0.08, modSustain 0, "
                              "modToFeedback 0.4, distBypass 1, chorusBypass 1, delayTime 0.61, delayFeedback 0.4, "
                              "delayMix 0.22, delayBypass 0, delaySync 1, reverbSize 0.35, reverbMix 0.15" },
    { "Pads - Pulse Pad", "ratio 0.4667, feedback 0.2, chaos 0.05, tame 0.55, tone 0.45, detune 0.22, attack 1, release 2.5, "
                          "master -3, osc2Waveform 1, oscMix 0.52, lfoRate 17.48, lfoShape 0, lfoToFeedback 0.1, lfoToRatio 0.05, "
                          "lfoSync 1, chorusDepth 0.18, chorusMix 0.25, chorusRate 0.6, distBypass 1, delayBypass 1, "
                          "reverbSize 0.6, reverbMix 0.3" },
    { "Textures - Sync Clock", "ratio 0.5, feedback 0.3, chaos 0.15, tame 0.4, tone 0.55, detune 0, attack 0.3, release 0.8, "
                               "master -3, osc1Waveform 3, osc2Waveform 1, oscMix 0.5, lfoRate 6.97, lfoShape 3, "
                               "lfoToFeedback 0.15, lfoToRatio 0.1, lfoSync 1, distBypass 1, chorusBypass 1, delayTime 0.61, "
                               "delayFeedback 0.4, delayMix 0.2, delayBypass 0, delaySync 1, reverbSize 0.4, reverbMix 0.15" },
    { "Bass - Savage Bass", "ratio 0.2, feedback 0.5, chaos 0.12, tame 0.5, tone 0.48, detune 0, attack 0.01, release 0.45, "
                            "master 0, monoMode 1, osc1Waveform 2, oscMix 0.45, lfoRate 12.12, lfoShape 0, lfoToFeedback 0.12, "
                            "lfoSync 1, distAmount 0.3, distMix 0.45, distType 1, chorusBypass 1, delayTime 0.61, "
                            "delayFeedback 0.55, delayMix 0.2, delayBypass 0, delaySync 1, reverbBypass 1" },
    { "Keys - Jazz Vibes", "ratio 0.7333, feedback 0.08, chaos 0, tame 0.6, tone 0.5, detune 0, attack 0.005, release 1.3, "
                           "master -2, lfoRate 3.8, lfoShape 0, lfoToTone 0.06, modAttack 0.001, modDecay 0.22, modSustain 0, "
                           "modToFeedback 0.22, distBypass 1, chorusBypass 1, delayTime 0.72, delayFeedback 0.2, delayMix 0.12, "
                           "delayBypass 0, delaySync 1, reverbSize 0.4, reverbMix 0.15" },
    { "Keys - Celesta", "ratio 1, feedback 0.04, chaos 0, tame 0.35, tone 0.85, detune 0, attack 0.001, release 0.4, master -2, "
                        "osc1Waveform 1, oscMix 0.42, modAttack 0.001, modDecay 0.12, modSustain 0, modToFeedback 0.3, "
                        "distBypass 1, chorusBypass 1, delayTime 0.61, delayFeedback 0.25, delayMix 0.15, delayBypass 0, "
                        "delaySync 1, reverbSize 0.5, reverbMix 0.2" },
    { "Leads - Silk Lead", "ratio 0.7333, feedback 0.06, chaos 0, tame 0.55, tone 0.6, detune 0, attack 0.015, release 0.5, "
                           "master 0, monoMode 1, legato 1, osc1Waveform 1, osc2Waveform 1, oscMix 0.5, distBypass 1, "
                           "chorusBypass 1, delayTime 0.72, delayFeedback 0.25, delayMix 0.15, delayBypass 0, delaySync 1, "
                           "reverbSize 0.55, reverbMix 0.22" },
    { "Plucks - Sharp Pluck", "ratio 0.43, feedback 0.05, chaos 0, tame 0.4, tone 0.7, detune 0, attack 0.001, release 0.4, "
                              "master -1, modAttack 0.001, modDecay 0.06, modSustain 0, modToFeedback 0.5, distBypass 1, "
                              "chorusBypass 1, delayTime 0.61, delayFeedback 0.3, delayMix 0.18, delayBypass 0, delaySync 1, "
                              "reverbSize 0.3, reverbMix 0.12" },
    { "Plucks - Crystal Bell", "ratio 0.62, feedback 0.08, chaos 0, tame 0.35, tone 0.8, detune 0, attack 0.001, release 1.5, "
                               "master -1, osc1Waveform 1, oscMix 0.45, modAttack 0.001, modDecay 0.25, modSustain 0, "
                               "modToFeedback 0.3, distBypass 1, chorusBypass 1, delayTime 0.72, delayFeedback 0.25, "
                               "delayMix 0.15, delayBypass 0, delaySync 1, reverbSize 0.7, reverbMix 0.3" },
    { "FX - Broken Signal", "ratio 0.5, feedback 0.25, chaos 0.4, tame 0.38, tone 0.5, detune 0, attack 0.005, release 0.2, "
                            "master -1, osc1Waveform 3, osc2Waveform 2, oscMix 0.45, lfoRate 6.97, lfoShape 4, lfoToRatio 0.12, "
                            "lfoToFeedback 0.15, lfoSync 1, distAmount 0.4, distMix 0.5, distType 4, chorusBypass 1, "
                            "delayTime 0.35, delayFeedback 0.5, delayMix 0.2, delayBypass 0, delaySync 1, reverbBypass 1" },
};

// How many sound presets set each parameter, and the lowest and highest value they use. Every ID not listed is never set.
struct ParameterUse
{
    // A parameter id as a plain C string; it is compared against the juce::String keys of the
    // tallies.
    const char* id;
    // The number of sound presets that set this id; 137 means every sound preset.
    int presets;
    float lowest, highest;
};

// The presets column sums to 2868: 10 ids × 137 = 1370, plus the remaining counts. This matches
// the pair total checked in EveryRowIsAValidOrderedOverrideListOfLayoutParameters, since no row
// sets an id twice.
const std::vector<ParameterUse> kParameterUse {
    { "ratio", 137, 0.0667f, 1.0f },        { "feedback", 137, 0.02f, 0.7f },       { "chaos", 137, 0.0f, 0.7f },
    { "tame", 137, 0.3f, 0.9f },            { "tone", 137, 0.2f, 0.9f },            { "detune", 137, 0.0f, 0.4f },
    { "attack", 137, 0.001f, 2.0f },        { "release", 137, 0.05f, 3.5f },        { "master", 137, -3.0f, 0.0f },
    { "delayBypass", 137, 0.0f, 1.0f },     { "distBypass", 104, 1.0f, 1.0f },      { "chorusBypass", 103, 1.0f, 1.0f },
    { "reverbBypass", 43, 1.0f, 1.0f },     { "distAmount", 33, 0.1f, 0.55f },      { "distMix", 33, 0.25f, 0.6f },
    { "distType", 33, 0.0f, 4.0f },         { "chorusRate", 34, 0.4f, 1.5f },       { "chorusDepth", 34, 0.15f, 0.35f },
    { "chorusMix", 34, 0.25f, 0.4f },       { "delayTime", 22, 0.1f, 0.72f },       { "delayFeedback", 22, 0.2f, 0.55f },
    { "delayMix", 22, 0.1f, 0.25f },        { "reverbSize", 94, 0.2f, 0.9f },       { "reverbMix", 94, 0.08f, 0.42f },
    { "reverbDamping", 22, 0.25f, 0.6f },   { "oscMix", 91, 0.35f, 0.7f },          { "osc1Waveform", 67, 1.0f, 3.0f },
    { "osc2Waveform", 53, 1.0f, 3.0f },     { "lfoRate", 56, 0.04f, 17.48f },       { "lfoShape", 56, 0.0f, 4.0f },
    { "lfoToRatio", 30, 0.015f, 0.15f },    { "lfoToFeedback", 24, 0.04f, 0.25f },  { "lfoToTone", 16, 0.05f, 0.5f },
    { "lfoToChaos", 10, 0.12f, 0.3f },      { "tame_lfoDepth", 1, 0.4f, 0.4f },     { "modAttack", 68, 0.001f, 4.0f },
    { "modDecay", 68, 0.03f, 2.5f },        { "modSustain", 68, 0.0f, 1.0f },       { "modToFeedback", 59, 0.12f, 0.6f },
    { "modToRatio", 16, -0.9f, 0.5f },      { "tone_modDepth", 3, 0.4f, 0.6f },     { "chaos_modDepth", 1, 0.5f, 0.5f },
    { "tame_modDepth", 1, 0.3f, 0.3f },     { "monoMode", 43, 0.0f, 1.0f },         { "legato", 23, 1.0f, 1.0f },
    { "lfoSync", 6, 1.0f, 1.0f },           { "delaySync", 11, 1.0f, 1.0f },
};

// The LFO depth ids; any one of them counts as using the LFO. detune_lfoDepth is not in
// kParameterUse, so a preset that set it would fail the listed check.
const std::vector<juce::String> kLfoDepthIds { "lfoToRatio", "lfoToFeedback", "lfoToChaos", "lfoToTone", "tame_lfoDepth",
                                               "detune_lfoDepth" };
// The envelope depth ids, used in the same way as the LFO list; detune_modDepth is likewise not
// listed as used.
const std::vector<juce::String> kModDepthIds { "modToRatio", "modToFeedback", "chaos_modDepth", "tone_modDepth", "tame_modDepth",
                                               "detune_modDepth" };

// True as soon as the map holds any of the given ids; an empty ids list gives false.
bool setsAny (const std::map<juce::String, float>& map, const std::vector<juce::String>& ids)
{
    return std::any_of (ids.begin(), ids.end(), [&] (const juce::String& id) { return map.count (id) > 0; });
}
} // namespace

TEST (FactoryBank, DefaultsMapHoldsEveryLayoutIdAtItsDefault)
{
    auto processor = std::make_unique<ZevraAudioProcessor>();
    const auto& defaults = factoryDefaultValues();

    // The sizes must match, and every parameter ID must be found below, so the map holds no more
    // IDs and no fewer.
    EXPECT_EQ (defaults.size(), (size_t) processor->getParameters().size());

    for (auto* parameter : processor->getParameters())
    {
        // The ID and the raw value are read through RangedAudioParameter, so a parameter of any
        // other kind stops the test here.
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        ASSERT_NE (ranged, nullptr);
        const auto found = defaults.find (ranged->getParameterID());
        ASSERT_NE (found, defaults.end()) << ranged->getParameterID();
        // The raw value is read right after construction, before anything is loaded, so it stands
        // for the parameter's default.
        EXPECT_NEAR (found->second, processor->apvts.getRawParameterValue (ranged->getParameterID())->load(), 1.0e-6)
            << ranged->getParameterID();
    }
}

TEST (FactoryBank, InitComesFirstWithoutOverrides)
{
    const auto& rows = factoryPresetRows();
    ASSERT_FALSE (rows.empty());
    EXPECT_EQ (rows.front().name, "Init");
    EXPECT_EQ (rows.front().category, "Init");
    // Init sets nothing, so loading it leaves every parameter at factoryDefaultValues().
    EXPECT_TRUE (rows.front().overrides.empty());
}

TEST (FactoryBank, RowsFollowTheCreationOrderWithTheirCategories)
{
    // Init is prepended by hand because kCreationOrder holds only the sound presets.
    std::vector<std::pair<juce::String, juce::String>> expected { { "Init", "Init" } };

    for (const auto& run : kCreationOrder)
        for (const auto* shortName : run.shortNames)
            expected.emplace_back (juce::String (run.category) + " - " + shortName, run.category);

    const auto& rows = factoryPresetRows();
    // 137 sound presets from kCreationOrder plus Init.
    ASSERT_EQ (rows.size(), 138u);
    ASSERT_EQ (expected.size(), rows.size());

    std::map<juce::String, int> perCategory;
    std::set<juce::String> names;

    for (size_t i = 0; i < rows.size(); ++i)
    {
        // Positions are reported from 1 to match a count of rows, with Init at position 1.
        EXPECT_EQ (rows[i].name, expected[i].first) << "position " << i + 1;
        EXPECT_EQ (rows[i].category, expected[i].second) << rows[i].name;
        ++perCategory[rows[i].category];
        names.insert (rows[i].name);
    }

    // Row names must be unique, which findRow and every name-keyed map rely on.
    EXPECT_EQ (names.size(), rows.size());
    // These counts include the trailing single-preset runs, so for example Keys is 22 + 1 = 23 and
    // Init is 1.
    const std::map<juce::String, int> expectedCounts { { "Pads", 24 }, { "Keys", 23 }, { "Bass", 22 }, { "Leads", 20 },
                                                       { "FX", 17 },   { "Plucks", 16 }, { "Textures", 15 }, { "Init", 1 } };
    EXPECT_EQ (perCategory, expectedCounts);
}

TEST (FactoryBank, PresetsGivenWithTheirWholeValueListsMatchThemExactly)
{
    for (const auto& [name, text] : kWholeValueLists)
    {
        const auto* row = findRow (name);
        ASSERT_NE (row, nullptr) << name;
        const auto expected = parseOverrideList (text);
        // The sizes are asserted first so that the loop below can index both lists safely.
        ASSERT_EQ (row->overrides.size(), expected.size()) << name;

        for (size_t i = 0; i < expected.size(); ++i)
        {
            EXPECT_EQ (row->overrides[i].first, expected[i].first) << name << " pair " << i;
            // EXPECT_FLOAT_EQ allows a few units in the last place between the table's float and
            // the value parsed from the text.
            EXPECT_FLOAT_EQ (row->overrides[i].second, expected[i].second) << name << " " << expected[i].first;
        }
    }
}

TEST (FactoryBank, EveryRowIsAValidOrderedOverrideListOfLayoutParameters)
{
    auto processor = std::make_unique<ZevraAudioProcessor>();
    const juce::StringArray leading { "ratio", "feedback", "chaos", "tame", "tone", "detune", "attack", "release", "master" };
    int pairs = 0;

    for (const auto* row : soundRows())
    {
        SCOPED_TRACE (row->name.toStdString());
        // Each sound preset sets between 15 and 27 parameters.
        EXPECT_GE (row->overrides.size(), 15u);
        EXPECT_LE (row->overrides.size(), 27u);
        pairs += (int) row->overrides.size();

        // The index is also bounded by the row's size, so a row shorter than nine pairs fails on
        // the size check above instead of indexing past its end.
        for (int i = 0; i < leading.size() && i < (int) row->overrides.size(); ++i)
            EXPECT_EQ (row->overrides[(size_t) i].first, leading[i]);

        std::set<juce::String> seen;
        // A copy of the defaults map. Applying a row's overrides onto it must replace existing
        // keys and never add new ones, which the size check below confirms.
        auto values = factoryDefaultValues();

        for (const auto& [id, value] : row->overrides)
        {
            EXPECT_TRUE (seen.insert (id).second) << "set twice: " << id;
            auto* parameter = processor->apvts.getParameter (id);
            ASSERT_NE (parameter, nullptr) << id;
            const auto& range = parameter->getNormalisableRange();
            // The bounds are inclusive, and the check uses the raw range without snapping.
            EXPECT_TRUE (value >= range.start && value <= range.end) << id << " " << value;
            EXPECT_TRUE (values.count (id) > 0) << id;
            values[id] = value;
        }

        EXPECT_EQ (values.size(), factoryDefaultValues().size());
    }

    // The total number of pairs over all 137 sound presets, which equals the sum of
    // kParameterUse's presets column.
    EXPECT_EQ (pairs, 2868);
}

TEST (FactoryBank, ParameterUseMatchesTheBankTotals)
{
    const auto use = gatherUse();
    std::set<juce::String> listed;

    for (const auto& expected : kParameterUse)
    {
        SCOPED_TRACE (expected.id);
        listed.insert (expected.id);
        // An id that no preset sets counts as 0, so a listed count of 0 passes; the range check is
        // then skipped because no tally exists for it.
        EXPECT_EQ (use.presetsSetting.count (expected.id) ? use.presetsSetting.at (expected.id) : 0, expected.presets);
        if (use.presetsSetting.count (expected.id) == 0)
            continue;
        EXPECT_FLOAT_EQ (use.lowest.at (expected.id), expected.lowest);
        EXPECT_FLOAT_EQ (use.highest.at (expected.id), expected.highest);
    }

    // The reverse direction: any id a preset sets must appear in kParameterUse, otherwise it was
    // meant to stay at its default.
    for (const auto& [id, count] : use.presetsSetting)
        EXPECT_TRUE (listed.count (id) > 0) << id << " is set by " << count << " presets but should stay at its default";

    // These six ids only ever hold one value, and kParameterUse pins that value to 1.
    for (const char* id : { "distBypass", "chorusBypass", "reverbBypass", "legato", "lfoSync", "delaySync" })
        EXPECT_EQ (use.valueCounts.at (id).size(), 1u) << id;

    // The 22 rows with delay on match the 22 setters of delayTime, delayFeedback and delayMix, and
    // 22 + 115 = 137.
    EXPECT_EQ (use.valueCounts.at ("delayBypass"), (std::map<float, int> { { 0.0f, 22 }, { 1.0f, 115 } }));

    // master only takes the whole values 0, −1, −2 and −3.
    for (const auto& [value, count] : use.valueCounts.at ("master"))
        EXPECT_TRUE (value == 0.0f || value == -1.0f || value == -2.0f || value == -3.0f) << value;

    // Choice parameters must hold whole values, since a fractional index would depend on how
    // loading rounds it.
    for (const char* id : { "distType", "osc1Waveform", "osc2Waveform", "lfoShape" })
        for (const auto& [value, count] : use.valueCounts.at (id))
            EXPECT_EQ (value, std::round (value)) << id;

    // Collects the presets that set monoMode explicitly to 0.
    std::vector<juce::String> polyphonicByChoice;
    for (const auto* row : soundRows())
        if (overridesOf (*row).count ("monoMode") > 0 && overridesOf (*row).at ("monoMode") == 0.0f)
            polyphonicByChoice.push_back (row->name);

    EXPECT_EQ (polyphonicByChoice, std::vector<juce::String> { "Leads - Poly Lead" });
}

TEST (FactoryBank, EffectsAndModulationSourcesAreSetAsWholeGroups)
{
    int lfoUsers = 0, envelopeUsers = 0;

    for (const auto* row : soundRows())
    {
        SCOPED_TRACE (row->name.toStdString());
        const auto map = overridesOf (*row);
        const auto has = [&map] (const char* id) { return map.count (id) > 0; };

        // Each effect is either on, with all of its settings given, or off with only its bypass
        // given. For distortion, distAmount, distMix and distType appear together, and distBypass
        // appears exactly when they do not.
        const bool distortionOn = has ("distAmount");
        EXPECT_EQ (has ("distMix"), distortionOn);
        EXPECT_EQ (has ("distType"), distortionOn);
        EXPECT_NE (has ("distBypass"), distortionOn);

        const bool chorusOn = has ("chorusDepth");
        EXPECT_EQ (has ("chorusRate"), chorusOn);
        EXPECT_EQ (has ("chorusMix"), chorusOn);
        EXPECT_NE (has ("chorusBypass"), chorusOn);

        const bool delayOn = has ("delayMix");
        EXPECT_EQ (has ("delayTime"), delayOn);
        EXPECT_EQ (has ("delayFeedback"), delayOn);
        // Unlike the other effects, delay always carries delayBypass, with 0 meaning on.
        ASSERT_TRUE (has ("delayBypass"));
        EXPECT_EQ (map.at ("delayBypass"), delayOn ? 0.0f : 1.0f);

        const bool reverbOn = has ("reverbMix");
        EXPECT_EQ (has ("reverbSize"), reverbOn);
        EXPECT_NE (has ("reverbBypass"), reverbOn);
        // reverbDamping may appear only while the reverb is on.
        EXPECT_TRUE (reverbOn || ! has ("reverbDamping"));

        const bool lfoOn = has ("lfoRate");
        EXPECT_EQ (has ("lfoShape"), lfoOn);
        // The LFO counts as used when lfoRate is present; it then needs lfoShape and at least one
        // depth, and without a rate neither may appear.
        EXPECT_EQ (setsAny (map, kLfoDepthIds), lfoOn);
        lfoUsers += lfoOn ? 1 : 0;

        const bool envelopeOn = has ("modAttack");
        EXPECT_EQ (has ("modDecay"), envelopeOn);
        EXPECT_EQ (has ("modSustain"), envelopeOn);
        EXPECT_EQ (setsAny (map, kModDepthIds), envelopeOn);
        envelopeUsers += envelopeOn ? 1 : 0;
    }

    // 56 and 68 match the setter counts of lfoRate and modAttack in kParameterUse.
    EXPECT_EQ (lfoUsers, 56);
    EXPECT_EQ (envelopeUsers, 68);
}

TEST (FactoryBank, RatioValuesFollowTheBankHistogram)
{
    const auto ratios = gatherUse().valueCounts.at ("ratio");
    // 27 distinct ratio values across the sound presets.
    EXPECT_EQ (ratios.size(), 27u);

    // These five values account for 31 + 26 + 26 + 18 + 12 = 113 presets, leaving 24 presets
    // spread over the other 22 values.
    const std::map<float, int> mostFrequent { { 0.4667f, 31 }, { 0.5f, 26 }, { 0.7333f, 26 }, { 0.2f, 18 }, { 0.3333f, 12 } };

    for (const auto& [value, count] : mostFrequent)
        EXPECT_EQ (ratios.count (value) ? ratios.at (value) : 0, count) << value;

    // Any value outside the five must be used by fewer than 12 presets, so no other value rivals
    // them.
    for (const auto& [value, count] : ratios)
        EXPECT_TRUE (mostFrequent.count (value) > 0 || count < 12) << value << " is set by " << count << " presets";
}

TEST (FactoryBank, TempoSyncIsOnInExactlyTheThirteenSyncedPresets)
{
    std::map<juce::String, float> lfoSynced, delaySynced;

    for (const auto* row : soundRows())
    {
        const auto map = overridesOf (*row);
        // A present lfoSync is always 1 (see ParameterUse), so presence alone marks a synced LFO,
        // and its rate is recorded for comparison.
        if (map.count ("lfoSync") > 0)
            lfoSynced[row->name] = map.at ("lfoRate");
        if (map.count ("delaySync") > 0)
            delaySynced[row->name] = map.at ("delayTime");
    }

    // The maps are compared with exact float equality against these literals. Six LFO-synced and
    // eleven delay-synced presets, four of which are in both, give 6 + 11 − 4 = 13 presets.
    const std::map<juce::String, float> expectedLfo { { "Bass - Savage Bass", 12.12f }, { "FX - Broken Signal", 6.97f },
                                                      { "Bass - Pump Bass", 15.16f },   { "Leads - Trance Lead", 12.12f },
                                                      { "Pads - Pulse Pad", 17.48f },   { "Textures - Sync Clock", 6.97f } };
    const std::map<juce::String, float> expectedDelay {
        { "Bass - Savage Bass", 0.61f },   { "Keys - Jazz Vibes", 0.72f },   { "Keys - Celesta", 0.61f },
        { "Leads - Silk Lead", 0.72f },    { "Plucks - Sharp Pluck", 0.61f }, { "Plucks - Crystal Bell", 0.72f },
        { "FX - Broken Signal", 0.35f },   { "Leads - Trance Lead", 0.72f }, { "Keys - Dotted Keys", 0.72f },
        { "Plucks - Tempo Pluck", 0.61f }, { "Textures - Sync Clock", 0.61f },
    };

    EXPECT_EQ (lfoSynced, expectedLfo);
    EXPECT_EQ (delaySynced, expectedDelay);
}

TEST (FactoryBank, ValuesFinerThanTheStepAreKeptAndSnapOnlyOnLoad)
{
    auto processor = std::make_unique<ZevraAudioProcessor>();
    std::map<float, float> snappedRatios;

    for (const auto* row : soundRows())
    {
        for (const auto& [id, value] : row->overrides)
        {
            const auto& range = processor->apvts.getParameter (id)->getNormalisableRange();
            // snapToLegalValue rounds a value to the nearest step of the parameter's range.
            const auto snapped = range.snapToLegalValue (value);

            // The 1e-5 margin keeps values that already lie on a step, but whose float is not
            // exact, from counting as snapped.
            if (std::abs (snapped - value) > 1.0e-5f)
            {
                // ratio is the only parameter whose table values fall between its steps.
                EXPECT_EQ (id, "ratio") << row->name << " " << value;
                snappedRatios[value] = snapped;
            }
        }
    }

    // Four-decimal ratios snap to three decimals, for example 0.4667 → 0.467. ASSERT_EQ on the
    // size first means no other ratio value snaps.
    const std::map<float, float> expected { { 0.0667f, 0.067f }, { 0.3333f, 0.333f }, { 0.4667f, 0.467f }, { 0.7333f, 0.733f } };
    ASSERT_EQ (snappedRatios.size(), expected.size());

    for (const auto& [value, snapped] : expected)
    {
        ASSERT_EQ (snappedRatios.count (value), 1u) << value;
        EXPECT_NEAR (snappedRatios.at (value), snapped, 1.0e-6) << value;
    }

    const auto* tranceLead = findRow ("Leads - Trance Lead");
    ASSERT_NE (tranceLead, nullptr);
    // The table keeps the finer value 0.4667, so snapping happens only when the preset is loaded.
    EXPECT_EQ (overridesOf (*tranceLead).at ("ratio"), 0.4667f);
}
