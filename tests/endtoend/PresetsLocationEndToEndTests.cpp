// The presets folder of the built VST3 lies under the user's application-data folder, and finding it never
// stalls the host, whatever lies at ~/.config/user-dirs.dirs.

#include "PluginHost.h"
#include "support/HangGuard.h"
#include "support/ScopedHome.h"
#include "support/UniqueTempFolder.h"

#include <gtest/gtest.h>

#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
struct TemporaryHome
{
    ~TemporaryHome() { folder.deleteRecursively(); }

    const juce::File folder = zevratest::createUniqueTempFolder ("zevra-home");
};

// The headless host's listing of the built plug-in with HOME at this folder; none when the host has not
// ended by the deadline, and is then killed, so a hang (a host blocked reading what lies at the user-dirs
// file) fails the test instead of stalling the suite; a sanitized host on a loaded machine ends long before
// it. Its address space is bounded, so a read without end fails quickly instead of taking the machine's
// memory (the sanitizers reserve more address space than any such bound, so they go without it).
std::optional<juce::String> hostListingWithHome (const juce::File& home)
{
   #if defined (__SANITIZE_ADDRESS__)
    const juce::String limitMemory = ":";
   #else
    const juce::String limitMemory = "ulimit -v 2097152";
   #endif

    const zevratest::ScopedHome scopedHome (home.getFullPathName());
    juce::ChildProcess host;

    if (! host.start (juce::StringArray { "/bin/sh", "-c", limitMemory + "; exec \"$0\" \"$@\"",
                                          ZEVRA_HOST_PATH, "--plugin", ZEVRA_VST3_PATH, "--list" }))
        return std::nullopt;

    // The listing is a few KiB, less than a pipe holds, so the host never waits for this reader.
    if (! host.waitForProcessToFinish (zevratest::kHangGuardMilliseconds))
    {
        host.kill();
        return std::nullopt;
    }

    return host.readAllProcessOutput();
}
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

TEST (HostedPresetsFolder, AUserDirsFileThatIsNoRegularFileNeitherHangsTheHostNorMovesTheFolder)
{
    for (const bool fifo : { true, false })
    {
        SCOPED_TRACE (fifo ? "a FIFO" : "a link to /dev/zero");
        const TemporaryHome temporaryHome;
        const auto& home = temporaryHome.folder;
        const auto presets = home.getChildFile (".config/Tolvarine/Zevra/Presets");

        // A loose preset the start-up moves into the User folder, which shows the folder the instance took.
        ASSERT_TRUE (presets.createDirectory());
        presets.getChildFile ("Loose.xml").replaceWithText (
            R"(<ZevraPreset name="Loose" category="User" version="1"><State><PARAMETERS/></State></ZevraPreset>)");

        const auto userDirs = home.getChildFile (".config/user-dirs.dirs").getFullPathName().toStdString();
        ASSERT_EQ (fifo ? ::mkfifo (userDirs.c_str(), 0644) : ::symlink ("/dev/zero", userDirs.c_str()), 0);

        const auto listing = hostListingWithHome (home);
        EXPECT_TRUE (listing.has_value()) << "the host did not end by the deadline";
        EXPECT_TRUE (listing.value_or ("").contains ("Plug-in: Zevra")) << listing.value_or ("");
        EXPECT_TRUE (presets.getChildFile ("User/Loose.xml").existsAsFile());
    }
}
