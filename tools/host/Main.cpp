// zevra-host: a console host that loads Zevra.vst3 through JUCE's VST3 hosting, plays MIDI
// through it and writes a WAV file. It needs no display.

#include "PluginHost.h"

#include <iostream>

namespace
{
struct Options
{
    // By default the plug-in is found under the user's home folder, and --plugin replaces it.
    juce::File plugin = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".vst3/Zevra.vst3");
    juce::File midiFile;
    juce::File output { juce::File::getCurrentWorkingDirectory().getChildFile ("zevra-demo.wav") };
    juce::File loadState;
    juce::File saveState;
    zevrahost::RenderSettings render;
    double tailSeconds = 2.5;
    // Parameter values are keyed by ID. parameterOrder keeps the order in which IDs first
    // appeared, so --set values are applied in command-line order. A repeated ID keeps its first
    // position but takes its last value.
    juce::StringPairArray parameterValues;
    juce::StringArray parameterOrder;
    bool listOnly = false;
};

void printUsage()
{
    std::cout << "Usage: zevra-host [options]\n"
                 "  --plugin PATH        VST3 bundle to load (default ~/.vst3/Zevra.vst3)\n"
                 "  --midi FILE          standard MIDI file to play (default: a built-in phrase)\n"
                 "  --out FILE           WAV file to write (default ./zevra-demo.wav)\n"
                 "  --rate HZ            sample rate (default 48000)\n"
                 "  --block N            block size in samples (default 512)\n"
                 "  --channels 1|2       output channels (default 2)\n"
                 "  --bpm BPM            host tempo (default: the host reports no tempo)\n"
                 "  --tail SECONDS       audio rendered after the last MIDI event (default 2.5)\n"
                 "  --set ID=VALUE       set a parameter by ID, value in its own units (repeatable)\n"
                 "  --load-state FILE    restore the plug-in state from FILE before playing\n"
                 "  --save-state FILE    save the plug-in state to FILE after playing\n"
                 "  --list               print the plug-in's identity, buses and parameters only\n";
}

// This function throws std::runtime_error for a missing value, an unknown option or an
// out-of-range setting, and otherwise returns true. main ignores the return value and relies on
// the exception.
bool parseArguments (const juce::StringArray& args, Options& options)
{
    for (int i = 0; i < args.size(); ++i)
    {
        const auto& arg = args[i];
        // Consuming the value advances i, so a value is never parsed as an option itself. Asking
        // for a value after the last argument throws.
        auto next = [&]() -> juce::String
        {
            if (i + 1 >= args.size())
                throw std::runtime_error ("missing value after " + arg.toStdString());
            return args[++i];
        };

        // Paths are resolved against the working directory. An absolute path passed to
        // getChildFile stays as given.
        if (arg == "--plugin")            options.plugin = juce::File::getCurrentWorkingDirectory().getChildFile (next());
        else if (arg == "--midi")         options.midiFile = juce::File::getCurrentWorkingDirectory().getChildFile (next());
        else if (arg == "--out")          options.output = juce::File::getCurrentWorkingDirectory().getChildFile (next());
        else if (arg == "--rate")         options.render.sampleRate = next().getDoubleValue();
        else if (arg == "--block")        options.render.blockSize = next().getIntValue();
        else if (arg == "--channels")     options.render.numOutputChannels = next().getIntValue();
        else if (arg == "--bpm")          options.render.bpm = next().getDoubleValue();
        else if (arg == "--tail")         options.tailSeconds = next().getDoubleValue();
        else if (arg == "--load-state")   options.loadState = juce::File::getCurrentWorkingDirectory().getChildFile (next());
        else if (arg == "--save-state")   options.saveState = juce::File::getCurrentWorkingDirectory().getChildFile (next());
        else if (arg == "--list")         options.listOnly = true;
        else if (arg == "--set")
        {
            const auto pair = next();
            if (! pair.contains ("="))
                throw std::runtime_error ("--set expects ID=VALUE");
            // The pair is split at the first '=', so a value may itself contain '='. Both the ID
            // and the value are trimmed.
            const auto id = pair.upToFirstOccurrenceOf ("=", false, false).trim();
            options.parameterValues.set (id, pair.fromFirstOccurrenceOf ("=", false, false).trim());
            options.parameterOrder.addIfNotAlreadyThere (id);
        }
        else if (arg == "--help" || arg == "-h")
        {
            printUsage();
            // Help exits at once with status 0, before any later arguments are checked.
            std::exit (0);
        }
        else
            throw std::runtime_error ("unknown option " + arg.toStdString());
    }

    // The checks run after the loop, so the order of options does not matter.
    if (options.render.sampleRate < 8000.0 || options.render.sampleRate > 768000.0)
        throw std::runtime_error ("--rate must lie between 8000 and 768000");
    if (options.render.blockSize < 1 || options.render.blockSize > 65536)
        throw std::runtime_error ("--block must lie between 1 and 65536");
    if (options.render.numOutputChannels != 1 && options.render.numOutputChannels != 2)
        throw std::runtime_error ("--channels must be 1 or 2");
    // Written as a negated range, so a NaN from the text also fails.
    if (! (options.tailSeconds >= 0.0 && options.tailSeconds <= 600.0))
        throw std::runtime_error ("--tail must lie between 0 and 600");

    return true;
}

void printDescription (juce::AudioPluginInstance& instance)
{
    std::cout << "Plug-in: " << instance.getName() << "\n";

    // Input buses are printed first, then output buses.
    for (const bool isInput : { true, false })
    {
        for (int i = 0; i < instance.getBusCount (isInput); ++i)
        {
            auto* bus = instance.getBus (isInput, i);
            std::cout << (isInput ? "Input bus: " : "Output bus: ") << bus->getName()
                      << " (" << bus->getCurrentLayout().getDescription() << ", "
                      << (bus->isEnabled() ? "enabled" : "disabled") << ")\n";
        }
    }

    const auto parameters = zevrahost::getOwnParameters (instance);
    std::cout << "Parameters: " << parameters.size() << "\n";

    int position = 1;
    for (auto* parameter : parameters)
    {
        // Numbering is 1-based, and names and value texts are limited to 64 characters.
        std::cout << "  " << position++ << ". " << parameter->getName (64)
                  << " = " << parameter->getCurrentValueAsText()
                  << " (default " << parameter->getText (parameter->getDefaultValue(), 64) << ")\n";
    }
}

int run (const Options& options)
{
    auto loaded = zevrahost::loadPlugin (options.plugin, options.render.sampleRate, options.render.blockSize);

    if (loaded.instance == nullptr)
    {
        std::cerr << "error: " << loaded.error << "\n";
        return 1;
    }

    auto& instance = *loaded.instance;
    printDescription (instance);

    // --list stops after the description, before any state or parameter is touched.
    if (options.listOnly)
        return 0;

    // The saved state is restored before the --set values, so explicit values override it.
    if (options.loadState != juce::File())
    {
        juce::MemoryBlock state;
        if (! options.loadState.loadFileAsData (state))
        {
            std::cerr << "error: cannot read " << options.loadState.getFullPathName() << "\n";
            return 1;
        }
        instance.setStateInformation (state.getData(), (int) state.getSize());
    }

    for (const auto& id : options.parameterOrder)
    {
        if (! zevrahost::setParameterFromText (instance, id, options.parameterValues[id]))
        {
            std::cerr << "error: no parameter with ID " << id << "\n";
            return 1;
        }
    }

    juce::MidiMessageSequence midi;

    if (options.midiFile != juce::File())
    {
        auto read = zevrahost::readMidiFile (options.midiFile, options.render.sampleRate);
        if (! read.has_value())
        {
            std::cerr << "error: cannot read MIDI file " << options.midiFile.getFullPathName() << "\n";
            return 1;
        }
        midi = std::move (*read);
    }
    else
    {
        midi = zevrahost::builtInPhrase (options.render.sampleRate);
    }

    // An empty sequence contributes no events, so only the tail is rendered. The sum treats event
    // times as sample positions. For example, an end at 96000 plus a 2.5 s tail at 48 kHz gives
    // 216000 samples.
    const double endTime = midi.getNumEvents() > 0 ? midi.getEndTime() : 0.0;
    const int numSamples = (int) std::ceil (endTime + options.tailSeconds * options.render.sampleRate);

    const auto audio = zevrahost::render (instance, midi, numSamples, options.render);

    if (! zevrahost::writeWav (options.output, audio, options.render.sampleRate))
    {
        std::cerr << "error: cannot write " << options.output.getFullPathName() << "\n";
        return 1;
    }

    // The peak is taken over all channels and the whole buffer and converted to dBFS. Silence
    // prints JUCE's default floor of -100.
    std::cout << "Rendered " << numSamples << " samples at " << options.render.sampleRate << " Hz, peak "
              << juce::Decibels::gainToDecibels (audio.getMagnitude (0, audio.getNumSamples())) << " dBFS, to "
              << options.output.getFullPathName() << "\n";

    // The state is saved after rendering, so it reflects the played session. If this write fails,
    // the process returns 1 even though the WAV was already written.
    if (options.saveState != juce::File())
    {
        juce::MemoryBlock state;
        instance.getStateInformation (state);
        if (! options.saveState.replaceWithData (state.getData(), state.getSize()))
        {
            std::cerr << "error: cannot write " << options.saveState.getFullPathName() << "\n";
            return 1;
        }
    }

    return 0;
}
} // namespace

// Exit status is 2 for argument errors, 1 for loading, reading or writing failures, and 0
// otherwise.
int main (int argc, char* argv[])
{
    // JUCE, including its message manager, is initialised first and stays alive for the whole run,
    // because loading and hosting the plug-in depend on it.
    juce::ScopedJuceInitialiser_GUI juce;
    Options options;

    try
    {
        juce::StringArray args;
        // Arguments start after the program name, and each is decoded as UTF-8.
        for (int i = 1; i < argc; ++i)
            args.add (juce::String::fromUTF8 (argv[i]));
        parseArguments (args, options);
    }
    catch (const std::exception& e)
    {
        std::cerr << "error: " << e.what() << "\n";
        printUsage();
        return 2;
    }

    return run (options);
}
