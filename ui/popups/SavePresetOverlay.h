#pragma once

// The dialog in which the user names a preset to save: a dark veil over the page with a centred box holding a
// name field, CANCEL and SAVE; it hands the trimmed name to onSave and stays open when that reports a failure.

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class SavePresetOverlay : public juce::Component
{
public:
    SavePresetOverlay();
    ~SavePresetOverlay() override;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;

    // Shows the dialog with the name selected in the field, which takes the keyboard focus.
    void show (const juce::String& name);
    void hide();

    // SAVE or Return: the trimmed name goes to onSave unless it is empty; the dialog closes unless onSave
    // reports that nothing was saved.
    void saveAction();
    // CANCEL or Escape.
    void cancelAction();

    // The box and its parts for the overlay's current size.
    juce::Rectangle<float> getBoxArea() const;
    juce::Rectangle<float> getCancelButtonArea() const;
    juce::Rectangle<float> getSaveButtonArea() const;
    juce::Rectangle<float> getFailureLineArea() const;

    bool hasSaveFailed() const noexcept { return saveFailed; }
    int getHoveredButton() const noexcept { return hoveredButton; }

    static inline const juce::String failureText { "COULD NOT SAVE THE PRESET" };

    juce::TextEditor nameEditor;
    std::function<bool (const juce::String&)> onSave; // the name; true when the preset was saved
    std::function<void()> onCancel;

private:
    juce::Rectangle<float> saveButtonArea, cancelButtonArea; // as last painted
    void setHoveredButton (int button);

    int hoveredButton = 0;                                   // 0 none, 1 SAVE, 2 CANCEL
    bool saveFailed = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SavePresetOverlay)
};
