#pragma once

// The text of "tags.xml" and "hidden.xml" byte for byte as the framework's XmlElement::writeTo writes those
// documents in its default form (declaration, two-space indent, attributes wrapped past 60 columns, "\r\n"
// line ends, every character outside its plain ASCII set escaped), made without building the elements: a
// list of hundreds of thousands of keys is written in one pass over its text. The program's reader always
// takes such a text back whatever the keys hold, as long as it is within the list files' size bound.

#include <juce_core/juce_core.h>

#include <map>
#include <string>

std::string tagsFileText (const std::map<juce::String, int>& tags);
std::string hiddenFileText (const juce::StringArray& keys);
