#pragma once

// Text from bytes that claim to be UTF-8 but come from outside (a host's state blob). The result always
// holds whole, well-formed characters: each invalid or cut-short sequence becomes one U+FFFD, so nothing
// that walks the text character by character can step past its end.

#include <juce_core/juce_core.h>

// Reads up to the first zero byte or the end of the bytes, whichever comes first.
juce::String decodeUtf8Text (const void* data, size_t sizeInBytes);
