#pragma once

// The plug-in window: one page designed at 660 x 750 units, scaled as a whole to the window size.

#include <juce_audio_processors/juce_audio_processors.h>

#include "ui/ModulationPopup.h"
#include "ui/ZevraLookAndFeel.h"

#include <array>
#include <functional>

class ZevraAudioProcessor;
class PresetManager;

class ZevraAudioProcessorEditor : public juce::AudioProcessorEditor, public juce::Timer
{
public:
    using ModPopup = ModulationPopup;

    static constexpr int kDesignWidth = 660;
    static constexpr int kDesignHeight = 750;
    static constexpr float kMinScale = 0.8f;
    static constexpr float kMaxScale = 1.25f;

    // The page's four effect on/off toggles, left to right.
    struct EffectToggle
    {
        const char* name;
        const char* bypassParameterID;
        int centreX;
    };

    static constexpr std::array<EffectToggle, 4> kEffectToggles { {
        { "DISTORT", "distBypass", 100 },
        { "CHORUS", "chorusBypass", 253 },
        { "DELAY", "delayBypass", 406 },
        { "REVERB", "reverbBypass", 559 },
    } };

    // The large knobs the constellation lines start from, in the order of the knob accents.
    static constexpr std::array<const char*, 8> kConstellationParameterIDs {
        "ratio", "feedback", "chaos", "tone", "tame", "detune", "attack", "release"
    };

    // The footer switches.
    static constexpr const char* kOctaveParameterID = "octaveTranspose";
    static constexpr const char* kMonoParameterID = "monoMode";
    static constexpr const char* kLegatoParameterID = "legato";

    // The maker's support page, opened by the footer menu. Fixed here, never read from data, because
    // the desktop opens it through a shell command.
    static constexpr const char* kSupportPageAddress = "https://www.tolvarine.com/support";
    static constexpr int kSupportMenuItem = 1;

    // Opens a web address in the desktop's browser; tests put their own in its place.
    using UrlLauncher = std::function<void (const juce::String& address)>;
    static UrlLauncher& urlLauncher();

    // The page itself: every control is its child, in design units, and it carries the window's scale.
    class ContentWrapper : public juce::Component
    {
    public:
        explicit ContentWrapper (ZevraAudioProcessorEditor& owner);

        void mouseMove (const juce::MouseEvent& e) override;
        void mouseExit (const juce::MouseEvent& e) override;
        void mouseDown (const juce::MouseEvent& e) override;

    private:
        ZevraAudioProcessorEditor& editor;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ContentWrapper)
    };

    // Which painted header or footer item the pointer is over.
    struct HeaderHover
    {
        bool save = false, info = false, menu = false, mono = false, legato = false;
        int octave = -99;  // -2..2, or -99 for none
        int effect = -1;   // 0..3, or -1 for none

        bool operator== (const HeaderHover& other) const;
        bool operator!= (const HeaderHover& other) const { return ! operator== (other); }
    };

    explicit ZevraAudioProcessorEditor (ZevraAudioProcessor& processorToEdit);
    ~ZevraAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;

    void updatePresetNameLabel();
    void updateEffectBypassStates();
    void updateInfoMode();

    // The painted items' hit areas, in design units.
    static juce::Rectangle<int> getSaveButtonArea();
    static juce::Rectangle<int> getEffectToggleArea (int index);
    static juce::Rectangle<int> getOctaveButtonArea (int octave);
    static juce::Rectangle<int> getVoiceModeArea();
    static juce::Rectangle<int> getLegatoArea();
    static juce::Rectangle<int> getInfoButtonArea();
    static juce::Rectangle<int> getMenuButtonArea();

    // Header and footer input that reaches the page itself (not a control on it); design units.
    void updateHeaderHover (const juce::MouseEvent& e);
    void clearHeaderHover();
    void handleHeaderClick (const juce::MouseEvent& e);
    void handleMenuResult (int result);
    juce::PopupMenu createFooterMenu();

    // Preset actions of the header.
    void selectPreviousPreset();
    void selectNextPreset();
    void onBrowserPresetSelected (int index);
    void onSavePresetName (const juce::String& name);
    // The name SAVE offers: the current preset's, or "My Preset".
    juce::String getNameForSaving() const;

    // Whether an effect toggle shows its effect as on (its bypass is off).
    bool isEffectOn (int toggle) const;
    // The normalised value a constellation line is drawn for.
    float getConstellationValue (int anchor) const;

    float getScaleFactor() const noexcept { return scaleFactor; }
    bool isInfoModeOn() const noexcept { return infoMode; }
    HeaderHover getHeaderHover() const noexcept { return hover; }
    juce::String getPresetNameText() const { return presetNameButton.getButtonText(); }
    ContentWrapper& getContent() noexcept { return content; }
    ModPopup& getModPopup() noexcept { return modPopup; }

private:
    void layoutChildren();
    void showFooterMenu();
    bool isMono() const;
    void paintHeader (juce::Graphics& g);
    void paintConstellation (juce::Graphics& g);
    void paintSections (juce::Graphics& g);
    void paintEffectToggles (juce::Graphics& g);
    void paintFooter (juce::Graphics& g);

    ZevraAudioProcessor& audioProcessor;
    PresetManager& presetManager;
    ZevraLookAndFeel windowLookAndFeel;
    float scaleFactor = 1.0f;
    juce::ComponentBoundsConstrainer boundsConstrainer;
    ContentWrapper content { *this };
    juce::TextButton prevPresetButton { "<" };
    juce::TextButton nextPresetButton { ">" };
    juce::TextButton presetNameButton;
    ModPopup modPopup;

    bool infoMode = false;
    HeaderHover hover;

    // Resolved once: every ID above names a parameter of the layout.
    std::array<juce::RangedAudioParameter*, kEffectToggles.size()> bypassParameters {};
    std::array<juce::RangedAudioParameter*, kConstellationParameterIDs.size()> constellationParameters {};
    juce::RangedAudioParameter& octaveParameter;
    juce::RangedAudioParameter& monoParameter;
    juce::RangedAudioParameter& legatoParameter;

    // The effect states the page last showed, so a refresh repaints only when one changed.
    std::array<bool, kEffectToggles.size()> shownEffectsOn {};
    bool footerMenuPending = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZevraAudioProcessorEditor)
};
