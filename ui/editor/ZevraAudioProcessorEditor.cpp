/*
 * Builds and runs the synth's resizable window: a fixed-size page component holds every control at
 * design coordinates, and a scale transform on it, derived from the window width, fits it to the
 * window. The constructor makes one knob per knob-table row, binds them, sets their formats once
 * bound, resolves the modulation routes and starts a timer. On each tick the timer gates the
 * controls' repaints by whether the window shows, updates the modulation rings and, every
 * kTicksPerRefresh ticks, re-reads the parameters. Mouse events on the page are forwarded here and
 * hit-tested against fixed design rectangles, which the paint code also draws into; painting
 * reuses a cached background image until the size or scale changes.
 */
#include "ui/editor/ZevraAudioProcessorEditor.h"

#include "engine/ZevraAudioProcessor.h"
#include "ui/look/PanelFills.h"
#include "ui/controls/CompleteGesture.h"
#include "ui/editor/ConstellationLines.h"
#include "ui/look/ZevraColours.h"
#include "ui/look/ZevraFonts.h"

#include <cmath>

namespace
{
// The number of rows from the top of an ARGB image in which every pixel is opaque.
int countOpaqueRows (const juce::Image& image)
{
    // Scans rows from the top and stops at the first pixel whose alpha is not 0xff, returning that
    // row: in a 10-row image whose row 7 holds one translucent pixel the result is 7, a wholly
    // opaque image gives its height, and an empty one gives 0.
    jassert (image.getFormat() == juce::Image::ARGB);
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < pixels.height; ++y)
    {
        const auto* row = pixels.getLinePointer (y);

        // Pixels are addressed by pixelStride bytes, so the scan follows the image's real layout
        // rather than assuming packed four-byte pixels.
        for (int x = 0; x < pixels.width; ++x)
            if (reinterpret_cast<const juce::PixelARGB*> (row + x * pixels.pixelStride)->getAlpha() != 0xff)
                return y;
    }

    return pixels.height;
}

// Every ID the window names is one of the layout's; the table tests hold that.
juce::RangedAudioParameter& parameterFor (juce::AudioProcessorValueTreeState& apvts, const char* parameterID)
{
    // The references returned here are stored as members and used for the window's whole life by
    // the footer, the sync labels and the effect toggles.
    auto* parameter = apvts.getParameter (parameterID);
    jassert (parameter != nullptr);
    return *parameter;
}

// One knob per knob-table row, in table order, so a row index is also the knob's index for getKnob
// and for knobAttachments.
std::array<std::unique_ptr<ZevraKnob>, kNumKnobs> makeKnobs()
{
    std::array<std::unique_ptr<ZevraKnob>, kNumKnobs> knobs;

    for (size_t row = 0; row < knobs.size(); ++row)
        knobs[row] = std::make_unique<ZevraKnob> (kKnobTable[row].label, kKnobTable[row].size);

    return knobs;
}

// Anything above half the normalised range counts as on: a switch at 1.0 is on and one at 0.0 is
// off.
bool isSwitchedOn (const juce::RangedAudioParameter& parameter)
{
    return parameter.getValue() > 0.5f;
}

// A click on a switch flips it as one complete gesture.
void toggle (juce::RangedAudioParameter& parameter)
{
    // Writes the opposite end of the normalised range (1 when off, 0 when on), so a switch never
    // lands between its two states.
    setParameterAsCompleteGesture (parameter, isSwitchedOn (parameter) ? 0.0f : 1.0f);
}

// Vertically centred and left aligned; text too wide for the area is shortened with an ellipsis
// rather than spilling.
void drawTextLeft (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area)
{
    g.drawText (text, area, juce::Justification::centredLeft, true);
}

// Footer text colours.
const juce::Colour kFooterIdle { 0x40c8beaa };
// Same colour as the idle text with a higher alpha (0xb3 against 0x40), so a hovered item
// brightens without changing hue.
const juce::Colour kFooterHover { 0xb3c8beaa };
const juce::Colour kFooterButtonIdle { 0x4dc8beaa };

// Areas (design units) that hold everything the save button, the effect toggles and the footer draw.
const juce::Rectangle<int> kSaveButtonBand { 484, 15, 76, 32 };
// paint skips whatever a band's clip test misses, so each band must hold all its painter draws:
// this one spans y 624 to 650 and the toggle areas y 628 to 646.
const juce::Rectangle<int> kEffectToggleBand { 0, 624, 660, 26 };
const juce::Rectangle<int> kFooterBand { 0, 718, 660, 30 };
} // namespace

//==============================================================================
bool ZevraAudioProcessorEditor::HeaderHover::operator== (const HeaderHover& other) const
{
    // Every field takes part, so any change of what the pointer is over makes updateHeaderHover
    // repaint.
    return save == other.save && info == other.info && menu == other.menu && mono == other.mono
        && legato == other.legato && octave == other.octave && effect == other.effect;
}

bool ZevraAudioProcessorEditor::FooterSwitches::operator== (const FooterSwitches& other) const
{
    // Used through seenFooter to tell whether the footer's switches moved since the last look.
    return octave == other.octave && mono == other.mono && legato == other.legato;
}

ZevraAudioProcessorEditor::UrlLauncher& ZevraAudioProcessorEditor::urlLauncher()
{
    // One launcher for every window; being returned by reference it can be replaced, and
    // handleMenuResult calls it only when it converts to true.
    static UrlLauncher launcher = [] (const juce::String& address) { juce::URL (address).launchInDefaultBrowser(); };
    return launcher;
}

//==============================================================================
ZevraAudioProcessorEditor::ContentWrapper::ContentWrapper (ZevraAudioProcessorEditor& owner) : editor (owner) {}

// Events arrive in the page's own coordinates, which are design units untouched by the scale
// transform, so the hit rectangles below need no scaling.
void ZevraAudioProcessorEditor::ContentWrapper::mouseMove (const juce::MouseEvent& e) { editor.updateHeaderHover (e); }
void ZevraAudioProcessorEditor::ContentWrapper::mouseExit (const juce::MouseEvent&) { editor.clearHeaderHover(); }
void ZevraAudioProcessorEditor::ContentWrapper::mouseDown (const juce::MouseEvent& e) { editor.handleHeaderClick (e); }

//==============================================================================
ZevraAudioProcessorEditor::ZevraAudioProcessorEditor (ZevraAudioProcessor& processorToEdit)
    : juce::AudioProcessorEditor (processorToEdit),
      audioProcessor (processorToEdit),
      presetManager (*processorToEdit.presetManager),
      centreVisualizer (processorToEdit),
      lfoDisplay (processorToEdit.apvts),
      envelopeDisplay (processorToEdit.apvts),
      osc1Selector (processorToEdit.apvts, kOsc1WaveformParameterID, "OSC 1"),
      osc2Selector (processorToEdit.apvts, kOsc2WaveformParameterID, "OSC 2"),
      presetBrowser (presetManager),
      knobs (makeKnobs()),
      modPopup (processorToEdit.apvts),
      octaveParameter (parameterFor (processorToEdit.apvts, kOctaveParameterID)),
      monoParameter (parameterFor (processorToEdit.apvts, kMonoParameterID)),
      legatoParameter (parameterFor (processorToEdit.apvts, kLegatoParameterID)),
      controlsRepaintGate (*new RepaintGate (content))
{
    // The gate is handed to the page, which owns and deletes its cached image; the member is only
    // a reference to it and stays valid while the page exists.
    content.setCachedComponentImage (&controlsRepaintGate);

    auto& apvts = audioProcessor.apvts;

    // Entry i belongs to kEffectToggles[i]; isEffectOn and the click handler index them alike.
    for (size_t i = 0; i < kEffectToggles.size(); ++i)
        bypassParameters[i] = &parameterFor (apvts, kEffectToggles[i].bypassParameterID);

    // Entry i belongs to kSyncKnobs[i]; toggleLfoSync and toggleDelaySync rely on the LFO being
    // entry 0 and the delay entry 1.
    for (size_t i = 0; i < kSyncKnobs.size(); ++i)
        syncParameters[i] = &parameterFor (apvts, kSyncKnobs[i].syncParameterID);

    // Set before the children are added so they draw with it; the destructor clears it again.
    setLookAndFeel (&windowLookAndFeel);
    addAndMakeVisible (content);

    // Children of the page, not of the window, so the page's scale transform applies to them.
    for (auto* display : std::initializer_list<juce::Component*> { &centreVisualizer, &osc1Selector, &osc2Selector, &oscMixSlider,
                                                                    &lfoDisplay, &envelopeDisplay })
        content.addAndMakeVisible (*display);

    // The page takes the keyboard on a click, so the framework never hands it to a preset button, where Return or
    // space (the host's transport key) would load another preset over the user's sound. Keys the page does not use
    // go on to the host.
    content.setWantsKeyboardFocus (true);

    for (auto* button : { &prevPresetButton, &presetNameButton, &nextPresetButton })
        button->setWantsKeyboardFocus (false);

    presetNameButton.setColour (juce::TextButton::buttonColourId, juce::Colour (0x08ffffff));
    presetNameButton.setColour (juce::TextButton::textColourOffId, kText);
    presetNameButton.onClick = [this] { openPresetBrowser(); };
    content.addAndMakeVisible (presetNameButton);

    for (auto* button : { &prevPresetButton, &nextPresetButton })
    {
        button->setColour (juce::TextButton::buttonColourId, juce::Colour (0x00000000));
        button->setColour (juce::TextButton::buttonOnColourId, juce::Colour (0x0fffffff));
        button->setColour (juce::TextButton::textColourOffId, kTextFaint);
        content.addAndMakeVisible (*button);
    }

    prevPresetButton.onClick = [this] { selectPreviousPreset(); };
    nextPresetButton.onClick = [this] { selectNextPreset(); };

    // The browser and the save overlay start hidden and cover the whole page (see layoutChildren).
    presetBrowser.onPresetSelected = [this] (int index) { onBrowserPresetSelected (index); };
    content.addChildComponent (presetBrowser);

    content.addChildComponent (saveOverlay);
    // The overlay is told whether the save succeeded.
    saveOverlay.onSave = [this] (const juce::String& name) { return onSavePresetName (name); };

    // Shown at once rather than on the first refresh tick.
    updatePresetNameLabel();

    // Bound in kKnobBindingOrder, not table order, yet each attachment is stored under its table
    // row; a table accent of kKeepAccent leaves the knob's own accent.
    for (const auto row : kKnobBindingOrder)
    {
        const auto& tableRow = kKnobTable[(size_t) row];
        auto& knob = getKnob (row);

        if (tableRow.accent != kKeepAccent)
            knob.accent = juce::Colour (tableRow.accent);

        addKnob (knob, tableRow.parameterID, knobAttachments[(size_t) row]);
    }

    content.addAndMakeVisible (outputSlider);
    outputAttachment = std::make_unique<ZevraOutputAttachment> (apvts, kOutputParameterID, outputSlider);
    oscMixAttachment = std::make_unique<ZevraOscMixAttachment> (apvts, kOscMixParameterID, oscMixSlider);

    // Set once the knobs are bound: a format reads the bound parameter's range.
    for (int row = 0; row < kNumKnobs; ++row)
        getKnob (row).formatCode = kKnobTable[(size_t) row].formatCode;

    // Goes through setKnobSteps so the row's attachment, now bound, refreshes with the new step
    // count.
    setKnobSteps (kDistTypeRow, kDistTypeSteps);

    for (int row = 0; row < kNumKnobs; ++row)
        getKnob (row).helpText = kKnobTable[(size_t) row].helpText;

    // Clicking these knobs' labels flips between free and synced rates.
    getKnob (kLfoRateRow).onLabelClick = [this] { toggleLfoSync(); };
    getKnob (kDelayTimeRow).onLabelClick = [this] { toggleDelaySync(); };

    content.addChildComponent (modPopup);
    // Needs the bound knobs and the popup, so it comes after both.
    buildModRoutes();

    // Seeding the seen states with the current values makes the first refresh repaint nothing; the
    // bypass dimming is applied here directly.
    seenEffectsOn.update (readEffectsOn());
    updateEffectBypassStates();
    seenFooter.update (readFooterSwitches());

    // The timer is stopped first thing in the destructor.
    startTimer (kTickMilliseconds);

    // Fixed aspect ratio: the page scales by width alone and its height must follow.
    setResizable (true, true);
    boundsConstrainer.setFixedAspectRatio ((double) kDesignWidth / (double) kDesignHeight);
    boundsConstrainer.setSizeLimits (528, 600, 825, 938);
    setConstrainer (&boundsConstrainer);

    // The scale a previous window stored is clamped into range, e.g. a stored value above
    // kMaxScale opens at kMaxScale; resized stores the new scale back.
    const auto scale = juce::jlimit (kMinScale, kMaxScale, audioProcessor.uiScale.load());
    setSize (juce::roundToInt ((float) kDesignWidth * scale), juce::roundToInt ((float) kDesignHeight * scale));

    // Bounds are set once in design units; resizing never moves children, only the page's
    // transform changes.
    layoutChildren();
}

ZevraAudioProcessorEditor::~ZevraAudioProcessorEditor()
{
    // Timer first so no tick runs on a window being torn down; menus next, while their look and
    // feel still exists.
    stopTimer();
    closeMenusDrawnByTheWindow();
    setLookAndFeel (nullptr);
}

void ZevraAudioProcessorEditor::closeMenusDrawnByTheWindow()
{
    // A menu the window opened (the footer's, or a text field's Cut/Copy/Paste) is a window of its own, drawn
    // with this window's look and feel, and stays on the screen, even answered, until the framework gets round
    // to deleting it. It must neither outlive the window nor keep its look and feel.
    bool found = false;
    auto& desktop = juce::Desktop::getInstance();

    // Every desktop window other than this one drawn with the window's look and feel is detached
    // from it; menus are dismissed only if any was found.
    for (int i = desktop.getNumComponents(); --i >= 0;)
    {
        if (auto* window = desktop.getComponent (i); window != nullptr && window != this && &window->getLookAndFeel() == &windowLookAndFeel)
        {
            window->setLookAndFeel (nullptr);
            found = true;
        }
    }

    if (found)
        juce::PopupMenu::dismissAllActiveMenus();
}

//==============================================================================
bool ZevraAudioProcessorEditor::hasArea() const
{
    // A window zero wide or zero high has no area to scale into.
    return getWidth() >= 1 && getHeight() >= 1;
}

void ZevraAudioProcessorEditor::resized()
{
    // A host may pass through a zero size while it arranges its windows: that scale would be singular, and the
    // page left at its last, tiny scale would still be drawn into whatever area the host paints.
    content.setVisible (hasArea());

    if (! hasArea())
        return;

    // Width alone sets the scale: a window twice the design width gives 2.0, and the fixed aspect
    // ratio keeps the height in step.
    scaleFactor = (float) getWidth() / (float) kDesignWidth;
    content.setTransform (juce::AffineTransform::scale (scaleFactor));
    content.setBounds (0, 0, kDesignWidth, kDesignHeight);
    // Saved in the processor so the next window opens at this size.
    audioProcessor.uiScale.store (scaleFactor);
}

void ZevraAudioProcessorEditor::layoutChildren()
{
    // Design units; the page transform scales them.
    prevPresetButton.setBounds (197, 17, 28, 28);
    presetNameButton.setBounds (225, 17, 210, 28);
    nextPresetButton.setBounds (435, 17, 28, 28);
    outputSlider.setBounds (566, 18, 70, 30);
    osc1Selector.setBounds (248, 79, 78, 14);
    osc2Selector.setBounds (334, 79, 78, 14);
    oscMixSlider.setBounds (248, 97, 164, 12);
    centreVisualizer.setBounds (24, 77, 612, 350);
    lfoDisplay.setBounds (24, 448, 296, 77);
    envelopeDisplay.setBounds (340, 448, 296, 77);

    for (int row = 0; row < kNumKnobs; ++row)
    {
        const auto& tableRow = kKnobTable[(size_t) row];
        const bool large = tableRow.size == KnobSize::large;
        // Large knobs get 62 by 74, the others 48 by 58, at the table's position.
        getKnob (row).setBounds (tableRow.x, tableRow.y, large ? 62 : 48, large ? 74 : 58);
    }

    // Both overlays cover the page so they catch every click while shown.
    presetBrowser.setBounds (0, 0, kDesignWidth, kDesignHeight);
    saveOverlay.setBounds (0, 0, kDesignWidth, kDesignHeight);
}

void ZevraAudioProcessorEditor::addKnob (ZevraKnob& knob, const juce::String& parameterID,
                                         std::unique_ptr<KnobAttachment>& attachment)
{
    // addChildComponent does not change visibility, so the knob is made visible first.
    knob.setVisible (true);
    content.addChildComponent (knob);

    // The table test holds every ID to the layout; should one slip, the knob is shown unbound.
    jassert (audioProcessor.apvts.getParameter (parameterID) != nullptr);
    // A missing parameter leaves the attachment null; setKnobSteps checks for that.
    if (audioProcessor.apvts.getParameter (parameterID) != nullptr)
        attachment = std::make_unique<KnobAttachment> (audioProcessor.apvts, parameterID, knob);
}

void ZevraAudioProcessorEditor::buildModRoutes()
{
    auto& apvts = audioProcessor.apvts;
    // Built apart and moved in whole, after which modRoutes must not grow or shrink: the click
    // handlers keep pointers to its elements.
    std::vector<ModRoute> routes;
    routes.reserve (kModRouteTable.size());

    for (const auto& tableRow : kModRouteTable)
    {
        // A negative row means the knob ID is not in the knob table.
        const auto row = knobRowOf (tableRow.knobParameterID);
        ModRoute route;
        route.knob = row >= 0 ? &getKnob (row) : nullptr;
        route.label = tableRow.label;
        route.lfoDepthParamID = tableRow.lfoDepthParamID;
        route.lfoMultParamID = tableRow.lfoMultParamID;
        route.modDepthParamID = tableRow.modDepthParamID;
        route.lfoDepth = apvts.getRawParameterValue (route.lfoDepthParamID);
        route.lfoMult = apvts.getRawParameterValue (route.lfoMultParamID);
        // An empty ID marks a target without envelope depth; modDepth stays null and ringAmount
        // then leaves out the envelope term.
        route.modDepth = route.modDepthParamID.isEmpty() ? nullptr : apvts.getRawParameterValue (route.modDepthParamID);

        // The table test holds every ID to the layout; should one slip, its route is left out.
        const bool resolved = route.knob != nullptr && route.lfoDepth != nullptr && route.lfoMult != nullptr
                           && (route.modDepthParamID.isEmpty() || route.modDepth != nullptr);
        // The check covers each pointer the route uses; only envelope depth may be absent, and
        // only when its ID is empty.
        jassert (resolved);
        if (resolved)
            routes.push_back (route);
    }

    modRoutes = std::move (routes);

    // Each knob's handler holds a pointer to its route inside modRoutes.
    for (const auto& route : modRoutes)
        route.knob->onModClick = [this, entry = &route] (ZevraKnob& knob) { onKnobModClick (knob, *entry); };
}

ZevraKnob& ZevraAudioProcessorEditor::getKnob (const juce::String& parameterID) const
{
    // An unknown ID asserts and falls back to row 0 rather than reading outside the table.
    const auto row = knobRowOf (parameterID.toStdString());
    jassert (row >= 0);
    return getKnob (juce::jmax (0, row));
}

//==============================================================================
void ZevraAudioProcessorEditor::timerCallback()
{
    // One query per tick: asking whether the window shows costs a round trip to the display server.
    const auto showing = isShowing();
    // Told every tick, showing or not, so the gate shuts as soon as the window is hidden.
    setWindowShowing (showing);

    if (showing)
        tick();
}

void ZevraAudioProcessorEditor::setWindowShowing (bool showing)
{
    // The displays hear every tick's answer; the gate below reacts only to a change.
    centreVisualizer.setWindowShowing (showing);
    envelopeDisplay.setWindowShowing (showing);

    if (showing == controlsRepaintGate.open)
        return;

    controlsRepaintGate.open = showing;

    // What the controls asked to redraw in the meantime was dropped.
    if (showing)
        repaint();
}

void ZevraAudioProcessorEditor::tick()
{
    // One count for every open window of the module, so several windows together refresh no more often than one.
    static int refreshTickCounter = 0;

    // Refreshes run on every kTicksPerRefresh-th tick counted across all windows; rings update on
    // every tick.
    if (++refreshTickCounter >= kTicksPerRefresh)
    {
        refreshTickCounter = 0;
        refreshFromParameters();
    }

    updateModulationRings();
}

void ZevraAudioProcessorEditor::updateModulationRings()
{
    // One snapshot per tick so every route reads the same LFO and envelope values.
    float lfoValues[kNumLfos];
    for (size_t i = 0; i < (size_t) kNumLfos; ++i)
        lfoValues[i] = audioProcessor.lfoDisplayValues[i].load (std::memory_order_relaxed);

    const auto envelopeLevel = audioProcessor.modEnvDisplayLevel.load (std::memory_order_relaxed);

    for (const auto& route : modRoutes)
    {
        const auto amount = route.ringAmount (lfoValues, envelopeLevel);

        // A change within the threshold is not passed on; since modAmount keeps the last value
        // set, slow drift adds up until it crosses the threshold.
        if (std::abs (amount - route.knob->modAmount) > kRingRepaintThreshold)
            route.knob->setModAmount (amount);
    }
}

//==============================================================================
void ZevraAudioProcessorEditor::refreshFromParameters()
{
    // Everything here reads the parameters or the preset manager, so one call brings the page up
    // to date after a preset load.
    updatePresetNameLabel();
    updateEffectBypassStates();
    updateSyncLabels();
    updateFooterSwitches();
    lfoDisplay.refresh();
    osc1Selector.refresh();
    osc2Selector.refresh();
    modPopup.refresh();
    presetBrowser.refreshCurrentPreset();
}

void ZevraAudioProcessorEditor::updatePresetNameLabel()
{
    // A negative index means no preset is current and shows "---"; a modified preset gets " *"
    // appended, e.g. "Pad *".
    const auto index = presetManager.getCurrentIndex();
    const auto text = index < 0 ? juce::String ("---")
                                : presetManager.getPresetName (index) + (presetManager.isModified() ? " *" : "");

    // Set only on a change, so an unchanged name costs no repaint.
    if (text != presetNameButton.getButtonText())
        presetNameButton.setButtonText (text);
}

void setKnobActive (ZevraKnob& knob, bool active)
{
    // Inactive knobs are drawn at 35% opacity.
    knob.setAlpha (active ? 1.0f : 0.35f);
    // A dimmed knob lets clicks through to the page under it.
    knob.setInterceptsMouseClicks (active, active);
    // It is drawn through a see-through layer as large as its clip: kept to its own bounds, the layer
    // covers the knob instead of the whole window. (Only a hovered knob reaches outside, with its help.)
    knob.setPaintingIsUnclipped (active);
}

void ZevraAudioProcessorEditor::updateEffectBypassStates()
{
    // Every knob row listed under a toggle is dimmed or restored with its effect.
    const auto effectsOn = readEffectsOn();

    for (size_t i = 0; i < kEffectToggles.size(); ++i)
        for (const auto row : kEffectToggles[i].knobRows)
            setKnobActive (getKnob (row), effectsOn[i]);

    // The toggles are painted by the page: it is repainted only when one of them changed.
    if (seenEffectsOn.update (effectsOn))
        repaint();
}

ZevraAudioProcessorEditor::EffectsOn ZevraAudioProcessorEditor::readEffectsOn() const
{
    // Entry i is isEffectOn(i), in kEffectToggles order.
    EffectsOn on {};
    for (size_t i = 0; i < on.size(); ++i)
        on[i] = isEffectOn ((int) i);
    return on;
}

void ZevraAudioProcessorEditor::updateInfoMode()
{
    // Each knob shows or hides its help text with info mode.
    for (auto& knob : knobs)
        knob->setShowHelp (infoMode);
}

void ZevraAudioProcessorEditor::updateSyncLabels()
{
    for (size_t i = 0; i < kSyncKnobs.size(); ++i)
    {
        auto& knob = getKnob (kSyncKnobs[i].row);
        // Compared with the knob's shown state, so a sync switch moved by the host or a preset is
        // picked up on the next refresh.
        const auto on = isSwitchedOn (*syncParameters[i]);

        if (on != knob.synced)
            showSyncState (i, on);
    }
}

void ZevraAudioProcessorEditor::showSyncState (size_t index, bool on)
{
    const auto& sync = kSyncKnobs[index];
    auto& knob = getKnob (sync.row);
    // Synced, the knob reads "Sync" with the sync format and kSyncedSteps steps; free, it takes
    // the row's free label and format and steps of 0.
    knob.name = on ? "Sync" : sync.freeLabel;
    knob.formatCode = on ? "sync" : sync.freeFormatCode;
    knob.synced = on;
    setKnobSteps (sync.row, on ? kSyncedSteps : 0);
    knob.repaint();
}

void ZevraAudioProcessorEditor::setKnobSteps (int row, int steps)
{
    // The attachment is refreshed so the knob's position and text follow the new steps; an unbound
    // row has none.
    getKnob (row).steps = steps;

    if (auto& attachment = knobAttachments[(size_t) row])
        attachment->refresh();
}

void ZevraAudioProcessorEditor::updateFooterSwitches()
{
    // The page draws them from the parameters when it paints; nothing else tells it that they moved.
    if (seenFooter.update (readFooterSwitches()))
        content.repaint (kFooterBand);
}

ZevraAudioProcessorEditor::FooterSwitches ZevraAudioProcessorEditor::readFooterSwitches() const
{
    // The octave is converted from the normalised value to its real range and rounded to a whole
    // number for the footer.
    return { juce::roundToInt (octaveParameter.convertFrom0to1 (octaveParameter.getValue())), isMono(),
             isSwitchedOn (legatoParameter) };
}

void ZevraAudioProcessorEditor::toggleSync (size_t index)
{
    // The parameter is set as one gesture and the knob updated at once rather than on the next
    // refresh.
    auto& parameter = *syncParameters[index];
    const auto on = ! isSwitchedOn (parameter);
    setParameterAsCompleteGesture (parameter, on ? 1.0f : 0.0f);
    showSyncState (index, on);
}

// Indices into kSyncKnobs: 0 is the LFO rate, 1 the delay time.
void ZevraAudioProcessorEditor::toggleLfoSync() { toggleSync (0); }
void ZevraAudioProcessorEditor::toggleDelaySync() { toggleSync (1); }

void ZevraAudioProcessorEditor::onKnobModClick (ZevraKnob& knob, const ModRoute& route)
{
    // Hidden first so a popup already open for another knob closes before it reopens at this
    // knob's centre, in page coordinates.
    modPopup.hide();
    modPopup.showFor (route.label, route.lfoDepthParamID, route.lfoMultParamID, route.modDepthParamID,
                      knob.getBoundsInParent().getCentre());
}

bool ZevraAudioProcessorEditor::isEffectOn (int toggle) const
{
    // A bypass switch that is on means the effect is off.
    return ! isSwitchedOn (*bypassParameters[(size_t) toggle]);
}

float ZevraAudioProcessorEditor::getConstellationValue (int anchor) const
{
    // The large knobs come first in the table, in the order of the anchors.
    return getKnob (anchor).value;
}

bool ZevraAudioProcessorEditor::isMono() const
{
    return isSwitchedOn (monoParameter);
}

//==============================================================================
void ZevraAudioProcessorEditor::openPresetBrowser()
{
    // A press that comes through a posted message (assistive technology's, or a key's) may arrive after the host
    // hid the window: the browser would open, and take the keyboard, with nothing showing.
    if (isHiddenFromTheUser())
        return;

    presetBrowser.open();
}

bool ZevraAudioProcessorEditor::isHiddenFromTheUser() const
{
    // A window on no desktop at all is drawn elsewhere (into an image), not hidden.
    return ! isVisible() || (getPeer() != nullptr && ! isShowing());
}

void ZevraAudioProcessorEditor::selectPreviousPreset()
{
    // Edits in progress end on the old preset before the load, and the refresh shows the new one
    // without waiting for a tick.
    endControlEdits();
    presetManager.previousPreset();
    refreshFromParameters();
}

void ZevraAudioProcessorEditor::selectNextPreset()
{
    endControlEdits();
    presetManager.nextPreset();
    refreshFromParameters();
}

void ZevraAudioProcessorEditor::onBrowserPresetSelected (int index)
{
    endControlEdits();
    presetManager.loadPreset (index);
    refreshFromParameters();
}

void ZevraAudioProcessorEditor::endControlEdits()
{
    // A field's own commit on losing the focus is posted: it would land after the load, on the new preset.
    for (auto& knob : knobs)
        knob->finishTextEntry (true);

    // Drags end so a held knob does not keep writing into the freshly loaded preset.
    for (auto& knob : knobs)
        knob->endDrag();

    outputSlider.endDrag();
    oscMixSlider.endDrag();
    modPopup.endDrag();
}

bool ZevraAudioProcessorEditor::onSavePresetName (const juce::String& name)
{
    // The label is refreshed whether or not the save succeeded; the result goes back to the
    // overlay.
    const auto saved = presetManager.saveUserPreset (name);
    updatePresetNameLabel();
    return saved;
}

juce::String ZevraAudioProcessorEditor::getNameForSaving() const
{
    const auto index = presetManager.getCurrentIndex();
    // An index outside the preset list, or a preset with an empty name, offers "My Preset".
    const auto name = juce::isPositiveAndBelow (index, presetManager.getNumPresets()) ? presetManager.getPresetName (index)
                                                                                       : juce::String();
    return name.isEmpty() ? juce::String ("My Preset") : name;
}

//==============================================================================
juce::Rectangle<int> ZevraAudioProcessorEditor::getSaveButtonArea() { return { 489, 20, 50, 22 }; }

juce::Rectangle<int> ZevraAudioProcessorEditor::getEffectToggleArea (int index)
{
    // A 90-wide area centred on the toggle: centreX 100 gives x 55 to 145, y 628 to 646.
    return { kEffectToggles[(size_t) index].centreX - 45, 628, 90, 18 };
}

// Octave k lies 26 units right of k - 1: k = -2 starts at x 214, k = 0 at 266, k = 2 at 318, each
// 24 wide.
juce::Rectangle<int> ZevraAudioProcessorEditor::getOctaveButtonArea (int octave) { return { 266 + 26 * octave, 723, 24, 16 }; }
juce::Rectangle<int> ZevraAudioProcessorEditor::getVoiceModeArea() { return { 360, 721, 120, 20 }; }
juce::Rectangle<int> ZevraAudioProcessorEditor::getLegatoArea() { return { 480, 721, 60, 20 }; }
juce::Rectangle<int> ZevraAudioProcessorEditor::getInfoButtonArea() { return { 594, 721, 20, 20 }; }
juce::Rectangle<int> ZevraAudioProcessorEditor::getMenuButtonArea() { return { 618, 721, 20, 20 }; }

//==============================================================================
void ZevraAudioProcessorEditor::updateHeaderHover (const juce::MouseEvent& e)
{
    // Positions are in design units, as the areas are.
    const auto p = e.getPosition();
    HeaderHover now;
    now.save = getSaveButtonArea().contains (p);
    now.info = getInfoButtonArea().contains (p);
    now.menu = getMenuButtonArea().contains (p);
    now.mono = getVoiceModeArea().contains (p);
    now.legato = getLegatoArea().contains (p);

    // Only k from -2 to 2 has a button; a point on none leaves the default.
    for (int k = -2; k <= 2; ++k)
        if (getOctaveButtonArea (k).contains (p))
            now.octave = k;

    for (int i = 0; i < (int) kEffectToggles.size(); ++i)
        if (getEffectToggleArea (i).contains (p))
            now.effect = i;

    // Repainted only when what is hovered changed.
    if (now != hover)
    {
        hover = now;
        repaint();
    }
}

void ZevraAudioProcessorEditor::clearHeaderHover()
{
    // Only repaints if something was hovered when the pointer left.
    if (hover != HeaderHover())
    {
        hover = HeaderHover();
        repaint();
    }
}

void ZevraAudioProcessorEditor::handleHeaderClick (const juce::MouseEvent& e)
{
    // An open modulation popup takes the click and only closes.
    if (modPopup.isVisible())
    {
        modPopup.hide();
        return;
    }

    const auto p = e.getPosition();

    // Areas are tested in order and the first hit wins.
    if (getSaveButtonArea().contains (p))
    {
        saveOverlay.show (getNameForSaving());
        return;
    }

    for (int i = 0; i < (int) kEffectToggles.size(); ++i)
    {
        if (getEffectToggleArea (i).contains (p))
        {
            toggle (*bypassParameters[(size_t) i]);
            // Dims or restores the effect's knobs at once and repaints the toggles.
            updateEffectBypassStates();
            return;
        }
    }

    for (int k = -2; k <= 2; ++k)
    {
        if (getOctaveButtonArea (k).contains (p))
        {
            // Octave k is written as normalised (k + 2) × 0.25: -2 gives 0, 0 gives 0.5, 2 gives
            // 1.
            setParameterAsCompleteGesture (octaveParameter, (float) (k + 2) * 0.25f);
            repaint();
            return;
        }
    }

    if (getVoiceModeArea().contains (p))
    {
        // Legato is not changed along with it; it is only drawn and clickable while mono is on.
        toggle (monoParameter);
        repaint();
    }
    else if (getLegatoArea().contains (p))
    {
        // Legato means nothing to polyphonic playing.
        if (isMono())
        {
            toggle (legatoParameter);
            repaint();
        }
    }
    else if (getInfoButtonArea().contains (p))
    {
        // Info mode is a window setting, not a parameter, and lasts only while this window is
        // open.
        infoMode = ! infoMode;
        updateInfoMode();
        repaint();
    }
    else if (getMenuButtonArea().contains (p))
    {
        showFooterMenu();
    }
}

juce::PopupMenu ZevraAudioProcessorEditor::createFooterMenu()
{
    // Drawn with the window's look and feel, which is how closeMenusDrawnByTheWindow finds it.
    juce::PopupMenu menu;
    menu.setLookAndFeel (&windowLookAndFeel);
    menu.addItem (kSupportMenuItem, "Support");
    return menu;
}

void ZevraAudioProcessorEditor::showFooterMenu()
{
    // The target component first: it sets the menu's scale; then the area, converted by the page itself so
    // any scale the host puts on the window is included.
    const auto options = juce::PopupMenu::Options()
                             .withTargetComponent (this)
                             .withTargetScreenArea (content.localAreaToGlobal (getMenuButtonArea()));

    // The host may close the window while the menu is open; the result then reaches nothing.
    createFooterMenu().showMenuAsync (options, [safe = juce::Component::SafePointer<ZevraAudioProcessorEditor> (this)] (int result)
    {
        // The pointer is null once the window is deleted.
        if (safe != nullptr)
            safe->handleMenuResult (result);
    });
}

void ZevraAudioProcessorEditor::handleMenuResult (int result)
{
    // Any other result, such as a dismissed menu, does nothing.
    if (result == kSupportMenuItem)
        if (auto& launch = urlLauncher())
            launch (kSupportPageAddress);
}

//==============================================================================
void ZevraAudioProcessorEditor::paint (juce::Graphics& g)
{
    // Nothing to draw into, and the scale would be singular.
    if (! hasArea())
        return;

    // The background is drawn before the scale transform: it works in physical pixels itself.
    drawPageBackground (g);
    g.addTransform (juce::AffineTransform::scale (scaleFactor));

    // Most repaints are of the animated middle of the page: items they do not reach are not laid out at all.
    if (g.clipRegionIntersects (kSaveButtonBand))
        paintSaveButton (g);

    // Drawn on every paint, since it moves with time.
    paintConstellation (g);

    if (g.clipRegionIntersects (kEffectToggleBand))
        paintEffectToggles (g);

    if (g.clipRegionIntersects (kFooterBand))
        paintFooter (g);
}

void ZevraAudioProcessorEditor::drawPageBackground (juce::Graphics& g)
{
    // Drawn at the pixel size the context really has, so copying it changes no pixel.
    const auto pixelScale = g.getInternalContext().getPhysicalPixelScaleFactor();
    // Sizes in physical pixels: a 660-wide window at a pixel scale of 2 gives a 1320-wide image.
    const auto width = juce::roundToInt ((float) getWidth() * pixelScale);
    const auto height = juce::roundToInt ((float) getHeight() * pixelScale);

    if (width < 1 || height < 1)
        return;

    // The cached layers are rebuilt only when the pixel size or the page scale changes.
    if (pageBackgroundSize != juce::Point<int> (width, height) || pageBackgroundScale != scaleFactor)
    {
        juce::Image layers (juce::Image::ARGB, width, height, true);
        pageBackgroundSize = { width, height };
        pageBackgroundScale = scaleFactor;
        {
            juce::Graphics background (layers);
            // One transform takes design units to window units and window units to pixels.
            background.addTransform (juce::AffineTransform::scale (scaleFactor * pixelScale));
            paintFixedLayers (background);
        }

        // Opaque rows are copied as opaque pixels, the same pixels without blending each one; only rows the page
        // does not cover whole (a size between two pixels) are blended.
        opaqueBackgroundRows = countOpaqueRows (layers);
        // The opaque top becomes an RGB image; whatever lies below it keeps its alpha.
        pageBackground = opaqueBackgroundRows > 0 ? layers.getClippedImage ({ 0, 0, width, opaqueBackgroundRows }).convertedToFormat (juce::Image::RGB)
                                                  : juce::Image();
        pageBackgroundEdge = opaqueBackgroundRows < height ? layers.getClippedImage ({ 0, opaqueBackgroundRows, width, height - opaqueBackgroundRows }).createCopy()
                                                           : juce::Image();
    }

    // Undoes the pixel scale, so one image pixel lands on one device pixel.
    const auto toWindow = juce::AffineTransform::scale (1.0f / pixelScale);

    if (pageBackground.isValid())
        g.drawImageTransformed (pageBackground, toWindow);

    if (pageBackgroundEdge.isValid())
        g.drawImageTransformed (pageBackgroundEdge, juce::AffineTransform::translation (0.0f, (float) opaqueBackgroundRows).followedBy (toWindow));
}

void ZevraAudioProcessorEditor::paintFixedLayers (juce::Graphics& g)
{
    // Only what never changes belongs here: it is drawn into the cached image and redrawn only on
    // a resize.
    const juce::Rectangle<float> page (0.0f, 0.0f, (float) kDesignWidth, (float) kDesignHeight);
    fillDarkPanelBackground (g, page);
    fillPanelBackground (g, page, 16.0f);
    g.setColour (kOutline);
    g.drawRoundedRectangle (page, 16.0f, 1.0f);

    g.setColour (kTextBright);
    g.setFont (getTitleFont (22.0f));
    drawTextLeft (g, "ZEVRA", { 24.0f, 16.0f, 160.0f, 30.0f });

    g.setColour (kOutline);
    g.fillRect (24.0f, 56.0f, 612.0f, 1.0f);

    // The shade behind the centre display.
    g.setGradientFill (juce::ColourGradient (juce::Colour (0x73080512), kDisplayCentre.x, 237.0f,
                                             juce::Colour (0x00080512), kDisplayCentre.x, 62.0f, true));
    // The gradient is radial, darkest at the display's centre and clear 175 units above it.
    g.fillRect (0.0f, 52.0f, 660.0f, 370.0f);

    paintSections (g);

    g.setColour (juce::Colour (0x0affffff));
    // Dividers between the effect columns.
    for (const auto x : { 176.0f, 329.0f, 482.0f })
        g.fillRect (x, 628.0f, 1.0f, 82.0f);
    g.fillRect (24.0f, 716.0f, 612.0f, 1.0f);

    g.setColour (juce::Colour (0xa6d2c8b4));
    g.setFont (getBrandFont (9.0f).withExtraKerningFactor (1.0f / 3.0f));
    drawTextLeft (g, "TOLVARINE", { 24.0f, 723.0f, 120.0f, 16.0f });

    g.setColour (juce::Colour (0x4dc8b48c));
    g.setFont (getMonoFont (10.0f).withExtraKerningFactor (0.2f));
    drawTextLeft (g, "OCT", { 180.0f, 723.0f, 30.0f, 16.0f });

    g.setColour (juce::Colour (0x0fffffff));
    g.fillRect (348.0f, 724.0f, 1.0f, 14.0f);
    g.fillRect (584.0f, 724.0f, 1.0f, 14.0f);
}

void ZevraAudioProcessorEditor::paintSaveButton (juce::Graphics& g)
{
    // SAVE with a disk icon, all in one colour.
    g.setColour (juce::Colour (hover.save ? 0xccebe6d7 : 0x99d2c8b4));
    juce::Path disk;
    disk.addRoundedRectangle (491.0f, 25.0f, 10.0f, 10.0f, 1.0f);
    g.strokePath (disk, juce::PathStrokeType (0.8f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    g.fillRect (493.0f, 30.5f, 6.0f, 4.0f);
    g.fillRect (494.0f, 25.5f, 4.0f, 2.5f);
    g.setFont (getMonoFont (10.0f).withExtraKerningFactor (0.1f));
    drawTextLeft (g, "SAVE", { 508.0f, 20.0f, 45.0f, 22.0f });
}

void ZevraAudioProcessorEditor::paintConstellation (juce::Graphics& g)
{
    // One value per large knob, read from knob rows 0 onwards.
    float values[kNumLargeKnobs];
    for (int i = 0; i < kNumLargeKnobs; ++i)
        values[i] = getConstellationValue (i);

    // Driven by the clock in seconds, times 1.2, so every repaint draws the next moment.
    drawConstellation (g, values, (float) (juce::Time::getMillisecondCounterHiRes() * 0.001 * 1.2));
}

void ZevraAudioProcessorEditor::paintSections (juce::Graphics& g)
{
    const juce::Colour sectionGold (0x73c8b48c);
    const juce::Colour ruleGold (0x1fc8b48c);

    g.setFont (getBoldFont (10.0f));
    g.setColour (sectionGold);
    drawTextLeft (g, "LFO", { 24.0f, 428.0f, 50.0f, 16.0f });
    g.setColour (ruleGold);
    g.fillRect (60.0f, 437.0f, 260.0f, 1.0f);

    g.setColour (sectionGold);
    drawTextLeft (g, "MOD ENVELOPE", { 340.0f, 428.0f, 150.0f, 16.0f });
    g.setColour (ruleGold);
    g.fillRect (465.0f, 437.0f, 171.0f, 1.0f);

    g.setColour (juce::Colour (0x809088b0));
    drawTextLeft (g, "EFFECTS", { 24.0f, 610.0f, 90.0f, 16.0f });
    g.setColour (juce::Colour (0x1a9088b0));
    g.fillRect (95.0f, 619.0f, 541.0f, 1.0f);
}

void ZevraAudioProcessorEditor::paintEffectToggles (juce::Graphics& g)
{
    const auto font = getMonoFont (9.0f).withExtraKerningFactor (1.0f / 3.0f);
    g.setFont (font);

    for (int i = 0; i < (int) kEffectToggles.size(); ++i)
    {
        const auto& toggleInfo = kEffectToggles[(size_t) i];
        juce::GlyphArrangement glyphs;
        glyphs.addLineOfText (font, toggleInfo.name, 0.0f, 0.0f);
        // Width is the text's own width plus 10 for the dot: centreX 100 and 40-wide text give s =
        // 50 and n = 75, the dot at 75 and the text from 85.
        const auto s = glyphs.getBoundingBox (0, -1, false).getWidth() + 10.0f;
        const auto n = (float) toggleInfo.centreX - s * 0.5f;
        const bool hovered = hover.effect == i;

        // An enabled effect gets a lavender dot with a halo that strengthens on hover; a disabled
        // one gets a faint dot and faint text.
        if (isEffectOn (i))
        {
            g.setColour (atAlpha (kLavender, hovered ? 0.25f : 0.15f));
            g.fillEllipse (n - 1.5f, 633.5f, 8.0f, 8.0f);
            g.setColour (kLavender);
            g.fillEllipse (n, 635.0f, 5.0f, 5.0f);
            g.setColour (hovered ? kTextBright : kText);
        }
        else
        {
            g.setColour (hovered ? atAlpha (kLavender, 0.35f) : juce::Colour (0x33c8beaa));
            g.fillEllipse (n, 635.0f, 5.0f, 5.0f);
            g.setColour (hovered ? kTextDim : kFooterIdle);
        }

        // The text box is s wide and 14 high, from n + 10.
        g.drawText (toggleInfo.name, (int) (n + 10.0f), 630, (int) s, 14, juce::Justification::centredLeft, true);
    }
}

void ZevraAudioProcessorEditor::paintFooter (juce::Graphics& g)
{
    // Read from the parameters at paint time rather than from seenFooter.
    const auto currentOctave = readFooterSwitches().octave;

    for (int k = -2; k <= 2; ++k)
    {
        const bool current = k == currentOctave;
        // The current octave is gold; otherwise a hovered one is brighter than the idle ones.
        g.setColour (current ? kGold : k == hover.octave ? kFooterHover : kFooterIdle);
        g.setFont (current ? getMonoBoldFont (11.0f) : getMonoFont (11.0f));
        // Labels read -2, -1, 0, +1, +2.
        g.drawText ((k > 0 ? "+" : "") + juce::String (k), getOctaveButtonArea (k), juce::Justification::centred, true);
    }

    const bool mono = isMono();
    g.setFont (getMonoFont (9.0f).withExtraKerningFactor (1.0f / 9.0f));
    g.setColour (mono ? kGold : hover.mono ? kFooterHover : kFooterIdle);
    g.drawText ("MONO", juce::Rectangle<float> (356.0f, 725.0f, 36.0f, 16.0f), juce::Justification::centredRight, true);

    g.setColour (atAlpha (juce::Colours::white, hover.mono ? 0.1f : 0.06f));
    g.fillRoundedRectangle (396.0f, 724.0f, 34.0f, 18.0f, 9.0f);
    g.setColour (mono ? kGold : kTeal);
    // The switch's dot sits left and gold for mono, right and teal for poly.
    g.fillEllipse (mono ? 399.0f : 415.0f, 727.0f, 12.0f, 12.0f);

    g.setColour (! mono ? kTeal : hover.mono ? kFooterHover : kFooterIdle);
    drawTextLeft (g, "POLY", { 434.0f, 725.0f, 32.0f, 16.0f });

    g.setFont (getMonoFont (9.0f).withExtraKerningFactor (1.0f / 6.0f));
    // Gold only when mono and legato are both on; hover brightens it only in mono, where a click
    // can change it.
    g.setColour (mono && isSwitchedOn (legatoParameter) ? kGold : mono && hover.legato ? kFooterHover : kFooterIdle);
    g.drawText ("LEGATO", juce::Rectangle<float> (480.0f, 725.0f, 60.0f, 16.0f), juce::Justification::centred, true);

    // Lavender while info mode is on, whatever the hover.
    g.setColour (infoMode ? kLavender : hover.info ? kTextDim : kFooterButtonIdle);
    g.drawEllipse (597.0f, 724.0f, 14.0f, 14.0f, 1.0f);
    g.setFont (getMonoBoldFont (9.0f));
    g.drawText ("i", getInfoButtonArea(), juce::Justification::centred, true);

    g.setColour (hover.menu ? kTextDim : kFooterButtonIdle);
    // Three dots stacked 4.5 units apart mark the menu button.
    for (const auto y : { 725.0f, 729.5f, 734.0f })
        g.fillEllipse (626.5f, y, 3.0f, 3.0f);
}
