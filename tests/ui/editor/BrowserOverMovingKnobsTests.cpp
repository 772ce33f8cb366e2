// The open preset browser redrawn where a host's automation repaints the knobs under it. That region is many
// separate rectangles, and with the list scrolled to its end the last row's line lies on its bottom scanline,
// where the renderer's cutting of a stroked shape to the gaps between the rectangles copies overlapping memory
// (the sanitized build stops there; other builds count such copies). The list must draw through it, with the
// pixels it has when drawn whole.

#include "EditorTestSupport.h"
#include "support/ComponentImages.h"
#include "support/MessagePump.h"
#include "support/MouseDriver.h"
#include "support/OverlappingCopies.h"
#include "support/RepaintRecorder.h"

#include <gtest/gtest.h>

#include <thread>

using namespace zevratest;

namespace
{
// The window at its design size with the browser open on the whole library, scrolled to its end.
struct BrowserAtItsEnd : OpenEditor
{
    RepaintRecorder& repaints;
    ZevraPresetBrowser& browser;

    BrowserAtItsEnd()
        : repaints ((editor->setVisible (true), RepaintRecorder::attachTo (*editor))),
          browser (editor->getPresetBrowser())
    {
        editor->stopTimer();
        editor->setSize (660, 750);
        editor->openPresetBrowser();
        MouseDriver (browser).wheel (browser.getListArea().getCentre().toFloat(), 0.0f, -1000.0f);
        pumpMessages();
        repaints.clear();
    }

    // Every knob of the effects row moved by the host, from a thread of its own as automation arrives.
    void moveTheEffectKnobs()
    {
        std::thread host ([this]
        {
            for (const auto& toggle : ZevraAudioProcessorEditor::kEffectToggles)
                for (const auto row : toggle.knobRows)
                {
                    auto& moved = parameter (kKnobTable[(size_t) row].parameterID);
                    moved.setValueNotifyingHost (moved.getValue() > 0.5f ? 0.2f : 0.8f);
                }
        });
        host.join();
        pumpMessages();
    }

    // The window drawn only inside a region, as its screen repaints it; the rest of the image stays clear.
    juce::Image paintedWithin (const juce::RectangleList<int>& region) const
    {
        juce::Image image (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);
        juce::LowLevelGraphicsSoftwareRenderer renderer (image, {}, region);
        juce::Graphics g (renderer);
        editor->paintEntireComponent (g, true);
        return image;
    }
};
} // namespace

TEST (BrowserOverMovingKnobs, TheListScrolledToItsEndDrawsThroughTheRegionOfTheMovedEffectKnobs)
{
    BrowserAtItsEnd w;
    const auto list = w.browser.getListArea();
    const auto rows = (int) w.browser.getEntries().size();
    ASSERT_GT (rows * ZevraPresetBrowser::kRowHeight, list.getHeight());
    ASSERT_EQ (list.getY() + rows * ZevraPresetBrowser::kRowHeight - w.browser.getScrollOffset(), list.getBottom())
        << "the last row's line lies on the list's bottom edge";

    w.moveTheEffectKnobs();
    const auto region = w.repaints.areas;

    // The region over the list: one rectangle per knob, their bottom below the list's, so the last row's line
    // lies on the bottom scanline of the list's clip, which a gap between knobs crosses again and again.
    juce::RectangleList<int> overList (region);
    overList.clipTo (list);
    EXPECT_EQ (overList.getBounds().getBottom(), list.getBottom());
    EXPECT_GE (overList.getNumRectangles(), 10);

    const ScopedOverlappingCopyCounter overlappingCopies;
    const auto part = w.paintedWithin (region);
    EXPECT_LE (overlappingCopies.count(), 0);

    const auto whole = w.editor->createComponentSnapshot (w.editor->getLocalBounds());

    int differing = 0, compared = 0;
    for (const auto& r : region)
        for (int y = r.getY(); y < r.getBottom(); ++y)
            for (int x = r.getX(); x < r.getRight(); ++x, ++compared)
                differing += part.getPixelAt (x, y) == whole.getPixelAt (x, y) ? 0 : 1;

    EXPECT_GT (compared, 0);
    EXPECT_EQ (differing, 0);
}
