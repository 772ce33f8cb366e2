// The knob and the two sliders in their states, bound to a real processor so read-outs show real values
// (several controls share a parameter here, so each is set to its value directly after binding):
// large and small knobs at several values, hovered with the read-out, synced, with the help bubble, with
// a modulation arc and dimmed; the output and oscillator-mix sliders at several positions.

#include "ScreenshotRegistry.h"
#include "engine/ZevraAudioProcessor.h"
#include "ui/controls/KnobAttachment.h"
#include "ui/look/PanelFills.h"
#include "ui/look/ZevraColours.h"
#include "ui/look/ZevraFonts.h"
#include "ui/controls/ZevraOscMixAttachment.h"
#include "ui/controls/ZevraOutputAttachment.h"

#include <memory>
#include <vector>

namespace
{
// A page of controls on the window's panel background, each with a caption under it.
class ControlSheet : public juce::Component
{
public:
    ControlSheet (int width, int height) { setSize (width, height); }

    // Both vectors are emptied while the controls and the processor they refer to still exist.
    ~ControlSheet() override
    {
        // Bindings go before the controls they hold.
        knobAttachments.clear();
        sliderAttachments.clear();
    }

    void paint (juce::Graphics& g) override
    {
        // The dark fill covers the whole sheet and the panel fill is inset 8 on each side;
        // captions are drawn last, over both, in size 8 mono and the faint text colour.
        const auto bounds = getLocalBounds().toFloat();
        fillDarkPanelBackground (g, bounds);
        fillPanelBackground (g, bounds.reduced (8.0f), 16.0f);

        g.setFont (getMonoFont (8.0f));
        g.setColour (kTextFaint);
        for (const auto& caption : captions)
            g.drawText (caption.text, caption.area, juce::Justification::centredTop, true);
    }

    // A large knob is 62 by 74 and a small one 48 by 58, placed with its top-left at `at`. It is
    // bound to parameterID first and only then given realValue, converted through that parameter's
    // own range to 0 to 1. The returned reference stays valid as the vector grows, since each knob
    // lives in its own unique_ptr.
    ZevraKnob& addKnob (const juce::String& label, KnobSize size, const juce::String& parameterID, float realValue,
                        const juce::String& formatCode, juce::Point<int> at, const juce::String& caption)
    {
        auto& knob = *knobs.emplace_back (std::make_unique<ZevraKnob> (label, size));
        knob.formatCode = formatCode;
        knob.setBounds (juce::Rectangle<int> (size == KnobSize::large ? 62 : 48, size == KnobSize::large ? 74 : 58).withPosition (at));
        addAndMakeVisible (knob);
        knobAttachments.push_back (std::make_unique<KnobAttachment> (processor.apvts, parameterID, knob));
        knob.setValue (processor.apvts.getParameter (parameterID)->convertTo0to1 (realValue), false);
        addCaption (knob.getBounds(), caption);
        return knob;
    }

    // The slider and binding types are given explicitly, and the returned reference keeps the
    // slider's own type although the vector holds it as a Component. position is written straight
    // into the slider's value after binding, with no range conversion.
    template <typename Slider, typename Attachment>
    Slider& addSlider (const juce::String& parameterID, float position, juce::Rectangle<int> bounds, const juce::String& caption)
    {
        auto slider = std::make_unique<Slider>();
        auto& s = *slider;
        s.setBounds (bounds);
        addAndMakeVisible (s);
        sliders.push_back (std::move (slider));
        sliderAttachments.push_back (std::make_unique<Attachment> (processor.apvts, parameterID, s));
        s.value = position;
        addCaption (bounds, caption);
        return s;
    }

    // Declared before the controls and bindings, so it is destroyed after them and no binding
    // outlives the parameters it holds; each sheet makes its own, so every render starts from a
    // fresh processor.
    ZevraAudioProcessor processor;

private:
    struct Caption
    {
        juce::Rectangle<float> area;
        juce::String text;
    };

    // The strip is 40 wider than the control and centred on it, 3 below its bottom and 12 tall:
    // for a large knob at (24, 24) that is x 4, y 101, width 102.
    void addCaption (juce::Rectangle<int> under, const juce::String& text)
    {
        captions.push_back ({ juce::Rectangle<float> ((float) under.getX() - 20.0f, (float) under.getBottom() + 3.0f,
                                                      (float) under.getWidth() + 40.0f, 12.0f), text });
    }

    std::vector<std::unique_ptr<ZevraKnob>> knobs;
    // Held as Component so both slider kinds share one vector.
    std::vector<std::unique_ptr<juce::Component>> sliders;
    std::vector<std::unique_ptr<KnobAttachment>> knobAttachments;
    std::vector<std::unique_ptr<SliderAttachment>> sliderAttachments;
    std::vector<Caption> captions;
};

// A 660 by 330 sheet in three bands: eight large knobs across their travel at y 24, eight large
// knobs in states at y 130, and eleven small knobs at y 240.
const ScreenshotRegistration knobStripState ("knob-strip", [] (const ScreenshotContext& context)
{
    ControlSheet sheet (660, 330);

    // Large knobs across their travel, in the accents of the page.
    const struct { const char* label; const char* id; float value; const char* code; } large[] {
        { "Ratio", "ratio", 0.0f, "ratio" },   { "Feedback", "feedback", 0.25f, "pct" }, { "Chaos", "chaos", 0.5f, "pct" },
        { "Tone", "tone", 1.0f, "pct" },       { "Tame", "tame", 0.75f, "pct" },         { "Detune", "detune", 0.4f, "detune" },
        { "Attack", "attack", 0.01f, "atk" },  { "Release", "release", 2.5f, "rel" },
    };

    // Spaced 78 apart from x 24, so the eighth starts at 24 + 78 × 7 = 570 and ends at 632, inside
    // the 660 sheet; each caption is the knob's own value, and accent i goes with knob i.
    for (int i = 0; i < 8; ++i)
    {
        auto& knob = sheet.addKnob (large[i].label, KnobSize::large, large[i].id, large[i].value, large[i].code,
                                    { 24 + 78 * i, 24 }, juce::String (large[i].value));
        knob.accent = kKnobAccents[i];
    }

    // Large knobs in their states.
    auto& hovered = sheet.addKnob ("Ratio", KnobSize::large, "ratio", 0.5f, "ratio", { 24, 130 }, "hovered");
    // The state flags are set directly on the knob, not reached through mouse events.
    hovered.accent = kKnobAccents[0];
    hovered.hovered = true;

    auto& readOut = sheet.addKnob ("Release", KnobSize::large, "release", 0.3f, "rel", { 102, 130 }, "read-out");
    readOut.accent = kKnobAccents[7];
    readOut.showValue = true;

    auto& dragged = sheet.addKnob ("Attack", KnobSize::large, "attack", 1.2f, "atk", { 176, 130 }, "dragging");
    dragged.accent = kKnobAccents[6];
    dragged.dragging = true;
    dragged.showValue = true;

    auto& typing = sheet.addKnob ("Attack", KnobSize::large, "attack", 0.25f, "atk", { 252, 130 }, "text entry");
    typing.accent = kKnobAccents[6];
    typing.showTextEntry();

    auto& help = sheet.addKnob ("Tame", KnobSize::large, "tame", 0.5f, "pct", { 350, 130 }, "help bubble");
    help.accent = kKnobAccents[4];
    help.helpText = "Per-voice LP filter";
    help.showHelp = true;
    help.hovered = true;

    auto& modUp = sheet.addKnob ("Feedback", KnobSize::large, "feedback", 0.3f, "pct", { 440, 130 }, "mod +0.25");
    modUp.accent = kKnobAccents[1];
    modUp.modAmount = 0.25f;

    auto& modDown = sheet.addKnob ("Detune", KnobSize::large, "detune", 0.6f, "detune", { 514, 130 }, "mod -0.4");
    modDown.accent = kKnobAccents[5];
    modDown.modAmount = -0.4f;

    auto& dimmed = sheet.addKnob ("Chaos", KnobSize::large, "chaos", 0.6f, "pct", { 584, 130 }, "dimmed");
    dimmed.accent = kKnobAccents[2];
    // Dimmed through the component's alpha, which scales everything the knob draws.
    dimmed.setAlpha (0.35f);

    // Small knobs: the LFO, envelope and effect rows' codes, one synced.
    auto& rate = sheet.addKnob ("Rate", KnobSize::small, "lfoRate", 0.05f, "hz", { 24, 240 }, "0.05 Hz");
    rate.hovered = true;

    // Bound to lfoRate like the Rate knob beside it, and set to 1.0 after its own binding, so the
    // two read differently.
    auto& sync = sheet.addKnob ("Sync", KnobSize::small, "lfoRate", 1.0f, "sync", { 86, 240 }, "synced");
    sync.steps = 15;
    sync.synced = true;

    // Bound to delayTime, as is the Time knob further along the row, with its own value 0.1.
    auto& syncValue = sheet.addKnob ("Sync", KnobSize::small, "delayTime", 0.1f, "sync", { 148, 240 }, "synced value");
    syncValue.steps = 15;
    syncValue.synced = true;
    syncValue.showValue = true;
    syncValue.accent = kLavender;

    // addKnob returns the knob, so its read-out is switched on in the same statement.
    sheet.addKnob (">Ratio", KnobSize::small, "lfoToRatio", -0.5f, "bipct", { 210, 240 }, "-0.5").showValue = true;
    sheet.addKnob (">FB", KnobSize::small, "lfoToFeedback", 0.35f, "bipct", { 272, 240 }, "+0.35").showValue = true;
    sheet.addKnob ("Atk", KnobSize::small, "modAttack", 5.0f, "atk", { 340, 240 }, "5 s").showValue = true;
    sheet.addKnob ("Sus", KnobSize::small, "modSustain", 0.0f, "pct", { 389, 240 }, "0");

    auto& type = sheet.addKnob ("Type", KnobSize::small, "distType", 2.0f, "dtype", { 440, 240 }, "FUZZ");
    type.steps = 5;
    type.accent = kLavender;
    type.showValue = true;

    auto& chorus = sheet.addKnob ("Rate", KnobSize::small, "chorusRate", 2.4f, "chrate", { 490, 240 }, "2.4 Hz");
    chorus.accent = kLavender;
    chorus.showValue = true;

    auto& time = sheet.addKnob ("Time", KnobSize::small, "delayTime", 0.45f, "dltime", { 540, 240 }, "hovered");
    time.accent = kLavender;
    time.hovered = true;

    // At x 590 the 48-wide knob ends at 638, 22 short of the sheet's right edge at 660.
    auto& helpSmall = sheet.addKnob ("Mix", KnobSize::small, "reverbMix", 0.2f, "pct", { 590, 240 }, "help at edge");
    helpSmall.accent = kLavender;
    helpSmall.helpText = "Reverb dry/wet";
    helpSmall.showHelp = true;
    helpSmall.hovered = true;

    // The sheet is laid out at design size and the scale goes to snapshotAtScale, unlike
    // snapshotEditor, which scales the window's size and draws at 1.
    return snapshotAtScale (sheet, context.scale);
});

// A 660 by 190 sheet: six output sliders in a row at y 24, then six oscillator-mix sliders in two
// rows of three at y 90 and 135.
const ScreenshotRegistration slidersState ("sliders", [] (const ScreenshotContext& context)
{
    ControlSheet sheet (660, 190);

    const struct { float decibels; const char* caption; bool hovered, showValue; } outputs[] {
        { -24.0f, "-24 dB", false, false }, { 0.0f, "0 dB", false, false }, { 6.0f, "+6 dB", false, false },
        { -6.0f, "hovered", true, false },  { 0.0f, "read-out", false, true }, { 3.0f, "read-out", true, true },
    };

    for (int i = 0; i < 6; ++i)
    {
        // Each level in decibels is turned into a slider position by positionForLevel; the sixth
        // slider starts at 30 + 102 × 5 = 540 and ends at 610.
        auto& slider = sheet.addSlider<ZevraOutputSlider, ZevraOutputAttachment> ("master", ZevraOutputSlider::positionForLevel (outputs[i].decibels),
                                                                                   { 30 + 102 * i, 24, 70, 30 }, outputs[i].caption);
        slider.hovered = outputs[i].hovered;
        slider.showValue = outputs[i].showValue;
    }

    // 0.504 lies just off the centre value 0.5, and sits beside the slider at exactly 0.5.
    const struct { float mix; const char* caption; bool hovered; juce::Point<int> at; } mixes[] {
        { 0.5f, "centre", false, { 30, 90 } },  { 0.504f, "0.504", false, { 240, 90 } }, { 0.15f, "0.15", false, { 450, 90 } },
        { 0.8f, "hovered", true, { 30, 135 } }, { 0.0f, "left end", true, { 240, 135 } }, { 1.0f, "right end", true, { 450, 135 } },
    };

    // The chained .hovered sets the flag on the reference addSlider returns; a hovered entry
    // passes an empty caption, so no text is drawn under it.
    for (const auto& m : mixes)
        sheet.addSlider<ZevraOscMixSlider, ZevraOscMixAttachment> ("oscMix", m.mix, { m.at.x, m.at.y, 164, 12 },
                                                                   m.hovered ? juce::String() : juce::String (m.caption))
            .hovered = m.hovered;

    return snapshotAtScale (sheet, context.scale);
});
} // namespace
