// The presets folder of the built VST3 lies under the user's application-data folder.

#include "PluginHost.h"
#include "support/ScopedHome.h"
#include "support/UniqueTempFolder.h"

#include <gtest/gtest.h>

namespace
{
struct TemporaryHome
{
    ~TemporaryHome() { folder.deleteRecursively(); }

    const juce::File folder = zevratest::createUniqueTempFolder ("zevra-home");
};
} // namespace

TEST (HostedPresetsFolder, LivesUnderTheApplicationDataFolderOfHome)
{
    const TemporaryHome temporaryHome;
    const auto& home = temporaryHome.folder;
    const auto presets = home.getChildFile (".config/Tolvarine/Zevra/Presets");

    // A loose preset and a tag of the earlier layout: a start-up moves the one and rewrites the other,
    // which shows the instance read this folder.
    presets.createDirectory();
    const juce::String loose = R"(<ZevraPreset name="Loose" category="User" version="1"><State><PARAMETERS/></State></ZevraPreset>)";
    presets.getChildFile ("Loose.xml").replaceWithText (loose);
    presets.getChildFile ("tags.xml").replaceWithText (R"(<ZevraTags><Tag name="Loose" colour="2"/></ZevraTags>)");

    {
        zevratest::ScopedHome scopedHome (home.getFullPathName());
        auto loaded = zevrahost::loadPlugin (juce::File (ZEVRA_VST3_PATH), 48000.0, 512);
        ASSERT_NE (loaded.instance, nullptr) << loaded.error;
    }

    EXPECT_TRUE (presets.getChildFile ("User").isDirectory());
    EXPECT_FALSE (presets.getChildFile ("Loose.xml").exists());
    EXPECT_EQ (presets.getChildFile ("User/Loose.xml").loadFileAsString(), loose);

    const auto tags = juce::parseXML (presets.getChildFile ("tags.xml"));
    ASSERT_NE (tags, nullptr);
    ASSERT_NE (tags->getChildElement (0), nullptr);
    EXPECT_EQ (tags->getChildElement (0)->getStringAttribute ("name"), "User/Loose");
}
