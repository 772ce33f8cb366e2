#pragma once

// The plug-in window: one page designed at 660 x 750 units, scaled as a whole to the window size.

#include <juce_audio_processors/juce_audio_processors.h>

#include "ui/controls/KnobAttachment.h"
#include "ui/editor/KnobTable.h"
#include "ui/editor/ModRoute.h"
#include "ui/popups/ModulationPopup.h"
#include "ui/displays/RadialVisualizer.h"
#include "ui/editor/RepaintGate.h"
#include "ui/popups/SavePresetOverlay.h"
#include "ui/controls/SeenValue.h"
#include "ui/displays/ZevraEnvelopeDisplay.h"
#include "ui/controls/ZevraKnob.h"
#include "ui/displays/ZevraLFODisplay.h"
#include "ui/look/ZevraLookAndFeel.h"
#include "ui/controls/ZevraOscMixAttachment.h"
#include "ui/controls/ZevraOscMixSlider.h"
#include "ui/controls/ZevraOutputAttachment.h"
#include "ui/controls/ZevraOutputSlider.h"
#include "ui/browser/ZevraPresetBrowser.h"
#include "ui/displays/ZevraWaveformSelector.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

class ZevraAudioProcessor;
class PresetManager;

class ZevraAudioProcessorEditor : public juce::AudioProcessorEditor, public juce::Timer
{
public:
    using ModPopup = ModulationPopup;
    using SavePresetOverlay = ::SavePresetOverlay;

    static constexpr int kDesignWidth = 660;
    static constexpr int kDesignHeight = 750;
    static constexpr float kMinScale = 0.8f;
    static constexpr float kMaxScale = 1.25f;

    // The page's four effect on/off toggles, left to right, and the knobs each one dims.
    struct EffectToggle
    {
        const char* name;
        const char* bypassParameterID;
        int centreX;
        std::array<int, 3> knobRows;
    };

    static constexpr std::array<EffectToggle, 4> kEffectToggles { {
        { "DISTORT", "distBypass", 100, { knobRowOf ("distType"), knobRowOf ("distAmount"), knobRowOf ("distMix") } },
        { "CHORUS", "chorusBypass", 253, { knobRowOf ("chorusRate"), knobRowOf ("chorusDepth"), knobRowOf ("chorusMix") } },
        { "DELAY", "delayBypass", 406, { knobRowOf ("delayTime"), knobRowOf ("delayFeedback"), knobRowOf ("delayMix") } },
        { "REVERB", "reverbBypass", 559, { knobRowOf ("reverbSize"), knobRowOf ("reverbDamping"), knobRowOf ("reverbMix") } },
    } };

    // The two knobs whose label switches between a free rate or time and a tempo division.
    struct SyncKnob
    {
        int row;
        const char* syncParameterID;
        const char* freeLabel;
        const char* freeFormatCode;
    };

    static constexpr std::array<SyncKnob, 2> kSyncKnobs { {
        { kLfoRateRow, "lfoSync", "Rate", "hz" },
        { kDelayTimeRow, "delaySync", "Time", "dltime" },
    } };

    // The parameters of the sliders and the waveform selectors.
    static constexpr const char* kOutputParameterID = "master";
    static constexpr const char* kOscMixParameterID = "oscMix";
    static constexpr const char* kOsc1WaveformParameterID = "osc1Waveform";
    static constexpr const char* kOsc2WaveformParameterID = "osc2Waveform";

    // A ring moves only by more than this, so a steady sound repaints nothing.
    static constexpr float kRingRepaintThreshold = 0.0005f;
    static constexpr int kTickMilliseconds = 33;
    static constexpr int kTicksPerRefresh = 8;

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

    // The footer's switches as the page draws them.
    struct FooterSwitches
    {
        int octave = 0;
        bool mono = false, legato = false;

        bool operator== (const FooterSwitches& other) const;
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
    // Ticks only while the window is showing: a hidden window does no drawing work.
    void timerCallback() override;
    // While the window does not show, its controls' repaints go nowhere; when it shows again it is redrawn
    // whole. The timer calls it with the window's state.
    void setWindowShowing (bool showing);
    bool isWindowShowing() const noexcept { return controlsRepaintGate.open; }

    // One 33 ms tick, shown or not: every 8th tick of all open windows together refreshes the name, the
    // dimmed knobs and the sync labels of the window it falls to; every tick moves the modulation rings.
    void tick();
    void updateModulationRings();

    // Everything the window draws from the sound without a listener of its own, brought in line with it: run
    // on every refresh tick and at once after the window's own preset actions.
    void refreshFromParameters();
    void updatePresetNameLabel();
    void updateEffectBypassStates();
    void updateInfoMode();
    void updateSyncLabels();
    // Repaints the footer when the octave, the voice mode or legato changed since it was last looked at.
    void updateFooterSwitches();
    // A click on the sync knob's label: switches sync in one host gesture and relabels the knob at once.
    void toggleLfoSync();
    void toggleDelaySync();
    // A right-button press on a routed knob: the modulation popup for its route, above the knob.
    void onKnobModClick (ZevraKnob& knob, const ModRoute& route);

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
    void openPresetBrowser();
    void selectPreviousPreset();
    void selectNextPreset();
    void onBrowserPresetSelected (int index);
    // Whether the preset was saved: the save overlay stays open and says so when it was not.
    bool onSavePresetName (const juce::String& name);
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
    ZevraPresetBrowser& getPresetBrowser() noexcept { return presetBrowser; }
    ZevraKnob& getKnob (int row) const { return *knobs[(size_t) row]; }
    // The knob that edits a parameter; the ID must be one of the knob table's.
    ZevraKnob& getKnob (const juce::String& parameterID) const;
    const std::vector<ModRoute>& getModRoutes() const noexcept { return modRoutes; }
    ZevraOutputSlider& getOutputSlider() noexcept { return outputSlider; }
    ZevraOscMixSlider& getOscMixSlider() noexcept { return oscMixSlider; }
    RadialVisualizer& getCentreVisualizer() noexcept { return centreVisualizer; }
    ZevraLFODisplay& getLfoDisplay() noexcept { return lfoDisplay; }
    ZevraEnvelopeDisplay& getEnvelopeDisplay() noexcept { return envelopeDisplay; }
    ZevraWaveformSelector& getOsc1Selector() noexcept { return osc1Selector; }
    ZevraWaveformSelector& getOsc2Selector() noexcept { return osc2Selector; }
    SavePresetOverlay& getSaveOverlay() noexcept { return saveOverlay; }

private:
    void addKnob (ZevraKnob& knob, const juce::String& parameterID, std::unique_ptr<KnobAttachment>& attachment);
    void buildModRoutes();
    void toggleSync (size_t index);
    // A sync knob's label, format and steps for a tempo division or its free rate or time.
    void showSyncState (size_t index, bool on);
    // Changes a knob's steps and moves it to its parameter's value again, snapped to the new steps.
    void setKnobSteps (int row, int steps);
    FooterSwitches readFooterSwitches() const;
    using EffectsOn = std::array<bool, kEffectToggles.size()>;
    EffectsOn readEffectsOn() const;
    void layoutChildren();
    void showFooterMenu();
    void closeMenusDrawnByTheWindow();
    // A window with no area (a host passing through a zero size) draws nothing at all.
    bool hasArea() const;
    // Hidden, or on a desktop but not showing there (hidden by its host, or minimised).
    bool isHiddenFromTheUser() const;
    // A preset loaded from the window writes every parameter in gestures of its own: no control's gesture
    // may still be open then, and a value typed into a knob belongs to the sound it was typed for. So an open
    // field ends as losing the focus would end it, and every drag ends, before the load.
    void endControlEdits();
    bool isMono() const;
    // The page's fixed layers are drawn once per pixel size and copied: an animated frame redraws no gradient.
    void drawPageBackground (juce::Graphics& g);
    void paintFixedLayers (juce::Graphics& g);
    void paintSaveButton (juce::Graphics& g);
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
    RadialVisualizer centreVisualizer;
    ZevraLFODisplay lfoDisplay;
    ZevraEnvelopeDisplay envelopeDisplay;
    ZevraWaveformSelector osc1Selector;
    ZevraWaveformSelector osc2Selector;
    ZevraPresetBrowser presetBrowser;
    juce::TextButton prevPresetButton { "<" };
    juce::TextButton nextPresetButton { ">" };
    juce::TextButton presetNameButton;
    // In knob table order, so they are destroyed from the last row to the first.
    std::array<std::unique_ptr<ZevraKnob>, kNumKnobs> knobs;
    ZevraOscMixSlider oscMixSlider;
    ZevraOutputSlider outputSlider;
    ModPopup modPopup;
    // Filled once; the knobs' callbacks point into it, so it never changes afterwards.
    std::vector<ModRoute> modRoutes;
    SavePresetOverlay saveOverlay;

    std::array<std::unique_ptr<KnobAttachment>, kNumKnobs> knobAttachments;
    std::unique_ptr<ZevraOutputAttachment> outputAttachment;
    std::unique_ptr<ZevraOscMixAttachment> oscMixAttachment;

    bool infoMode = false;
    HeaderHover hover;

    // Resolved once: every ID above names a parameter of the layout.
    std::array<juce::RangedAudioParameter*, kEffectToggles.size()> bypassParameters {};
    std::array<juce::RangedAudioParameter*, kSyncKnobs.size()> syncParameters {};
    juce::RangedAudioParameter& octaveParameter;
    juce::RangedAudioParameter& monoParameter;
    juce::RangedAudioParameter& legatoParameter;

    // The effect states the page last showed, so a refresh repaints only when one changed.
    SeenValue<EffectsOn> seenEffectsOn;
    SeenValue<FooterSwitches> seenFooter;
    RepaintGate& controlsRepaintGate; // owned by the page
    juce::Image pageBackground, pageBackgroundEdge; // the wholly opaque rows, then the rest
    int opaqueBackgroundRows = 0;
    juce::Point<int> pageBackgroundSize;
    float pageBackgroundScale = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZevraAudioProcessorEditor)
};

// Dims a knob of a bypassed effect and lets clicks through it to the page; or brings it back.
void setKnobActive (ZevraKnob& knob, bool active);
