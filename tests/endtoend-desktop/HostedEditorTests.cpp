// The built Zevra.vst3 with its window open in a real host window on an X display, as JUCE's VST3 hosting
// shows a plug-in's view: it opens at the size the plug-in's state asks for, takes a host resize that keeps
// its shape, draws while audio is processed on another thread, and closes cleanly mid-playback.

#include "PluginHost.h"
#include "support/ScreenCapture.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

using namespace zevratest;

namespace
{
constexpr double kSampleRate = 48000.0;
constexpr int kBlockSize = 256;

std::unique_ptr<juce::AudioPluginInstance> loadZevra()
{
    auto loaded = zevrahost::loadPlugin (juce::File (ZEVRA_VST3_PATH), kSampleRate, kBlockSize);
    EXPECT_NE (loaded.instance, nullptr) << loaded.error;
    return std::move (loaded.instance);
}

// A host's top-level window owning the plug-in's view, which it follows in size as a host's window does. It
// deletes the view before it leaves the desktop, as hosts do: the view's embedded windows go with it.
class HostWindow : public juce::Component
{
public:
    explicit HostWindow (juce::AudioPluginInstance& plugin) : editor (plugin.createEditorIfNeeded())
    {
        setOpaque (true);

        if (editor != nullptr)
        {
            addAndMakeVisible (*editor);
            setBounds (40, 30, editor->getWidth(), editor->getHeight());
        }

        addToDesktop (0);
        setVisible (true);
    }

    ~HostWindow() override
    {
        editor.reset();
        removeFromDesktop();
    }

    juce::AudioProcessorEditor* getEditor() const { return editor.get(); }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::white); }

    void childBoundsChanged (juce::Component* child) override
    {
        if (child == editor.get())
            setSize (editor->getWidth(), editor->getHeight());
    }

private:
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};

// Keeps the plug-in playing a held chord from its own thread, block after block, as a host's audio
// thread does.
class AudioThread
{
public:
    explicit AudioThread (juce::AudioPluginInstance& pluginToPlay) : plugin (pluginToPlay)
    {
        plugin.prepareToPlay (kSampleRate, kBlockSize);
        thread = std::thread ([this] { run(); });
    }

    ~AudioThread()
    {
        playing = false;
        thread.join();
        plugin.releaseResources();
    }

    int blocksPlayed() const { return blocks.load(); }
    float peak() const { return loudest.load(); }

    // Waits on the message thread, pumping its messages, until the audio thread has played more blocks.
    void waitForBlocks (int count) const
    {
        const auto target = blocks.load() + count;
        EXPECT_TRUE (pumpUntil ([&] { return blocks.load() >= target; })) << "the audio thread stopped playing";
    }

private:
    void run()
    {
        juce::AudioBuffer<float> buffer (2, kBlockSize);
        juce::MidiBuffer midi;
        for (const int note : { 48, 55, 60, 64, 67 })
            midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 110), 0);

        while (playing)
        {
            buffer.clear();
            plugin.processBlock (buffer, midi);
            midi.clear();
            loudest = juce::jmax (loudest.load(), buffer.getMagnitude (0, 0, kBlockSize));
            ++blocks;
            // Roughly the pace of a real device, so the message thread is not starved.
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
    }

    juce::AudioPluginInstance& plugin;
    std::thread thread;
    std::atomic<bool> playing { true };
    std::atomic<int> blocks { 0 };
    std::atomic<float> loudest { 0.0f };
};

// How many pixels of the image are close to a colour.
int pixelsNear (const juce::Image& image, juce::Colour colour, int tolerance = 24)
{
    int n = 0;

    for (int y = 0; y < image.getHeight(); ++y)
    {
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            if (std::abs (c.getRed() - colour.getRed()) <= tolerance && std::abs (c.getGreen() - colour.getGreen()) <= tolerance
                && std::abs (c.getBlue() - colour.getBlue()) <= tolerance)
                ++n;
        }
    }

    return n;
}

int pixelsChanged (const juce::Image& a, const juce::Image& b)
{
    int n = 0;
    for (int y = 0; y < juce::jmin (a.getHeight(), b.getHeight()); ++y)
        for (int x = 0; x < juce::jmin (a.getWidth(), b.getWidth()); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                ++n;
    return n;
}

// The page's own dark blue background, not the host's white or the view's black.
bool isPageBackground (juce::Colour c) { return c.getBrightness() < 0.25f && c.getBlue() > c.getGreen(); }

bool hasSize (const juce::Component& c, int width, int height) { return c.getWidth() == width && c.getHeight() == height; }

// The screen area a component covers.
juce::Rectangle<int> onScreen (const juce::Component& c) { return c.getScreenBounds(); }
} // namespace

TEST (HostedEditor, OpensResizesDrawsWhilePlayingAndClosesInARealWindow)
{
    auto plugin = loadZevra();
    ASSERT_NE (plugin, nullptr);
    ASSERT_TRUE (plugin->hasEditor());

    // A ring that moves with a fast LFO, so the window has something to draw while it plays.
    ASSERT_TRUE (zevrahost::setParameterFromText (*plugin, "lfoToRatio", "1"));
    ASSERT_TRUE (zevrahost::setParameterFromText (*plugin, "lfoRate", "3"));

    AudioThread audio (*plugin);
    audio.waitForBlocks (20);

    juce::MemoryBlock resizedState;
    juce::Rectangle<int> resized;
    {
        auto window = std::make_unique<HostWindow> (*plugin);
        auto* editor = window->getEditor();
        ASSERT_NE (editor, nullptr);

        // A new instance's state asks for the design size.
        ASSERT_TRUE (pumpUntil ([&] { return hasSize (*editor, 660, 750); })) << editor->getBounds().toString();
        audio.waitForBlocks (40);

        // The page is drawn by the plug-in into the host's window: the gold rings of the LFO row. (Awaited: the
        // screen is another process's, which catches up late on a loaded machine.)
        const juce::Colour gold (0xffd4a44a);
        juce::Image first;
        pumpUntil ([&]
        {
            first = captureScreenArea (onScreen (*editor));
            return first.isValid() && pixelsNear (first, gold) > 200 && isPageBackground (first.getPixelAt (330, 6));
        });
        ASSERT_TRUE (first.isValid());
        EXPECT_GT (pixelsNear (first, gold), 200);
        const auto background = first.getPixelAt (330, 6);
        EXPECT_TRUE (isPageBackground (background)) << background.toString();

        // While audio plays on its own thread, the centre display and the modulation ring of the Ratio knob
        // keep moving. (The LFO may pass the same value again, so it looks until both have.)
        const juce::Rectangle<int> ratioKnob (148, 79, 62, 74), centre (200, 130, 260, 240);
        int ringChanged = 0, centreChanged = 0;

        pumpUntil ([&]
        {
            const auto later = captureScreenArea (onScreen (*editor));
            ringChanged = juce::jmax (ringChanged, pixelsChanged (first.getClippedImage (ratioKnob), later.getClippedImage (ratioKnob)));
            centreChanged = juce::jmax (centreChanged, pixelsChanged (first.getClippedImage (centre), later.getClippedImage (centre)));
            return ringChanged > 10 && centreChanged > 100;
        });

        EXPECT_GT (ringChanged, 10);
        EXPECT_GT (centreChanged, 100);

        // The host drags the window to a size of another shape: the view answers with the nearest size of
        // its own shape, at its own scale.
        editor->setSize (792, 850);
        ASSERT_TRUE (pumpUntil ([&]
        {
            return std::abs ((double) editor->getWidth() / editor->getHeight() - 0.88) < 0.005 && editor->getWidth() > 700;
        })) << editor->getBounds().toString();
        pumpMessages (300);

        resized = editor->getBounds();
        EXPECT_TRUE (hasSize (*window, resized.getWidth(), resized.getHeight()));
        juce::Image scaled;
        pumpUntil ([&] { scaled = captureScreenArea (onScreen (*editor)); return pixelsNear (scaled, gold) > 200; });
        EXPECT_GT (pixelsNear (scaled, gold), 200);

        plugin->getStateInformation (resizedState);

        // Closed by the host while audio keeps playing.
        window.reset();
        pumpMessages (100);
        audio.waitForBlocks (20);

        // The next window of this instance opens at the size the last one was left at.
        HostWindow again (*plugin);
        EXPECT_TRUE (pumpUntil ([&] { return hasSize (*again.getEditor(), resized.getWidth(), resized.getHeight()); }))
            << again.getEditor()->getBounds().toString() << " after " << resized.toString();
        pumpMessages (100);
    }

    audio.waitForBlocks (10);
    EXPECT_GT (audio.peak(), 0.01f);

    // The size travels with the host's project: another instance given this state opens at it.
    auto restored = loadZevra();
    ASSERT_NE (restored, nullptr);
    restored->setStateInformation (resizedState.getData(), (int) resizedState.getSize());
    HostWindow window (*restored);
    EXPECT_TRUE (pumpUntil ([&] { return hasSize (*window.getEditor(), resized.getWidth(), resized.getHeight()); }))
        << window.getEditor()->getBounds().toString() << " after " << resized.toString();
}
