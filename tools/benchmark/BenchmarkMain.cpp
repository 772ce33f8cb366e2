// Entry point of zevra-benchmark; every other file in this folder only registers benchmarks. The processor's
// parameter tree needs a message thread, so the framework is initialised for the whole run. Every processor
// made here opens its preset library, so the run gets a private home: it never touches the user's presets.

#include <juce_events/juce_events.h>

#include <benchmark/benchmark.h>

#include <cstdlib>

int main (int argc, char** argv)
{
    struct PrivateHome
    {
        juce::File folder = juce::File::createTempFile ("zevra-benchmark-home");
        PrivateHome() { folder.createDirectory(); setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1); }
        ~PrivateHome() { folder.deleteRecursively(); }
    } home;

    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
