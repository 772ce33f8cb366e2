#pragma once

// A preset browser on a real processor and preset manager over a temporary presets folder, with a
// small fixture of user and bank presets, and the points a user would click on it.

#include "support/PresetTestSupport.h"
#include "ui/browser/ZevraPresetBrowser.h"

#include <vector>

namespace zevratest
{
// A preset file with its own category.
inline void writePreset (const juce::File& file, const juce::String& name, const juce::String& category)
{
    writeText (file, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ZevraPreset name=\"" + name + "\" category=\""
                         + category + "\" version=\"1\"><State><PARAMETERS/></State></ZevraPreset>\n");
}

// An imported bank as it lies in the presets folder: its folder, "bank.xml" and one file per preset.
inline void writeBank (const juce::File& presetsFolder, const juce::String& bankName,
                       const std::vector<std::pair<juce::String, juce::String>>& namesAndCategories)
{
    const auto folder = presetsFolder.getChildFile (bankName);
    writeText (folder.getChildFile ("bank.xml"), "<ZevraBank name=\"" + bankName + "\"/>");

    int n = 0;
    for (const auto& [name, category] : namesAndCategories)
        writePreset (folder.getChildFile ("p" + juce::String (++n) + ".xml"), name, category);
}

// The fixture most browser tests share: three user presets (one named "init" in lower case) and the bank
// "Zebu Pack" with its own "Init", beside the 138 built-in presets.
inline void writeStandardFixture (const juce::File& presetsFolder)
{
    writePreset (presetsFolder.getChildFile ("User/aardvark.xml"), "aardvark", "User");
    writePreset (presetsFolder.getChildFile ("User/init.xml"), "init", "User");
    writePreset (presetsFolder.getChildFile ("User/Quokka Lead.xml"), "Quokka Lead", "User");
    writeBank (presetsFolder, "Zebu Pack",
               { { "Yak", "Pads" }, { "Init", "Pads" }, { "Plain Name", "Ocelot Sounds" }, { "Bass Quokka", "Bass" } });
}

struct BrowserRig
{
    TempFolder temp;
    std::unique_ptr<ZevraAudioProcessor> processor = makeProcessor();
    std::unique_ptr<PresetManager> manager;
    std::unique_ptr<ZevraPresetBrowser> browser;
    std::vector<int> selections;

    explicit BrowserRig (bool withFixture = true)
    {
        if (withFixture)
            writeStandardFixture (presetsFolder());

        reopen();
    }

    // A new manager and browser on the same folder, as the next window of a new instance would have.
    void reopen()
    {
        browser.reset();
        manager = std::make_unique<PresetManager> (processor->apvts, presetsFolder());
        browser = std::make_unique<ZevraPresetBrowser> (*manager);
        browser->setBounds (0, 0, 660, 750);
        browser->onPresetSelected = [this] (int index) { selections.push_back (index); };
    }

    juce::File presetsFolder() const { return temp / "Presets"; }

    int indexOf (const juce::String& bank, const juce::String& name) const { return indexOfName (*manager, name, bank); }

    // The row of the browser's list showing that preset, or -1.
    int rowOf (const juce::String& bank, const juce::String& name) const
    {
        const auto& entries = browser->getEntries();
        for (size_t r = 0; r < entries.size(); ++r)
            if (entries[r].bank == bank && entries[r].name == name)
                return (int) r;
        return -1;
    }

    juce::StringArray rowNames() const
    {
        juce::StringArray names;
        for (const auto& entry : browser->getEntries())
            names.add (entry.name);
        return names;
    }

    // Points of a list row, in browser coordinates: its name, its tag dot and its bin.
    juce::Point<float> rowPoint (int row, float xFromRight) const
    {
        const auto list = browser->getListArea();
        return { (float) list.getRight() - xFromRight,
                 (float) (list.getY() + ZevraPresetBrowser::kRowHeight * row - browser->getScrollOffset()) + 12.0f };
    }

    juce::Point<float> namePoint (int row) const { return rowPoint (row, (float) browser->getListArea().getWidth() - 40.0f); }
    juce::Point<float> tagPoint (int row) const { return rowPoint (row, 32.0f); }
    juce::Point<float> binPoint (int row) const { return rowPoint (row, 10.0f); }
};

inline juce::Point<float> centreOf (juce::Rectangle<int> area)
{
    return area.getCentre().toFloat();
}

// A point in a popup, given in the popup's own coordinates, as a point of its parent.
inline juce::Point<float> inPopup (const juce::Component& popup, float x, float y)
{
    return popup.getPosition().toFloat() + juce::Point<float> (x, y);
}
} // namespace zevratest
