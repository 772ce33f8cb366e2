// Test entry point: every test runs with a message thread and a private home folder, so nothing
// a test does can reach the user's real presets folder. The framework finds no system fonts, so a
// text that does not use the window's embedded fonts shows up as missing. Test programs that open
// real windows get a private X server first.

#include "support/UniqueTempFolder.h"

#include <juce_events/juce_events.h>

#if ZEVRA_TESTS_NEED_DISPLAY
 #include "support/XvfbDisplay.h"
 #include <cstdio>
#endif

#include <gtest/gtest.h>

#include <cstdlib>

int main (int argc, char** argv)
{
    const auto home = zevratest::createUniqueTempFolder ("zevra-test-home");
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);

    const auto noFonts = home.getChildFile ("no-fonts");
    noFonts.createDirectory();
    setenv ("JUCE_FONT_PATH", noFonts.getFullPathName().toRawUTF8(), 1);

   #if ZEVRA_TESTS_NEED_DISPLAY
    if (const auto error = zevratest::ensureXvfbDisplay(); ! error.empty())
    {
        std::fprintf (stderr, "%s\n", error.c_str());
        return 1;
    }
   #else
    // Headless whatever the machine: with DISPLAY unset the framework would try :0, which may be
    // someone's desktop or another test program's server.
    setenv ("DISPLAY", ":65535", 1);
   #endif

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juceInitialiser;
        ::testing::InitGoogleTest (&argc, argv);
        result = RUN_ALL_TESTS();
    }

    home.deleteRecursively();
    return result;
}
