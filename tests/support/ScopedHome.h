#pragma once

// Points HOME somewhere else for the length of a test, which moves the user's application-data
// folder (and with it the presets folder) there; the previous value is put back afterwards.

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <optional>

namespace zevratest
{
class ScopedHome
{
public:
    explicit ScopedHome (const juce::String& home)
    {
        if (const auto* old = std::getenv ("HOME"))
            previous = juce::String (old);

        setenv ("HOME", home.toRawUTF8(), 1);
    }

    ~ScopedHome()
    {
        if (previous.has_value())
            setenv ("HOME", previous->toRawUTF8(), 1);
        else
            unsetenv ("HOME");
    }

private:
    std::optional<juce::String> previous;
    JUCE_DECLARE_NON_COPYABLE (ScopedHome)
};
} // namespace zevratest
