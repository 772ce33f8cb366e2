// Test entry point: every test runs with a message thread and a private home folder, so nothing
// a test does can reach the user's real presets folder.

#include "support/UniqueTempFolder.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <cstdlib>

int main (int argc, char** argv)
{
    const auto home = zevratest::createUniqueTempFolder ("zevra-test-home");
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juceInitialiser;
        ::testing::InitGoogleTest (&argc, argv);
        result = RUN_ALL_TESTS();
    }

    home.deleteRecursively();
    return result;
}
