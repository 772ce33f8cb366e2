// The output and oscillator-mix sliders bound to the real processor: the level curve, one balanced
// gesture per press or reset, following the host, and what their painting shows.

#include "ControlRig.h"
#include "support/ComponentImages.h"
#include "ui/look/ZevraColours.h"
#include "ui/controls/ZevraOscMixAttachment.h"
#include "ui/controls/ZevraOutputAttachment.h"

#include <thread>

using namespace zevratest;

namespace
{
// The slider is created in its member initialiser, so it exists before the constructor places it
// on the page and binds it.
template <typename Slider, typename Attachment>
struct SliderRig : ControlRig
{
    std::unique_ptr<Slider> slider = std::make_unique<Slider>();
    std::unique_ptr<Attachment> attachment;
    juce::String id;

    SliderRig (const juce::String& parameterID, juce::Rectangle<int> bounds) : id (parameterID)
    {
        slider->setBounds (bounds);
        page.addAndMakeVisible (*slider);
        attachment = std::make_unique<Attachment> (processor.apvts, parameterID, *slider);
        // Cleared after binding, so writes made while the attachment was created are never counted
        // against a test.
        recorder.clear();
    }

    ~SliderRig()
    {
        // Binding first, then slider, the same order the window uses when it closes.
        attachment.reset();
        slider.reset();
    }

    // A point on the slider at a position 0..1 of its width, in page units.
    juce::Point<float> at (float position) const
    {
        // x is left + position * width at the vertical centre; for the output slider at (100, 18,
        // 100, 30), at (0.75) is (175, 33).
        const auto b = slider->getBounds().toFloat();
        return { b.getX() + position * b.getWidth(), b.getCentreY() };
    }

    float real() { return realValue (id); }
};

// The header's output slider and the mix slider at their places on the page.
struct OutputRig : SliderRig<ZevraOutputSlider, ZevraOutputAttachment>
{
    // Output slider at x 100..200, y 18..48, bound to "master".
    OutputRig() : SliderRig ("master", { 100, 18, 100, 30 }) {}
};

struct MixRig : SliderRig<ZevraOscMixSlider, ZevraOscMixAttachment>
{
    // Mix slider at x 40..204, y 97..109, bound to "oscMix".
    MixRig() : SliderRig ("oscMix", { 40, 97, 164, 12 }) {}
};
} // namespace

TEST (OutputSlider, LevelCurvePutsZeroDecibelsAtThreeQuarters)
{
    const struct { float position, decibels; } points[] {
        { 0.0f, -24.0f }, { 0.75f, 0.0f }, { 1.0f, 6.0f }, { 0.5f, -6.477f }, { 0.25f, -13.765f },
    };

    for (const auto& p : points)
    {
        EXPECT_NEAR (ZevraOutputSlider::levelForPosition (p.position), p.decibels, 0.01f) << p.position;
        EXPECT_NEAR (ZevraOutputSlider::positionForLevel (p.decibels), p.position, 0.001f) << p.decibels;
    }

    // levelText shows one decimal with a sign above zero; anything that rounds to zero, such as
    // ±0.03 dB or position 0.7499, shows "0.0 dB" with no sign, while +0.2 dB shows "+0.2 dB".
    const struct { float position; const char* text; } texts[] {
        { 0.0f, "-24.0 dB" }, { 1.0f, "+6.0 dB" }, { 0.75f, "0.0 dB" }, { 0.7499f, "0.0 dB" }, { 0.5f, "-6.5 dB" },
        { ZevraOutputSlider::positionForLevel (0.03f), "0.0 dB" }, { ZevraOutputSlider::positionForLevel (-0.03f), "0.0 dB" },
        { ZevraOutputSlider::positionForLevel (0.2f), "+0.2 dB" },
    };
    for (const auto& t : texts)
        EXPECT_EQ (ZevraOutputSlider::levelText (t.position), t.text) << t.position;

    // Out-of-range input clamps to the ends of the curve in both directions.
    EXPECT_EQ (ZevraOutputSlider::levelForPosition (-1.0f), -24.0f);
    EXPECT_EQ (ZevraOutputSlider::levelForPosition (2.0f), 6.0f);
    EXPECT_EQ (ZevraOutputSlider::positionForLevel (-60.0f), 0.0f);
    EXPECT_EQ (ZevraOutputSlider::positionForLevel (12.0f), 1.0f);

    // Bound: the stored level sets the position, and the ends of the slider write the ends of the range.
    for (const auto& p : { points[0], points[1], points[2] })
    {
        OutputRig rig;
        rig.setFromHost ("master", p.decibels);
        EXPECT_NEAR (rig.slider->value, p.position, 1.0e-4f) << p.decibels;
    }

    OutputRig rig;
    // A fresh instance stores 0 dB, which the curve puts at position 0.75.
    EXPECT_NEAR (rig.slider->value, 0.75f, 1.0e-4f); // a fresh instance: 0 dB

    for (const auto& end : { std::pair { 0.0f, -24.0f }, std::pair { 1.0f, 6.0f }, std::pair { 0.75f, 0.0f } })
    {
        rig.mouse.press (rig.at (0.5f));
        rig.mouse.drag (rig.at (end.first));
        rig.mouse.release (rig.at (end.first));
        EXPECT_NEAR (rig.real(), end.second, 0.051f) << end.first;
    }
    // Across all three drags, the recorder found no gesture out of order or left open.
    EXPECT_EQ (rig.recorder.problems(), "");
}

TEST (Sliders, EachPressAndResetIsOneBalancedGesture)
{
    {
        OutputRig rig;
        rig.mouse.press (rig.at (0.2f));
        rig.mouse.drag (rig.at (0.4f));
        rig.mouse.drag (rig.at (0.6f));
        rig.mouse.release (rig.at (0.6f));

        EXPECT_EQ (rig.recorder.problems(), "");
        EXPECT_EQ (rig.recorder.gestures(), 1);
        // Three writes: the press jumps the value to 0.2 after the begin, then one for each drag.
        EXPECT_EQ (rig.recorder.writes ("master"), 3); // the press's own jump included, after the begin
        EXPECT_EQ (rig.recorder.events().front().kind, GestureRecorder::Kind::begin);
        EXPECT_NEAR (rig.real(), ZevraOutputSlider::levelForPosition (0.6f), 0.051f);
    }

    {
        MixRig rig;
        rig.mouse.press (rig.at (0.8f));
        rig.mouse.drag (rig.at (0.1f));
        rig.mouse.release (rig.at (0.1f));
        EXPECT_EQ (rig.recorder.problems(), "");
        EXPECT_EQ (rig.recorder.gestures(), 1);
        EXPECT_EQ (rig.recorder.events().front().kind, GestureRecorder::Kind::begin);
        EXPECT_NEAR (rig.real(), 0.1f, 0.0061f);
    }

    {
        // The double-click arrives after the second release: its reset is a gesture of its own.
        MixRig rig;
        // Two press/release pairs, each its own gesture, and then the reset to the centre 0.5 as a
        // third.
        rig.mouse.doubleClick (rig.at (0.8f));
        EXPECT_EQ (rig.recorder.problems(), "");
        EXPECT_EQ (rig.recorder.gestures ("oscMix"), 3);
        EXPECT_EQ (rig.slider->value, 0.5f);
        EXPECT_NEAR (rig.real(), 0.5f, 1.0e-6f);

        // Already centred: the reset writes nothing.
        rig.recorder.clear();
        rig.mouse.forgetClicks();
        // At the centre already, so the reset writes nothing; the two clicks themselves caused no
        // write either.
        rig.mouse.doubleClick (rig.at (0.5f));
        EXPECT_EQ (rig.recorder.writes(), 0);
        EXPECT_EQ (rig.recorder.problems(), "");
    }
}

// Both sliders are held mid-drag, each on its own processor and recorder. Destroying either the
// sliders or the bindings must close each open gesture with exactly one end, whichever goes first.
TEST (Sliders, DestroyedMidDragEndTheirGesture)
{
    for (const bool controlFirst : { true, false })
    {
        OutputRig output;
        MixRig mix;

        output.mouse.press (output.at (0.3f));
        output.mouse.drag (output.at (0.4f));
        mix.mouse.press (mix.at (0.3f));
        mix.mouse.drag (mix.at (0.2f));

        if (controlFirst)
        {
            output.slider.reset();
            mix.slider.reset();
        }
        else
        {
            // As the window goes: bindings before controls.
            output.attachment.reset();
            mix.attachment.reset();
        }

        EXPECT_EQ (output.recorder.problems(), "") << controlFirst;
        EXPECT_EQ (mix.recorder.problems(), "") << controlFirst;
        EXPECT_EQ (output.recorder.count (GestureRecorder::Kind::end, "master"), 1);
        EXPECT_EQ (mix.recorder.count (GestureRecorder::Kind::end, "oscMix"), 1);

        if (controlFirst)
        {
            // A binding that outlived its slider touches nothing when polled or told of a change.
            output.attachment->timerCallback();
            // After the slider is gone, a poll and host writes on both parameters must not reach
            // the deleted sliders.
            output.setFromHost ("master", -6.0f);
            mix.setFromHost ("oscMix", 0.9f);
        }
    }
}

TEST (Sliders, FollowTheHostButNotWhileHeldByThePoll)
{
    MixRig rig;

    // Automation from another thread arrives through the binding.
    std::thread automation ([&] { rig.parameter ("oscMix").setValueNotifyingHost (0.2f); });
    // Joined before pumping, so the change is already made when the queued update is delivered to
    // the slider on the message thread.
    automation.join();
    pumpMessages();
    EXPECT_NEAR (rig.slider->value, 0.2f, 1.0e-6f);
    // One write, the host's own; the slider following it did not write the value back.
    EXPECT_EQ (rig.recorder.writes(), 1); // the host's own, no echo

    // While held, automation reported on the message thread still moves it at once; the poll does not.
    rig.mouse.press (rig.at (0.7f));
    rig.setFromHost ("oscMix", 0.35f);
    EXPECT_NEAR (rig.slider->value, 0.35f, 1.0e-6f);
    // Stands for a drag position. While the slider is held the poll must keep it; after the
    // release the poll restores the stored 0.35.
    rig.slider->value = 0.9f;
    rig.attachment->timerCallback();
    EXPECT_EQ (rig.slider->value, 0.9f);
    rig.mouse.release (rig.at (0.7f));
    rig.attachment->timerCallback();
    EXPECT_NEAR (rig.slider->value, 0.35f, 1.0e-6f);

    OutputRig output;
    output.setFromHost ("master", -12.0f);
    EXPECT_NEAR (output.slider->value, ZevraOutputSlider::positionForLevel (-12.0f), 1.0e-4f);
    // The output binding polls the parameter on a timer running every 100 ms.
    EXPECT_TRUE (output.attachment->isTimerRunning());
    EXPECT_EQ (output.attachment->getTimerInterval(), 100);
}

// Hovering alone shows no read-out. The press shows it, the release starts an 800 ms timer, and
// that timer's callback hides the read-out and stops the timer.
TEST (OutputSlider, ReadOutShowsFromThePressUntilShortlyAfterTheRelease)
{
    OutputRig rig;
    rig.mouse.move (rig.at (0.5f));
    EXPECT_TRUE (rig.slider->hovered);
    EXPECT_FALSE (rig.slider->showValue);

    rig.mouse.press (rig.at (0.5f));
    EXPECT_TRUE (rig.slider->showValue);
    rig.mouse.release (rig.at (0.5f));
    EXPECT_TRUE (rig.slider->showValue);
    EXPECT_EQ (rig.slider->getTimerInterval(), 800);
    rig.slider->timerCallback();
    EXPECT_FALSE (rig.slider->showValue);
    EXPECT_FALSE (rig.slider->isTimerRunning());
}

namespace
{
// A black fill, so every measured pixel is the slider drawn over a known colour.
struct Backdrop : juce::Component
{
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }
};

// Renders a temporary page with the backdrop below the slider. The slider is removed again before
// the page is destroyed, so the caller's slider outlives it with no parent.
template <typename Slider>
juce::Image renderSlider (Slider& slider, juce::Rectangle<int> pageBounds)
{
    juce::Component page;
    Backdrop backdrop;
    page.setBounds (pageBounds);
    backdrop.setBounds (page.getLocalBounds());
    page.addAndMakeVisible (backdrop);
    page.addAndMakeVisible (slider);
    auto image = renderComponent (page);
    page.removeChildComponent (&slider);
    return image;
}
} // namespace

TEST (OscMixSlider, PaintsTheSpanFromTheCentreOnlyBeyondItsThreshold)
{
    ZevraOscMixSlider slider;
    slider.setBounds (10, 10, 164, 12);
    // Midway between the centre and the thumb: for value 0.3 the centre is at x 92, the thumb at
    // 59.2, so the sample is at 75.6. y is the slider's vertical centre, 16.
    const auto spanPoint = [] (float value) { return 10.0f + 164.0f * (0.5f + value) / 2.0f; }; // between centre and thumb
    const auto y = 10.0f + 6.0f;

    slider.value = 0.3f;
    auto image = renderSlider (slider, { 0, 0, 200, 60 });
    const auto span = pixelAt (image, spanPoint (0.3f), y);
    // The track is white at 6% over black; the span is gold at alpha 0x80 laid over that track.
    const auto track = juce::Colours::black.overlaidWith (juce::Colours::white.withAlpha (0.06f));
    EXPECT_TRUE (isNear (span, track.overlaidWith (kGold.withAlpha ((juce::uint8) 0x80)), 6)) << span.toString();

    // Neither 0.5 nor 0.504 is far enough from the centre to draw a span. The sample 12 px left of
    // the centre, x 80, must show the plain track.
    for (const auto centred : { 0.5f, 0.504f })
    {
        slider.value = centred;
        image = renderSlider (slider, { 0, 0, 200, 60 });
        // Left of the thumb's circle, the plain track.
        const auto plain = pixelAt (image, 10.0f + 164.0f * 0.5f - 12.0f, y);
        EXPECT_TRUE (isNear (plain, track, 3)) << centred << " " << plain.toString();
    }

    // The read-out bubble hangs below the slider only while hovered.
    slider.value = 0.5f;
    image = renderSlider (slider, { 0, 0, 200, 60 });
    // The region at y 30..46 lies below the slider, which ends at y 22: all black unless the
    // slider is hovered, and more than 100 differing pixels when it is.
    EXPECT_EQ (countPixelsUnlike (image, { 40, 30, 120, 16 }, juce::Colours::black), 0);
    slider.hovered = true;
    image = renderSlider (slider, { 0, 0, 200, 60 });
    EXPECT_GT (countPixelsUnlike (image, { 40, 30, 120, 16 }, juce::Colours::black), 100);
}

TEST (OutputSlider, PaintsItsFillUpToItsPosition)
{
    ZevraOutputSlider slider;
    slider.setBounds (0, 0, 100, 30);
    slider.value = 0.75f;
    const auto image = renderSlider (slider, { 0, 0, 100, 30 });

    // At position 0.75 the fill ends near x 75, so x 70 is inside the fill and x 85 is past it.
    const auto filled = pixelAt (image, 70.0f, 18.0f);
    const auto empty = pixelAt (image, 85.0f, 18.0f);
    EXPECT_GT (filled.getGreen(), 150) << filled.toString();
    EXPECT_LT (empty.getBrightness(), 0.1f) << empty.toString();
}
