// The waveform selectors, the LFO and envelope displays, the centre visualizer and the save overlay, each at
// its place on a piece of the page, in their states.

#include "ScreenshotRegistry.h"
#include "tests/support/PresetPlayer.h"
#include "ui/look/PanelFills.h"
#include "ui/displays/RadialVisualizer.h"
#include "ui/popups/SavePresetOverlay.h"
#include "ui/displays/ShapePickerPopup.h"
#include "ui/displays/WaveformPopup.h"
#include "ui/displays/ZevraEnvelopeDisplay.h"
#include "ui/displays/ZevraLFODisplay.h"
#include "ui/look/ZevraLookAndFeel.h"
#include "ui/displays/ZevraWaveformSelector.h"

#include <memory>
#include <vector>

namespace
{
constexpr int kPageWidth = 660, kPageHeight = 750;

// A stretch of the page's background, with the window's look and feel, holding children at page positions.
class PageBackdrop : public juce::Component
{
public:
    // A backdrop of the given height shows the page from pageTop down; with the defaults it shows
    // the whole 660 × 750 page.
    explicit PageBackdrop (int height = kPageHeight, int top = 0) : pageTop (top)
    {
        setLookAndFeel (&lookAndFeel);
        setSize (kPageWidth, height);
    }

    ~PageBackdrop() override { setLookAndFeel (nullptr); }

    void paint (juce::Graphics& g) override
    {
        // The full page rectangle is drawn shifted up by pageTop, so the gradient of a slice lines
        // up with the same rows of the whole page.
        const juce::Rectangle<float> page (0.0f, (float) -pageTop, (float) kPageWidth, (float) kPageHeight);
        fillDarkPanelBackground (g, page);
        fillPanelBackground (g, page, 16.0f);
    }

    // Places a child at its page position.
    void place (juce::Component& child, juce::Rectangle<int> pageBounds)
    {
        addAndMakeVisible (child);
        // Page coordinates become local ones; with pageTop 60, a child at page y 79 sits at local
        // y 19.
        child.setBounds (pageBounds.translated (0, -pageTop));
    }

private:
    ZevraLookAndFeel lookAndFeel;
    int pageTop;
};

// A mouse event at a point of a component, for showing hover states.
juce::MouseEvent mouseAt (juce::Component& component, juce::Point<float> position)
{
    // The component serves as both event and origin component, with one click and no modifiers, at
    // the given position in its own coordinates.
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                             &component, &component, {}, position, {}, 1, false);
}

// Sets a parameter in its own units.
void setParameter (ZevraAudioProcessor& processor, const char* id, float value)
{
    // The id must name a parameter of apvts. The value is given in the parameter's own units and
    // converted to 0..1 before it is set.
    auto* parameter = processor.apvts.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

const ScreenshotRegistration selectorsOpen ("displays-waveform-lists", [] (const ScreenshotContext& context)
{
    ZevraAudioProcessor processor;
    setParameter (processor, "osc1Waveform", 2.0f);
    setParameter (processor, "osc2Waveform", 3.0f);

    PageBackdrop backdrop (280);
    ZevraWaveformSelector osc1 (processor.apvts, "osc1Waveform", "OSC 1");
    ZevraWaveformSelector osc2 (processor.apvts, "osc2Waveform", "OSC 2");
    // Both selectors share the row at page y 79, side by side, each bound to its own waveform
    // parameter (set to 2 and 3 above).
    backdrop.place (osc1, { 248, 79, 78, 14 });
    backdrop.place (osc2, { 334, 79, 78, 14 });
    osc1.openPopup();
    osc2.openPopup();
    // Both popups are open at once, and the second marks entry 1 as hovered.
    osc2.getPopup()->hovered = 1;

    return snapshotAtScale (backdrop, context.scale);
});

const ScreenshotRegistration selectorsClosed ("displays-waveform-selectors", [] (const ScreenshotContext& context)
{
    // Every waveform on one of four selectors, the second one hovered.
    std::vector<std::unique_ptr<ZevraAudioProcessor>> processors;
    // Declared after processors, so the selectors are destroyed before the processors whose state
    // they are bound to.
    std::vector<std::unique_ptr<ZevraWaveformSelector>> selectors;
    PageBackdrop backdrop (60, 60);

    for (int w = 0; w < 4; ++w)
    {
        // One processor per selector, because each selector is bound to the same osc1Waveform ID
        // and each must show a different waveform, 0 to 3.
        processors.push_back (std::make_unique<ZevraAudioProcessor>());
        setParameter (*processors.back(), "osc1Waveform", (float) w);
        selectors.push_back (std::make_unique<ZevraWaveformSelector> (processors.back()->apvts, "osc1Waveform",
                                                                      "OSC " + juce::String (w + 1)));
        // x = 80 + 130 × w gives 80, 210, 340 and 470, each 78 wide, on the row at page y 79
        // (local y 19 in a backdrop starting at 60).
        backdrop.place (*selectors.back(), { 80 + 130 * w, 79, 78, 14 });
    }

    // Hover comes from a synthetic mouseEnter at the selector's origin, not from a real pointer.
    selectors[1]->mouseEnter (mouseAt (*selectors[1], {}));
    return snapshotAtScale (backdrop, context.scale);
});

const ScreenshotRegistration lfoShapes ("displays-lfo-shapes", [] (const ScreenshotContext& context)
{
    // The five shapes, one panel each, at the panel's page column.
    std::vector<std::unique_ptr<ZevraAudioProcessor>> processors;
    std::vector<std::unique_ptr<ZevraLFODisplay>> displays;
    PageBackdrop backdrop (5 * 90 + 20);

    // As with the selectors, each display needs its own processor so that each can read a
    // different lfoShape.
    for (int shape = 0; shape < ZevraLFODisplay::kNumShapes; ++shape)
    {
        processors.push_back (std::make_unique<ZevraAudioProcessor>());
        setParameter (*processors.back(), "lfoShape", (float) shape);
        displays.push_back (std::make_unique<ZevraLFODisplay> (processors.back()->apvts));
        // Panels are stacked 90 units apart from y 10, each 296 × 77 at page x 24.
        backdrop.place (*displays.back(), { 24, 10 + 90 * shape, 296, 77 });
    }

    return snapshotAtScale (backdrop, context.scale);
});

const ScreenshotRegistration lfoPicker ("displays-lfo-picker", [] (const ScreenshotContext& context)
{
    ZevraAudioProcessor processor;
    setParameter (processor, "lfoShape", 2.0f);

    // The backdrop covers the page from y 420 to the bottom, 330 high, so the display at page y
    // 448 sits at local y 28 with room below for the picker.
    PageBackdrop backdrop (kPageHeight - 420, 420);
    ZevraLFODisplay display (processor.apvts);
    backdrop.place (display, { 24, 448, 296, 77 });
    display.openShapePicker();
    // The picker is opened first so getShapePicker has a popup to mark, with entry 4 hovered.
    display.getShapePicker()->hovered = 4;
    return snapshotAtScale (backdrop, context.scale);
});

const ScreenshotRegistration envelopes ("displays-envelope", [] (const ScreenshotContext& context)
{
    // The display as it opens (all 0.5), then all values at 0, all at 1, and a mixed envelope.
    const float values[][4] { { 0.5f, 0.5f, 0.5f, 0.5f }, { 0.0f, 0.0f, 0.0f, 0.0f }, { 1.0f, 1.0f, 1.0f, 1.0f },
                              { 0.1f, 0.6f, 0.35f, 0.8f } };
    // One processor is enough here, because each display's values are set directly on its fields
    // rather than through parameters.
    ZevraAudioProcessor processor;
    std::vector<std::unique_ptr<ZevraEnvelopeDisplay>> displays;
    PageBackdrop backdrop (4 * 90 + 20);

    for (int i = 0; i < 4; ++i)
    {
        displays.push_back (std::make_unique<ZevraEnvelopeDisplay> (processor.apvts));
        auto& display = *displays.back();
        display.attackValue = values[i][0];
        display.decayValue = values[i][1];
        display.sustainValue = values[i][2];
        display.releaseValue = values[i][3];
        // Four displays are stacked 90 units apart in the right-hand column at page x 340.
        backdrop.place (display, { 340, 10 + 90 * i, 296, 77 });
    }

    return snapshotAtScale (backdrop, context.scale);
});

juce::Image visualizerOnPage (ZevraAudioProcessor& processor, float scale, const std::function<void()>& betweenTicks)
{
    PageBackdrop backdrop (440);
    RadialVisualizer visualizer (processor);
    backdrop.place (visualizer, { 24, 77, 612, 350 });

    // Each of the 30 ticks is preceded by betweenTicks, so the visualizer reads state advanced
    // since its previous tick.
    for (int t = 0; t < 30; ++t)
    {
        betweenTicks();
        visualizer.tick();
    }

    return snapshotAtScale (backdrop, scale);
}

const ScreenshotRegistration visualizerAtRest ("displays-visualizer-rest", [] (const ScreenshotContext& context)
{
    ZevraAudioProcessor processor;
    return visualizerOnPage (processor, context.scale, [] {});
});

const ScreenshotRegistration visualizerBusy ("displays-visualizer-busy", [] (const ScreenshotContext& context)
{
    ZevraAudioProcessor processor;
    // A preset is loaded, a five-note chord is held, and one second is played before the
    // visualizer starts ticking.
    zevratest::PresetPlayer player (processor);
    player.load ("Textures - Turbulence");
    player.hold ({ 48, 55, 60, 63, 67 });
    player.advance (1.0);
    // Each tick advances the player by one tick period, so the 30 ticks cover 30 ×
    // kTickMilliseconds of audio.
    return visualizerOnPage (processor, context.scale, [&] { player.advance (RadialVisualizer::kTickMilliseconds / 1000.0); });
});

juce::Image overlayOnPage (float scale, const std::function<void (SavePresetOverlay&)>& setUp)
{
    PageBackdrop backdrop;
    SavePresetOverlay overlay;
    // The overlay covers the whole page, over the full-height backdrop's background.
    backdrop.place (overlay, { 0, 0, kPageWidth, kPageHeight });
    setUp (overlay);
    return snapshotAtScale (backdrop, scale);
}

const ScreenshotRegistration overlayEmpty ("displays-save-overlay-empty", [] (const ScreenshotContext& context)
{
    // Shown with an empty name, so the field starts blank.
    return overlayOnPage (context.scale, [] (SavePresetOverlay& overlay) { overlay.show ({}); });
});

const ScreenshotRegistration overlayLongName ("displays-save-overlay-long-name", [] (const ScreenshotContext& context)
{
    return overlayOnPage (context.scale, [] (SavePresetOverlay& overlay)
    {
        overlay.show ("Evening Drone Through Broken Radio Static With Tape Hiss");
        // With a long name, a synthetic mouse move onto the save button's centre puts it in its
        // hover state.
        overlay.mouseMove (mouseAt (overlay, overlay.getSaveButtonArea().getCentre()));
    });
});

const ScreenshotRegistration overlayFailed ("displays-save-overlay-failed", [] (const ScreenshotContext& context)
{
    return overlayOnPage (context.scale, [] (SavePresetOverlay& overlay)
    {
        // onSave is replaced with a handler that reports failure before saveAction runs, so the
        // shot shows the overlay after a failed save.
        overlay.onSave = [] (const juce::String&) { return false; };
        overlay.show ("Glass Choir");
        overlay.saveAction();
    });
});
} // namespace
