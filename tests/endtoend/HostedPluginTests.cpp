// The built Zevra.vst3, loaded through JUCE's own VST3 hosting as a host would load it.

#include "PluginHost.h"
#include "support/ParameterTable.h"

#include <gtest/gtest.h>

namespace
{
juce::File builtBundle() { return juce::File (ZEVRA_VST3_PATH); }

std::unique_ptr<juce::AudioPluginInstance> loadZevra (double sampleRate = 48000.0, int blockSize = 512)
{
    auto loaded = zevrahost::loadPlugin (builtBundle(), sampleRate, blockSize);
    EXPECT_NE (loaded.instance, nullptr) << loaded.error;
    return std::move (loaded.instance);
}
} // namespace

TEST (HostedPlugin, ReportsItsIdentityAndHostProperties)
{
    auto plugin = loadZevra();
    ASSERT_NE (plugin, nullptr);

    EXPECT_EQ (plugin->getName(), "Zevra");
    EXPECT_TRUE (plugin->acceptsMidi());
    EXPECT_TRUE (plugin->producesMidi());
    EXPECT_FALSE (plugin->isMidiEffect());
    EXPECT_NEAR (plugin->getTailLengthSeconds(), 2.0, 1.0e-9);
    EXPECT_EQ (plugin->getLatencySamples(), 0);
    // The VST3 wrapper publishes no program list for a single program.
    EXPECT_LE (plugin->getNumPrograms(), 1);
    EXPECT_EQ (plugin->getProgramName (0), juce::String());
    EXPECT_TRUE (plugin->hasEditor());

    const auto description = plugin->getPluginDescription();
    EXPECT_EQ (description.manufacturerName, "Tolvarine");
    EXPECT_EQ (description.version, "1.0.0");
    EXPECT_TRUE (description.isInstrument);
    EXPECT_EQ (description.category, "Instrument|Synth");

    ASSERT_EQ (plugin->getBusCount (true), 1);
    ASSERT_EQ (plugin->getBusCount (false), 1);
    EXPECT_EQ (plugin->getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (plugin->getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (plugin->getBus (false, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
}

TEST (HostedPlugin, PublishesTheParametersInOrderWithDefaultsAndRanges)
{
    auto plugin = loadZevra();
    ASSERT_NE (plugin, nullptr);

    ASSERT_NE (plugin->getBypassParameter(), nullptr);
    const auto own = zevrahost::getOwnParameters (*plugin);
    ASSERT_EQ (own.size(), (int) zevratest::kParameterTable.size());

    for (size_t i = 0; i < zevratest::kParameterTable.size(); ++i)
    {
        const auto& row = zevratest::kParameterTable[i];
        SCOPED_TRACE (row.id);
        auto* parameter = own[(int) i];

        EXPECT_EQ (parameter->getName (100), juce::String (row.name));
        EXPECT_EQ (zevrahost::findParameter (*plugin, row.id), parameter);

        // The host sees normalised values; the plug-in turns them back into its own units.
        const auto defaultText = parameter->getText (parameter->getDefaultValue(), 100);

        if (row.kind == zevratest::Kind::Bool)
        {
            EXPECT_EQ (defaultText, row.defaultValue > 0.5f ? "On" : "Off");
        }
        else
        {
            EXPECT_NEAR (defaultText.getFloatValue(), row.defaultValue, 0.006f) << defaultText;
            EXPECT_NEAR (parameter->getText (0.0f, 100).getFloatValue(), row.start, 1.0e-3f);
            EXPECT_NEAR (parameter->getText (1.0f, 100).getFloatValue(), row.end, 1.0e-3f);
        }
    }
}

TEST (HostedPlugin, AcceptsOnlyTheSupportedBusLayouts)
{
    auto plugin = loadZevra();
    ASSERT_NE (plugin, nullptr);

    // A VST3 host disables a bus by deactivating it, not through its arrangement, so the
    // disabled-input cases are checked on the processor itself; these are the arrangements.
    using Set = juce::AudioChannelSet;
    struct Case { Set input, output; bool accepted; };
    const Case cases[] {
        { Set::stereo(), Set::stereo(), true },
        { Set::mono(), Set::mono(), true },
        { Set::mono(), Set::stereo(), false },
        { Set::disabled(), Set::create5point1(), false },
    };

    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.input);
        layout.outputBuses.add (c.output);
        EXPECT_EQ (plugin->checkBusesLayoutSupported (layout), c.accepted)
            << c.input.getDescription() << " -> " << c.output.getDescription();
    }
}

TEST (HostedPlugin, RendersAFiniteBlockStreamAndSetsParametersById)
{
    auto plugin = loadZevra();
    ASSERT_NE (plugin, nullptr);

    ASSERT_TRUE (zevrahost::setParameterFromText (*plugin, "ratio", "0.75"));
    EXPECT_NEAR (zevrahost::findParameter (*plugin, "ratio")->getValue(), 0.75f, 1.0e-3f);
    EXPECT_FALSE (zevrahost::setParameterFromText (*plugin, "noSuchParameter", "1"));

    zevrahost::RenderSettings settings;
    settings.sampleRate = 48000.0;
    settings.blockSize = 256;

    const auto audio = zevrahost::render (*plugin, zevrahost::builtInPhrase (settings.sampleRate), 48000, settings);

    ASSERT_EQ (audio.getNumChannels(), 2);
    ASSERT_EQ (audio.getNumSamples(), 48000);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            ASSERT_TRUE (std::isfinite (audio.getSample (channel, i)));
}
