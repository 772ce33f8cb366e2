#include "engine/StateBlob.h"

#include "presets/SafeXmlReader.h"
#include "presets/Utf8Text.h"

std::unique_ptr<juce::XmlElement> readStateBlobXml (const void* data, int sizeInBytes)
{
    constexpr juce::uint32 magic = 0x21324356; // "VC2!"

    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != magic)
        return nullptr;

    const auto length = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));

    if (length <= 0)
        return nullptr;

    const auto textBytes = juce::jmin (sizeInBytes - 8, length);

    if ((size_t) textBytes > safexml::kMaxBytes)
        return nullptr;

    // The host's bytes are decoded into whole characters first: a byte-flipped or cut blob must not leave
    // a broken character for the reader to step past the end of the text.
    return safexml::parse (decodeUtf8Text (static_cast<const char*> (data) + 8, (size_t) textBytes));
}
