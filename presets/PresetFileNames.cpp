#include "presets/PresetFileNames.h"

namespace
{
constexpr int kMaxStemCharacters = 100;
constexpr int kMaxStemBytes = 200;
constexpr int kMaxClashNumber = 9999;

juce::String trimDotsAndSpaces (const juce::String& text)
{
    return text.trim().trimCharactersAtStart (". ").trimCharactersAtEnd (". ");
}

// Windows keeps these names for devices whatever the extension.
bool isReservedDeviceName (const juce::String& stem)
{
    const auto device = stem.upToFirstOccurrenceOf (".", false, false).trimEnd().toUpperCase();

    if (device == "CON" || device == "PRN" || device == "AUX" || device == "NUL")
        return true;

    return device.length() == 4 && (device.startsWith ("COM") || device.startsWith ("LPT"))
           && device.getLastCharacter() >= '1' && device.getLastCharacter() <= '9';
}

bool exists (const juce::File& file)
{
    return file.exists() || file.isSymbolicLink();
}
} // namespace

juce::String safeFileStem (const juce::String& text)
{
    juce::String replaced;

    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        const auto unsafe = c < 32 || c == 127 || juce::String ("/\\:*?\"<>|").containsChar (c);
        replaced += unsafe ? juce::juce_wchar ('_') : c;
    }

    auto stem = trimDotsAndSpaces (replaced).substring (0, kMaxStemCharacters);

    while (stem.getNumBytesAsUTF8() > (size_t) kMaxStemBytes)
        stem = stem.dropLastCharacters (1);

    stem = trimDotsAndSpaces (stem);

    if (isReservedDeviceName (stem))
        stem = "_" + stem;

    return stem;
}

juce::String presetFileNameFor (const juce::String& presetName)
{
    auto stem = safeFileStem (presetName);

    if (stem.isEmpty())
        stem = "Preset";
    else if (stem.equalsIgnoreCase ("bank"))
        stem << "_";

    return stem + ".xml";
}

juce::String bankFolderNameFor (const juce::String& bankName)
{
    const auto name = safeFileStem (bankName);

    if (name.equalsIgnoreCase ("tags.xml") || name.equalsIgnoreCase ("hidden.xml"))
        return {};

    return name;
}

juce::File clashFreeDestination (const juce::File& folder, const juce::String& sourceFileName)
{
    if (folder.getFullPathName().isEmpty() || sourceFileName.isEmpty() || sourceFileName.containsOnly (".")
        || sourceFileName.containsAnyOf ("/\\"))
        return {};

    auto destination = folder.getChildFile (sourceFileName);

    if (! exists (destination))
        return destination;

    const auto lastDot = sourceFileName.lastIndexOfChar ('.');
    const auto base = lastDot > 0 ? sourceFileName.substring (0, lastDot) : sourceFileName;

    for (int n = 1; n <= kMaxClashNumber; ++n)
    {
        destination = folder.getChildFile (base + "_" + juce::String (n) + ".xml");

        if (! exists (destination))
            return destination;
    }

    return {};
}
