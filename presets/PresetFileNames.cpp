#include "presets/PresetFileNames.h"

#include "presets/PathBytes.h"

namespace
{
constexpr int kMaxStemCharacters = 100;
constexpr int kMaxStemBytes = 200;
constexpr int kMaxClashNumber = 9999;

// The longest file name, in bytes, that the common file systems take (NAME_MAX).
constexpr size_t kMaxNameBytes = 255;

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

// The stem cut, whole characters only, to what leaves room for the suffix in a file name.
juce::String stemFittingBefore (const juce::String& stem, const juce::String& suffix)
{
    const auto suffixBytes = suffix.getNumBytesAsUTF8();

    if (suffixBytes >= kMaxNameBytes)
        return {};

    const auto maxBytes = kMaxNameBytes - suffixBytes;

    if (stem.getNumBytesAsUTF8() <= maxBytes)
        return stem;

    const auto start = stem.getCharPointer();
    auto end = start;

    for (auto next = end; ! next.isEmpty(); end = next)
        if ((size_t) ((++next).getAddress() - start.getAddress()) > maxBytes)
            break;

    return juce::String (start, end);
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

    const auto lastDot = sourceFileName.lastIndexOfChar ('.');
    const auto base = lastDot > 0 ? sourceFileName.substring (0, lastDot) : sourceFileName;
    const auto extension = sourceFileName.substring (base.length());

    // A name too long for the file system loses characters from the end of its base, so every file that
    // could be read gets a copy; a name that fits stays as it is.
    const auto stem = stemFittingBefore (base, extension);

    if (stem.isEmpty())
        return {};

    auto destination = folder.getChildFile (stem + extension);

    if (! isPresent (destination))
        return destination;

    // Numbers of one length leave the same room for the base, so they share one cut base; the number to
    // try next is kept per cut base and length, as each numbered name belongs to exactly one such pair.
    for (int first = 1; first <= kMaxClashNumber; first *= 10)
    {
        const auto last = juce::jmin (first * 10 - 1, kMaxClashNumber);
        const auto numberedStem = stemFittingBefore (base, "_" + juce::String (last) + ".xml");

        // Left at the number handed out: it is taken only once the caller has written the file.
        for (auto& n = firstNumberToTry.emplace (std::make_pair (numberedStem, first), first).first->second; n <= last; ++n)
        {
            destination = folder.getChildFile (numberedStem + "_" + juce::String (n) + ".xml");

            if (! isPresent (destination))
                return destination;
        }
    }

    return {};
}
