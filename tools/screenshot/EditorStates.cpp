// The window in the states its page and popups show: a busy preset playing, the modulation popup with and
// without its envelope row, info mode, each octave, mono and legato, synced knobs, bypassed effects, the
// save overlay and the browser over the page, and hovered header and footer items.

#include "EditorSnapshot.h"
#include "ScreenshotRegistry.h"
#include "tests/support/PresetPlayer.h"
#include "ui/editor/ZevraAudioProcessorEditor.h"

namespace
{
void setRaw (ZevraAudioProcessor& processor, const char* id, float value)
{
    auto* parameter = processor.apvts.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

// The window after some parameters were set, and with a set-up of its own.
ScreenshotRenderer editorWith (std::vector<std::pair<const char*, float>> values,
                               std::function<void (ZevraAudioProcessorEditor&)> setUp = {})
{
    return [values = std::move (values), setUp = std::move (setUp)] (const ScreenshotContext& context)
    {
        ZevraAudioProcessor processor;
        for (const auto& [id, value] : values)
            setRaw (processor, id, value);

        return snapshotEditor (processor, context.scale, [&] (juce::AudioProcessorEditor& editor)
        {
            if (setUp)
                setUp (zevraEditor (editor));
        });
    };
}

// What the window's timers do while it shows, which a window drawn headless never runs by itself.
void runTimers (ZevraAudioProcessorEditor& editor, int ticks = ZevraAudioProcessorEditor::kTicksPerRefresh)
{
    for (int i = 0; i < ticks; ++i)
        editor.tick();

    editor.getEnvelopeDisplay().refresh();
}

// The window over a busy built-in preset holding a chord, after a second of playing with the window open.
ScreenshotRenderer busyEditor (bool everyRingMoving)
{
    return [everyRingMoving] (const ScreenshotContext& context)
    {
        ZevraAudioProcessor processor;
        zevratest::PresetPlayer player (processor);
        player.load ("Textures - Turbulence");

        if (everyRingMoving)
            for (const auto& route : kModRouteTable)
                setRaw (processor, route.lfoDepthParamID, 0.5f);

        player.hold ({ 48, 55, 60, 63, 67 });
        player.advance (0.5);

        return snapshotEditor (processor, context.scale, [&] (juce::AudioProcessorEditor& window)
        {
            auto& editor = zevraEditor (window);

            for (int frame = 0; frame < 30; ++frame)
            {
                player.advance (ZevraAudioProcessorEditor::kTickMilliseconds / 1000.0);
                editor.getCentreVisualizer().tick();
                runTimers (editor, 1);
            }

            runTimers (editor);
        });
    };
}

const ScreenshotRegistration busyPreset ("editor-busy-preset", busyEditor (false));
const ScreenshotRegistration busyPresetEveryRing ("editor-busy-every-ring", busyEditor (true));

// A mouse event on the page's own background at a point in design units.
juce::MouseEvent pageEvent (ZevraAudioProcessorEditor& editor, juce::Point<int> designPoint)
{
    auto& content = editor.getContent();
    const auto position = designPoint.toFloat();
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, {},
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &content, &content, now, position, now, 1, false);
}

const ScreenshotRegistration popupWithEnvelope ("editor-modpopup-envelope", editorWith (
    { { "lfoToRatio", 0.35f }, { "ratio_lfoMult", 3.0f }, { "modToRatio", -0.5f } },
    [] (ZevraAudioProcessorEditor& editor)
    {
        // Above the Ratio knob, as its right-click opens it.
        editor.getModPopup().showFor ("Ratio", "lfoToRatio", "ratio_lfoMult", "modToRatio", { 179, 116 });
    }));

const ScreenshotRegistration popupWithoutEnvelope ("editor-modpopup-no-envelope", editorWith (
    { { "distAmount_lfoDepth", -1.0f }, { "distAmount_lfoMult", 0.0f } },
    [] (ZevraAudioProcessorEditor& editor)
    {
        // Above the distortion amount knob.
        editor.getModPopup().showFor ("Dist Amt", "distAmount_lfoDepth", "distAmount_lfoMult", {}, { 100, 679 });
    }));

const ScreenshotRegistration infoMode ("editor-info", editorWith ({}, [] (ZevraAudioProcessorEditor& editor)
{
    editor.handleHeaderClick (pageEvent (editor, ZevraAudioProcessorEditor::getInfoButtonArea().getCentre()));
}));

const ScreenshotRegistration octaveMinus2 ("editor-octave-minus2", editorWith ({ { "octaveTranspose", -2.0f } }));
const ScreenshotRegistration octaveMinus1 ("editor-octave-minus1", editorWith ({ { "octaveTranspose", -1.0f } }));
const ScreenshotRegistration octavePlus1 ("editor-octave-plus1", editorWith ({ { "octaveTranspose", 1.0f } }));
const ScreenshotRegistration octavePlus2 ("editor-octave-plus2", editorWith ({ { "octaveTranspose", 2.0f } }));

const ScreenshotRegistration mono ("editor-mono", editorWith ({ { "monoMode", 1.0f } }));
const ScreenshotRegistration legato ("editor-mono-legato", editorWith ({ { "monoMode", 1.0f }, { "legato", 1.0f } }));

// Every effect off but the reverb, with the pointer over the distortion toggle.
const ScreenshotRegistration hoveredToggle ("editor-hover-effect", editorWith (
    { { "distBypass", 1.0f }, { "chorusBypass", 1.0f }, { "delayBypass", 1.0f } },
    [] (ZevraAudioProcessorEditor& editor)
    {
        editor.updateHeaderHover (pageEvent (editor, ZevraAudioProcessorEditor::getEffectToggleArea (0).getCentre()));
    }));

const ScreenshotRegistration hoveredSave ("editor-hover-save", editorWith ({}, [] (ZevraAudioProcessorEditor& editor)
{
    editor.updateHeaderHover (pageEvent (editor, ZevraAudioProcessorEditor::getSaveButtonArea().getCentre()));
}));
// Both sync switches on: the LFO rate and the delay time read "Sync", underlined in their accent.
const ScreenshotRegistration synced ("editor-synced", editorWith (
    { { "lfoSync", 1.0f }, { "delaySync", 1.0f }, { "delayBypass", 0.0f } },
    [] (ZevraAudioProcessorEditor& editor) { runTimers (editor); }));

// Every effect bypassed: their twelve knobs dimmed.
const ScreenshotRegistration allBypassed ("editor-effects-bypassed", editorWith (
    { { "distBypass", 1.0f }, { "chorusBypass", 1.0f }, { "delayBypass", 1.0f }, { "reverbBypass", 1.0f } }));

// Info mode with the pointer on a knob: the distortion type's help is the widest; an LFO knob's reaches over
// the next knob in its row.
ScreenshotRenderer infoHelpOn (const char* parameterID)
{
    return editorWith ({}, [parameterID] (ZevraAudioProcessorEditor& editor)
    {
        editor.handleHeaderClick (pageEvent (editor, ZevraAudioProcessorEditor::getInfoButtonArea().getCentre()));
        auto& knob = editor.getKnob (parameterID);
        knob.mouseEnter (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { 24.0f, 20.0f }, {}, 0.0f, 0.0f, 0.0f,
                                           0.0f, 0.0f, &knob, &knob, {}, { 24.0f, 20.0f }, {}, 1, false));
    });
}

const ScreenshotRegistration infoHelp ("editor-info-help", infoHelpOn ("distType"));
const ScreenshotRegistration infoHelpInARow ("editor-info-help-in-a-row", infoHelpOn ("lfoToFeedback"));

// SAVE clicked with a built-in preset loaded: the overlay offers its name over the whole page.
const ScreenshotRegistration saveOverlay ("editor-save-overlay", [] (const ScreenshotContext& context)
{
    ZevraAudioProcessor processor;
    processor.presetManager->loadPreset (7);

    return snapshotEditor (processor, context.scale, [] (juce::AudioProcessorEditor& window)
    {
        // The name field has the keyboard focus, as a user sees it: the caret and the focused outline.
        putOnScreen (window);
        auto& editor = zevraEditor (window);
        editor.handleHeaderClick (pageEvent (editor, ZevraAudioProcessorEditor::getSaveButtonArea().getCentre()));
    });
});

// The preset name clicked: the browser over the page.
const ScreenshotRegistration browser ("editor-browser", editorWith ({}, [] (ZevraAudioProcessorEditor& editor)
{
    editor.openPresetBrowser();
}));
} // namespace
