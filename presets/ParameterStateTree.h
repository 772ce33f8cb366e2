#pragma once

// Turns a parsed parameter-state element (from a preset file or a host state blob) into the tree the
// parameter state is replaced with. Like the framework's own conversion, but text elements are left
// out, and a child's "value" that is not a finite number is removed, so that parameter takes its
// default instead of passing NaN or infinity to the engine. The element comes from the safe XML reader,
// whose bound on attributes per element keeps this linear in the element's size.

#include <juce_data_structures/juce_data_structures.h>

juce::ValueTree parameterTreeFromXml (const juce::XmlElement& xml);
