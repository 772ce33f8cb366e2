// Writes PNG images of the window's named states at the window scales 0.8, 1.0 and 1.25, drawn headless
// from the real processor and its editor. Fonts come only from the plug-in: the framework is pointed at
// an empty font folder, so the images show what a machine without fonts shows.

#include "ScreenshotRegistry.h"
#include "support/XvfbDisplay.h"

#include <juce_events/juce_events.h>

#include <cstdio>
#include <cstdlib>

namespace
{
void printUsage()
{
    std::printf ("Usage: zevra-screenshots [--out DIR] [--state NAME]... [--list]\n"
                 "  --out DIR     folder for the PNG files (default: screenshots)\n"
                 "  --state NAME  only states whose name contains NAME (repeatable)\n"
                 "  --list        print the state names and stop\n");
}
} // namespace

int main (int argc, char** argv)
{
    juce::File outFolder = juce::File::getCurrentWorkingDirectory().getChildFile ("screenshots");
    juce::StringArray filters;
    bool listOnly = false;

    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg (argv[i]);

        if (arg == "--out" && i + 1 < argc)
            outFolder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[++i]);
        else if (arg == "--state" && i + 1 < argc)
            filters.add (argv[++i]);
        else if (arg == "--list")
            listOnly = true;
        else
        {
            printUsage();
            return arg == "--help" ? 0 : 2;
        }
    }

    // A private home keeps the user's presets folder out of reach; an empty font folder keeps system fonts out.
    const auto home = juce::File::createTempFile ("zevra-screenshots");
    home.createDirectory();
    home.getChildFile ("no-fonts").createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    setenv ("JUCE_FONT_PATH", home.getChildFile ("no-fonts").getFullPathName().toRawUTF8(), 1);
    // Drawn offscreen, the same on every machine. A private X server lets the states that show keyboard focus
    // put their window on a screen (only there can it take the focus); without one they are drawn unfocused.
    if (const auto error = zevratest::ensureXvfbDisplay(); ! error.empty())
    {
        std::fprintf (stderr, "%s: keyboard focus is not drawn\n", error.c_str());
        setenv ("DISPLAY", ":65535", 1);
    }

    int written = 0;
    {
        juce::ScopedJuceInitialiser_GUI juceInitialiser;

        for (const auto& state : screenshotStates())
        {
            bool wanted = filters.isEmpty();
            for (const auto& f : filters)
                wanted = wanted || state.name.contains (f);

            if (! wanted)
                continue;

            if (listOnly)
            {
                std::printf ("%s\n", state.name.toRawUTF8());
                continue;
            }

            outFolder.createDirectory();

            for (const float scale : { 0.8f, 1.0f, 1.25f })
            {
                const auto image = state.render ({ scale });
                const auto file = outFolder.getChildFile (state.name + "@" + juce::String (scale) + "x.png");
                file.deleteFile();

                juce::FileOutputStream stream (file);
                if (! stream.openedOk() || ! juce::PNGImageFormat().writeImageToStream (image, stream))
                {
                    std::fprintf (stderr, "cannot write %s\n", file.getFullPathName().toRawUTF8());
                    return 1;
                }

                std::printf ("%s\n", file.getFullPathName().toRawUTF8());
                ++written;
            }
        }
    }

    home.deleteRecursively();
    return listOnly || written > 0 ? 0 : 1;
}
