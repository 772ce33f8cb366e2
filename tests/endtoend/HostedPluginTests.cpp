// The built Zevra.vst3, loaded through JUCE's own VST3 hosting as a host would load it.

#include "PluginHost.h"
#include "support/ParameterTable.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
juce::File builtBundle() { return juce::File (ZEVRA_VST3_PATH); }

// A failed load is recorded with the loader's error message but still returns nullptr, so each
// test asserts on the result before using it.
std::unique_ptr<juce::AudioPluginInstance> loadZevra (double sampleRate = 48000.0, int blockSize = 512)
{
    auto loaded = zevrahost::loadPlugin (builtBundle(), sampleRate, blockSize);
    EXPECT_NE (loaded.instance, nullptr) << loaded.error;
    return std::move (loaded.instance);
}

// The plug-in's own state inside the hosting code's blob, where the wrapper wrote it as the component's state.
std::unique_ptr<juce::XmlElement> pluginStateOf (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock hostState;
    plugin.getStateInformation (hostState);
    // The hosting code's state is an XML element stored in binary form. Its IComponent child holds
    // the component's own state as base64 text, which is decoded and parsed in turn. A missing
    // wrapper, a missing child or failed decoding each give nullptr.
    const auto wrapped = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
    const auto* component = wrapped != nullptr ? wrapped->getChildByName ("IComponent") : nullptr;
    juce::MemoryBlock componentState;

    if (component == nullptr || ! componentState.fromBase64Encoding (component->getAllSubText()))
        return nullptr;

    return juce::AudioProcessor::getXmlFromBinary (componentState.getData(), (int) componentState.getSize());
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
    // The tail must be 2.0 seconds within 1e-9.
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

    // Asserting the counts first keeps the getBus calls below from reaching a bus that is not
    // there.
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
    // The count must equal the table's; the per-index checks below then also pin their order.
    ASSERT_EQ (own.size(), (int) zevratest::kParameterTable.size());

    for (size_t i = 0; i < zevratest::kParameterTable.size(); ++i)
    {
        const auto& row = zevratest::kParameterTable[i];
        SCOPED_TRACE (row.id);
        auto* parameter = own[(int) i];

        EXPECT_EQ (parameter->getName (100), juce::String (row.name));
        // Looking the parameter up by id must give the same object as index i, so ids and order
        // agree.
        EXPECT_EQ (zevrahost::findParameter (*plugin, row.id), parameter);

        // The host sees normalised values; the plug-in turns them back into its own units.
        const auto defaultText = parameter->getText (parameter->getDefaultValue(), 100);

        if (row.kind == zevratest::Kind::Bool)
        {
            // Switches show "On" or "Off"; a table default above 0.5 means on.
            EXPECT_EQ (defaultText, row.defaultValue > 0.5f ? "On" : "Off");
        }
        else
        {
            // The default gets a looser tolerance than the range ends. The normalised ends 0 and 1
            // must display the table's start and end.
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
    // Each case is one input and one output arrangement with the expected answer. Mono to stereo
    // and a disabled input with a 5.1 output must both be refused.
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
    // getValue reports the normalised value, expected here to be 0.75.
    EXPECT_NEAR (zevrahost::findParameter (*plugin, "ratio")->getValue(), 0.75f, 1.0e-3f);
    // An unknown id is refused with false rather than ignored.
    EXPECT_FALSE (zevrahost::setParameterFromText (*plugin, "noSuchParameter", "1"));

    zevrahost::RenderSettings settings;
    settings.sampleRate = 48000.0;
    settings.blockSize = 256;

    // Renders 48000 samples, one second at 48 kHz, of the built-in phrase into a stereo buffer.
    const auto audio = zevrahost::render (*plugin, zevrahost::builtInPhrase (settings.sampleRate), 48000, settings);

    ASSERT_EQ (audio.getNumChannels(), 2);
    ASSERT_EQ (audio.getNumSamples(), 48000);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            ASSERT_TRUE (std::isfinite (audio.getSample (channel, i)));
}

TEST (HostedPlugin, AHostsTextThatNamesNoFiniteNumberLeavesTheParameterAsItWas)
{
    auto plugin = loadZevra();
    ASSERT_NE (plugin, nullptr);

    // A linear range and a skewed one in dB, set as the headless host's --set does.
    const struct { const char* id; const char* text; float value; } settings[] { { "ratio", "0.25", 0.25f },
                                                                                  { "master", "-6", -6.0f } };

    for (const auto& setting : settings)
    {
        ASSERT_TRUE (zevrahost::setParameterFromText (*plugin, setting.id, setting.text));
        auto* parameter = zevrahost::findParameter (*plugin, setting.id);
        // Taken after a valid setting, so the text below must leave exactly this value.
        const auto before = parameter->getValue();

        for (const auto* text : { "inf", "-inf", "NaN", "nan" })
        {
            // Non-finite text is still accepted with true; only the value must stay unchanged,
            // compared exactly.
            ASSERT_TRUE (zevrahost::setParameterFromText (*plugin, setting.id, text));
            EXPECT_EQ (parameter->getValue(), before) << setting.id << " <- \"" << text << "\"";
        }
    }

    // An exponent too large for a double is a number beyond the range: it still clamps.
    ASSERT_TRUE (zevrahost::setParameterFromText (*plugin, "feedback", "1e999"));
    // Exactly 1.0 is the normalised top of the range.
    EXPECT_EQ (zevrahost::findParameter (*plugin, "feedback")->getValue(), 1.0f);

    const auto state = pluginStateOf (*plugin);
    ASSERT_NE (state, nullptr);
    int params = 0;

    for (const auto* param : state->getChildWithTagNameIterator ("PARAM"))
    {
        ++params;
        const auto id = param->getStringAttribute ("id");
        const auto text = param->getStringAttribute ("value");
        // Every saved PARAM value must parse as a finite number, so no non-finite text reached the
        // saved state.
        EXPECT_TRUE (std::isfinite (text.getDoubleValue())) << id << " = \"" << text << "\"";
    }

    EXPECT_EQ (params, 79);

    // A missing id yields NaN, which fails any EXPECT_NEAR instead of passing as a default zero.
    const auto savedValue = [&state] (const char* id)
    {
        const auto* param = state->getChildByAttribute ("id", id);
        return param != nullptr ? param->getDoubleAttribute ("value") : std::nan ("");
    };

    // Saved values are in the plug-in's units, not normalised: master is stored as -6, outside the
    // 0 to 1 range.
    EXPECT_NEAR (savedValue ("ratio"), 0.25, 1.0e-6);
    EXPECT_NEAR (savedValue ("master"), -6.0, 1.0e-4);
    EXPECT_EQ (savedValue ("feedback"), 1.0);
}
