#include "engine/ZevraAudioProcessor.h"
#include "presets/FactoryBank.h"

#include <gtest/gtest.h>

TEST (FactoryBank, DefaultsMapHoldsEveryLayoutIdAtItsDefault)
{
    auto processor = std::make_unique<ZevraAudioProcessor>();
    const auto& defaults = factoryDefaultValues();

    EXPECT_EQ (defaults.size(), (size_t) processor->getParameters().size());

    for (auto* parameter : processor->getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        ASSERT_NE (ranged, nullptr);
        const auto found = defaults.find (ranged->getParameterID());
        ASSERT_NE (found, defaults.end()) << ranged->getParameterID();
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
    EXPECT_TRUE (rows.front().overrides.empty());
}
