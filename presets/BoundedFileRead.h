#pragma once

// Reads a whole regular file up to a size bound. Pipes, devices and folders are refused without
// blocking, so a stray special file in the presets folder cannot hang the host.

#include <juce_core/juce_core.h>

#include <optional>

std::optional<juce::MemoryBlock> readRegularFileBounded (const juce::File& file, size_t maxBytes);
