#pragma once

// The small floating panel that edits one knob's modulation: the LFO depth, the LFO speed and, for
// targets that have one, the modulation-envelope depth. It closes on any press outside itself.

#include <juce_audio_processors/juce_audio_processors.h>

class ModulationPopup : public juce::Component
{
public:
    // Closes the popup on a press anywhere else, in any window of the plug-in.
    class DismissListener : public juce::MouseListener
    {
    public:
        explicit DismissListener (ModulationPopup& popupToClose) : popup (popupToClose) {}
        void mouseDown (const juce::MouseEvent& e) override;

    private:
        ModulationPopup& popup;
    };

    explicit ModulationPopup (juce::AudioProcessorValueTreeState& parameterTree);
    ~ModulationPopup() override;

    // Opens above the given centre (page units) with the parameters' current values. An empty envelope
    // depth ID leaves out the envelope row.
    void showFor (const juce::String& routeLabel, const juce::String& lfoDepthID, const juce::String& lfoMultID,
                  const juce::String& modDepthID, juce::Point<int> centre);
    void hide();
    // Takes the values again from the parameters (automation, presets, state restores) and repaints when one moved.
    void refresh();
    // Ends an open drag of a depth bar and its host gesture; the rest of that press changes nothing.
    void endDrag();

    // A depth -1..1 as the popup shows it: "+35%", "0%", "-100%".
    static juce::String formatDepth (float depth);

    const juce::String& getLabel() const noexcept { return label; }
    bool hasEnvelopeRow() const noexcept { return hasModEnv; }
    float getLfoDepth() const noexcept { return lfoDepth; }
    int getLfoMultIndex() const noexcept { return lfoMultIndex; }
    float getModDepth() const noexcept { return modDepth; }

    // In the popup's own coordinates.
    juce::Rectangle<float> getPanelArea() const noexcept { return panelArea; }
    juce::Rectangle<float> getDepthBarArea() const noexcept { return depthBarArea; }
    juce::Rectangle<float> getModBarArea() const noexcept { return modBarArea; }
    juce::Rectangle<float> getSpeedButtonArea (int index) const noexcept { return speedButtonAreas[index]; }

    static constexpr int kNumSpeeds = 5;
    static constexpr float kPanelWidth = 220.0f;
    static constexpr float kShadowMargin = 6.0f;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    bool hitTest (int x, int y) override;
    void paint (juce::Graphics& g) override;

private:
    enum class Bar { none, depth, mod };

    void layOutRows();
    // Reads the three values from the resolved parameters; true when one of them changed.
    bool readValues();
    Bar barAt (juce::Point<float> p) const;
    int speedButtonAt (juce::Point<float> p) const;
    juce::RangedAudioParameter* parameterOf (Bar bar) const;
    void setBarValue (Bar bar, float x);
    void drawBar (juce::Graphics& g, juce::Rectangle<float> bar, float value) const;
    void paintDepthRow (juce::Graphics& g, const juce::String& caption, float value, float y,
                        juce::Rectangle<float> bar) const;

    juce::AudioProcessorValueTreeState& apvts;

    juce::String label;
    juce::String lfoDepthParamID;
    juce::String lfoMultParamID;
    juce::String modDepthParamID;
    bool hasModEnv = false;
    float lfoDepth = 0.0f;
    int lfoMultIndex = 2;
    float modDepth = 0.0f;
    int hoveredSpeed = -1;
    bool draggingDepth = false;
    bool draggingMod = false;
    juce::Rectangle<float> panelArea;
    juce::Rectangle<float> depthBarArea;
    juce::Rectangle<float> modBarArea;
    juce::Rectangle<float> speedButtonAreas[kNumSpeeds];
    DismissListener dismissListener { *this };

    // Resolved by showFor; the envelope depth is null without an envelope row.
    juce::RangedAudioParameter* lfoDepthParameter = nullptr;
    juce::RangedAudioParameter* lfoMultParameter = nullptr;
    juce::RangedAudioParameter* modDepthParameter = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModulationPopup)
};
