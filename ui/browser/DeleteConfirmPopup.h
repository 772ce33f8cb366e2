/*
 * Declares a popup nested in the preset browser, with a stated size of 240 by 100, that holds the
 * preset's name, the button under the pointer and the two button areas. The owner sets onConfirm
 * and onCancel. resized places the areas, mouse moves update hovered (0 none, 1 cancel, 2 delete),
 * and a click on a button runs its callback.
 */
#pragma once

// The browser's question before a preset is deleted, with cancel and delete buttons.

#include "ui/browser/ZevraPresetBrowser.h"

class ZevraPresetBrowser::DeleteConfirmPopup : public juce::Component
{
public:
    static constexpr int kWidth = 240;
    static constexpr int kHeight = 100;

    explicit DeleteConfirmPopup (juce::String nameOfPreset);
    ~DeleteConfirmPopup() override;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    std::function<void()> onConfirm, onCancel;

    const juce::String& getPresetName() const noexcept { return presetName; }
    juce::Rectangle<float> getCancelArea() const noexcept { return cancelArea; }
    juce::Rectangle<float> getDeleteArea() const noexcept { return deleteArea; }
    int getHovered() const noexcept { return hovered; }

private:
    int buttonAt (juce::Point<float> p) const;

    juce::String presetName;
    int hovered = 0;
    juce::Rectangle<float> cancelArea, deleteArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeleteConfirmPopup)
};
