#pragma once

// The browser's list of tag colours for one preset: "None" and the five colours.

#include "ui/browser/ZevraPresetBrowser.h"

class ZevraPresetBrowser::TagColorPopup : public juce::Component
{
public:
    static constexpr int kWidth = 110;
    static constexpr int kHeight = 168;
    static constexpr int kRowHeight = 26;

    TagColorPopup();
    ~TagColorPopup() override;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    // Called with the chosen tag colour index, 0 to clear the tag.
    std::function<void (int)> onSelect;

    int getHoveredRow() const noexcept { return hovered; }

private:
    int hovered = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TagColorPopup)
};
