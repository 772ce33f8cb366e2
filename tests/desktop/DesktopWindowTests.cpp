// Real windows under the test's private X server: the editor opens and closes as a host window, and
// real mouse input reaches components and desktop-wide listeners.

#include "engine/ZevraAudioProcessor.h"
#include "support/DesktopWindow.h"

#include <gtest/gtest.h>

using namespace zevratest;

namespace
{
struct PressCounter : juce::Component
{
    int presses = 0;
    void mouseDown (const juce::MouseEvent&) override { ++presses; }
};

struct GlobalPressCounter : juce::MouseListener
{
    int presses = 0;
    void mouseDown (const juce::MouseEvent&) override { ++presses; }
};
} // namespace

TEST (DesktopWindow, RealClicksReachTheComponentAndDesktopListeners)
{
    PressCounter window, child;
    window.setSize (200, 100);
    child.setBounds (100, 0, 100, 100);
    window.addAndMakeVisible (child);

    GlobalPressCounter listener;
    juce::Desktop::getInstance().addGlobalMouseListener (&listener);

    {
        DesktopWindow shown (window);
        ASSERT_NE (shown.peer(), nullptr);
        EXPECT_TRUE (window.isShowing());

        shown.click ({ 20.0f, 50.0f });
        shown.click ({ 150.0f, 50.0f });
    }

    juce::Desktop::getInstance().removeGlobalMouseListener (&listener);

    EXPECT_EQ (window.presses, 1);
    EXPECT_EQ (child.presses, 1);
    EXPECT_EQ (listener.presses, 2);
}

TEST (DesktopWindow, TheServersOwnPointerRestsInTheScreensFarCorner)
{
    // A window opened under it would get a real crossing event, which the framework takes for a mouse move there
    // whenever it reads it: on a loaded machine, amid the mouse input a test sends itself.
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    ASSERT_NE (display, nullptr);
    const auto pointer = juce::Desktop::getInstance().getMainMouseSource().getScreenPosition().roundToInt();
    EXPECT_EQ (pointer, display->totalArea.getBottomRight() - juce::Point<int> (1, 1)) << pointer.toString();
}

TEST (DesktopWindow, TheEditorOpensAsAHostWindowAndClosesCleanly)
{
    ZevraAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);

    {
        DesktopWindow shown (*editor);
        ASSERT_NE (shown.peer(), nullptr);
        EXPECT_TRUE (editor->isShowing());
        EXPECT_EQ (editor->getWidth(), 660);
        EXPECT_EQ (editor->getHeight(), 750);

        editor->repaint();
        pumpMessages (50);
    }

    processor.editorBeingDeleted (editor.get());
    editor.reset();
    pumpMessages();
    EXPECT_EQ (processor.getActiveEditor(), nullptr);
}
