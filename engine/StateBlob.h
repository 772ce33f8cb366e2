#pragma once

// Reads the framework's binary XML state form ("VC2!", a 32-bit length, the XML text, a zero byte)
// as the framework does, but hands the text to the safe XML reader instead of parsing it directly,
// so a hostile blob from a host project cannot exhaust the stack, pull in external files or read past
// its own end.

#include <juce_core/juce_core.h>

#include <memory>

std::unique_ptr<juce::XmlElement> readStateBlobXml (const void* data, int sizeInBytes);
