#pragma once

// A new folder under the system temporary folder, made in one step under a name no other process can
// be given at the same time: the tests run as parallel processes. Aborts the test program when no
// folder can be made, since a test must never fall back to a shared or relative path.

#include <juce_core/juce_core.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace zevratest
{
inline juce::File createUniqueTempFolder (const juce::String& prefix)
{
    auto path = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile (prefix + "-XXXXXX").getFullPathName().toStdString();

    if (::mkdtemp (path.data()) == nullptr)
    {
        std::fprintf (stderr, "cannot create a temporary folder %s\n", path.c_str());
        std::abort();
    }

    return juce::File (juce::String (path));
}
} // namespace zevratest
