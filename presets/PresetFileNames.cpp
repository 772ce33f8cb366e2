#include "presets/PresetFileNames.h"

#include "presets/PathBytes.h"

namespace
{
constexpr int kMaxStemCharacters = 100;
constexpr int kMaxStemBytes = 200;
constexpr int kMaxClashNumber = 9999;

juce::juce_wchar safeCharacter (juce::juce_wchar c)
{
    const auto unsafe = c < 32 || c == 127 || juce::CharPointer_ASCII ("/\\:*?\"<>|").indexOf (c) >= 0;
    return unsafe ? juce::juce_wchar ('_') : c;
}

// Left off both ends: Windows drops trailing dots and spaces, and a leading dot hides the file.
bool isTrimmed (juce::juce_wchar c)
{
    return c == '.' || juce::CharacterFunctions::isWhitespace (c);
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
} // namespace

juce::String safeFileStem (const juce::String& text)
{
    auto p = text.getCharPointer();

    while (! p.isEmpty() && isTrimmed (safeCharacter (*p)))
        ++p;

    // Only what the stem can hold is read, so a huge text costs no more than a short one.
    juce::String stem;
    int characters = 0;
    size_t bytes = 0;

    for (; ! p.isEmpty() && characters < kMaxStemCharacters; ++p)
    {
        const auto c = safeCharacter (*p);
        const auto size = juce::CharPointer_UTF8::getBytesRequiredFor (c);

        if (bytes + size > (size_t) kMaxStemBytes)
            break;

        stem += c;
        ++characters;
        bytes += size;
    }

    while (stem.isNotEmpty() && isTrimmed (stem.getLastCharacter()))
        stem = stem.dropLastCharacters (1);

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

ClashFreeNames::ClashFreeNames (const juce::File& folderToFill) : folder (folderToFill) {}

juce::File ClashFreeNames::destinationFor (const juce::String& sourceFileName)
{
    if (folder.getFullPathName().isEmpty() || sourceFileName.isEmpty() || sourceFileName.containsOnly (".")
        || sourceFileName.containsAnyOf ("/\\"))
        return {};

    auto destination = folder.getChildFile (sourceFileName);

    if (! isPresent (destination))
        return destination;

    const auto lastDot = sourceFileName.lastIndexOfChar ('.');
    const auto base = lastDot > 0 ? sourceFileName.substring (0, lastDot) : sourceFileName;

    // Left at the number handed out: it is taken only once the caller has written the file.
    for (auto& n = firstNumberToTry.emplace (base, 1).first->second; n <= kMaxClashNumber; ++n)
    {
        destination = folder.getChildFile (base + "_" + juce::String (n) + ".xml");

        if (! isPresent (destination))
            return destination;
    }

    return {};
}
