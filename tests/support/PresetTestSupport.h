#pragma once

// Helpers for the preset library and state tests: a temporary folder per test, fixture files written
// as raw text, parameter access in the parameters' own units, and a listing of a folder tree.

#include "engine/ZevraAudioProcessor.h"
#include "support/UniqueTempFolder.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace zevratest
{
// A fresh folder under the system temporary folder, removed with its content at the end of the test.
class TempFolder
{
public:
    TempFolder() : folder (createUniqueTempFolder ("zevra-test")) {}

    ~TempFolder() { folder.deleteRecursively(); }

    const juce::File& get() const { return folder; }
    juce::File operator/ (const juce::String& relativePath) const { return folder.getChildFile (relativePath); }

private:
    juce::File folder;
    JUCE_DECLARE_NON_COPYABLE (TempFolder)
};

// Writes the text byte for byte (UTF-8, no line-ending conversion), creating parent folders.
inline void writeText (const juce::File& file, const juce::String& text)
{
    file.getParentDirectory().createDirectory();
    file.replaceWithData (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

inline juce::String readText (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return bytes.toString();
}

// An attribute of the file's root element, or of the root's first child element. A file that does not
// parse, or lacks that element, fails the test and reads as "<unreadable>".
inline juce::String attributeIn (const juce::File& file, const juce::String& attribute, bool ofFirstChild = false)
{
    const auto xml = juce::parseXML (file);
    const auto* element = xml == nullptr ? nullptr : (ofFirstChild ? xml->getChildElement (0) : xml.get());

    if (element == nullptr)
    {
        ADD_FAILURE() << "no such element in " << file.getFullPathName();
        return "<unreadable>";
    }

    return element->getStringAttribute (attribute);
}

// A preset file with the given state body (the elements inside "State").
inline juce::String presetText (const juce::String& name, const juce::String& stateBody = "<PARAMETERS/>")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ZevraPreset name=\"" + name
           + "\" category=\"Test\" version=\"1\"><State>" + stateBody + "</State></ZevraPreset>\n";
}

inline std::unique_ptr<ZevraAudioProcessor> makeProcessor() { return std::make_unique<ZevraAudioProcessor>(); }

inline float valueOf (ZevraAudioProcessor& processor, const juce::String& id)
{
    return processor.apvts.getRawParameterValue (id)->load();
}

inline void setValue (ZevraAudioProcessor& processor, const juce::String& id, float value)
{
    auto* parameter = processor.apvts.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

inline std::map<juce::String, float> allValues (ZevraAudioProcessor& processor)
{
    std::map<juce::String, float> values;

    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            values[ranged->getParameterID()] = valueOf (processor, ranged->getParameterID());

    return values;
}

// Moves every parameter away from its default: normalised values alternate between 0.2 and 0.85.
inline void moveEveryParameter (ZevraAudioProcessor& processor)
{
    int i = 0;

    for (auto* parameter : processor.getParameters())
        parameter->setValueNotifyingHost (++i % 2 == 0 ? 0.2f : 0.85f);
}

// A processor and a preset manager of its own on a temporary presets folder ("Presets" inside the
// test's folder, so the test can check that nothing beside it was touched).
struct ManagerRig
{
    TempFolder temp;
    std::unique_ptr<ZevraAudioProcessor> processor = makeProcessor();
    std::unique_ptr<PresetManager> manager;

    ManagerRig() { reopen(); }

    // A new instance on the same folder, as a later start of the plug-in would make.
    void reopen() { manager = std::make_unique<PresetManager> (processor->apvts, presetsFolder()); }
    juce::File presetsFolder() const { return temp / "Presets"; }
    juce::File userFolder() const { return temp / "Presets/User"; }
};

inline int indexOfName (const PresetManager& manager, const juce::String& name, const juce::String& bank)
{
    for (int i = 0; i < manager.getNumPresets(); ++i)
        if (manager.getPresetName (i) == name && manager.getPresetBank (i) == bank)
            return i;

    return -1;
}

// Every file and folder under the root as "relative path: size", sorted; links are not followed.
inline juce::StringArray listTree (const juce::File& root)
{
    juce::StringArray lines;

    for (const auto& entry : juce::RangedDirectoryIterator (root, true, "*", juce::File::findFilesAndDirectories,
                                                            juce::File::FollowSymlinks::no))
    {
        const auto& file = entry.getFile();
        lines.add (file.getRelativePathFrom (root) + (entry.isDirectory() ? "/" : ": " + juce::String (entry.getFileSize())));
    }

    lines.sort (false);
    return lines;
}
} // namespace zevratest
