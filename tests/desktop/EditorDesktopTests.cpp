// The window's desktop-wide parts under a real X display: the modulation popup's outside-press
// listener, which must close the popup and never outlive it, the footer menu, whose result must
// never reach a window the host has closed, and the repaints of a window on the screen.

#include "engine/ZevraAudioProcessor.h"
#include "support/DesktopWindow.h"
#include "support/MessagePump.h"
#include "support/RepaintRecorder.h"
#include "ui/ZevraAudioProcessorEditor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>

using namespace zevratest;
using Editor = ZevraAudioProcessorEditor;

namespace
{
// Another window of the plug-in, beside the editor: where the two overlapped, the desktop would give a
// press there to the window on top.
struct PressCounter : juce::Component
{
    PressCounter() { setBounds (900, 100, 100, 100); }

    int presses = 0;
    void mouseDown (const juce::MouseEvent&) override { ++presses; }
};

// The window built inside storage the test owns, so that once the window is gone its memory can be
// overwritten: anything left pointing into it (a desktop listener, a posted call) then crashes at once
// instead of quietly reading stale bytes.
class PoisonableEditor
{
public:
    explicit PoisonableEditor (ZevraAudioProcessor& processor)
        : storage (new unsigned char[sizeof (Editor)])
    {
        static_assert (alignof (Editor) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
        editor = new (storage.get()) Editor (processor);
    }

    ~PoisonableEditor() { destroyAndPoison(); }

    Editor& operator*() const { return *editor; }
    Editor* operator->() const { return editor; }

    void destroyAndPoison()
    {
        if (editor == nullptr)
            return;

        editor->~Editor();
        editor = nullptr;
        std::memset (storage.get(), 0xff, sizeof (Editor));
    }

private:
    std::unique_ptr<unsigned char[]> storage;
    Editor* editor = nullptr;
};

void showRatioPopup (Editor& editor)
{
    editor.getModPopup().showFor ("Ratio", "lfoToRatio", "ratio_lfoMult", "modToRatio", { 330, 300 });
}

// The menus the framework has open on the desktop.
juce::Array<juce::Component*> openMenus()
{
    juce::Array<juce::Component*> menus;
    auto& desktop = juce::Desktop::getInstance();

    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* c = desktop.getComponent (i); c != nullptr && c->getName() == "menu" && c->isVisible())
            menus.add (c);

    return menus;
}

// Chooses an item of an open menu the way assistive technology does: the framework's own press action.
bool chooseMenuItem (juce::Component& menu, int itemIndex)
{
    int index = 0;

    for (auto* item : menu.getChildren())
    {
        auto* handler = item->getAccessibilityHandler();

        if (handler == nullptr || ! handler->getActions().contains (juce::AccessibilityActionType::press))
            continue;

        if (index++ == itemIndex)
            return handler->getActions().invoke (juce::AccessibilityActionType::press);
    }

    return false;
}

struct LaunchRecorder
{
    juce::StringArray launched;
    juce::ScopedValueSetter<Editor::UrlLauncher> swap { Editor::urlLauncher(), [this] (const juce::String& a) { launched.add (a); } };
};

juce::Point<float> centreOf (juce::Rectangle<int> area) { return area.toFloat().getCentre(); }
} // namespace

TEST (EditorDesktop, ARealPressOutsideThePopupClosesIt)
{
    ZevraAudioProcessor processor;
    Editor editor (processor);
    PressCounter elsewhere;

    DesktopWindow window (editor);
    DesktopWindow other (elsewhere);
    auto& popup = editor.getModPopup();

    showRatioPopup (editor);
    pumpMessages (20);

    // A press on the panel keeps it open; one in another window of the plug-in closes it.
    const auto panel = popup.getPanelArea() + popup.getPosition().toFloat();
    window.click ({ panel.getX() + 100.0f, panel.getY() + 14.0f });
    EXPECT_TRUE (popup.isVisible());

    other.click ({ 50.0f, 50.0f });
    EXPECT_FALSE (popup.isVisible());
    EXPECT_EQ (elsewhere.presses, 1);

    // Closed, it no longer listens: a new popup is not closed by an old registration running late.
    showRatioPopup (editor);
    pumpMessages (20);
    window.click ({ panel.getX() + 100.0f, panel.getY() + 14.0f });
    EXPECT_TRUE (popup.isVisible());

    // A press on the page closes it too, and does nothing else.
    window.click (centreOf (Editor::getEffectToggleArea (0)));
    EXPECT_FALSE (popup.isVisible());
    EXPECT_FALSE (processor.apvts.getParameter ("distBypass")->getValue() > 0.5f);
}

TEST (EditorDesktop, AfterTheWindowClosesClicksReachNoDeadListener)
{
    // Closed with the popup open and listening, and closed before the popup's registration had run.
    for (const bool registrationRan : { true, false })
    {
        ZevraAudioProcessor processor;
        PressCounter elsewhere;
        DesktopWindow other (elsewhere);

        {
            PoisonableEditor editor (processor);
            DesktopWindow window (*editor);
            showRatioPopup (*editor);

            if (registrationRan)
            {
                pumpMessages (20);
                other.click ({ 50.0f, 50.0f });
                EXPECT_FALSE (editor->getModPopup().isVisible());
                showRatioPopup (*editor);
                pumpMessages (20);
            }

            editor.destroyAndPoison();
        }

        pumpMessages (20);
        const auto before = elsewhere.presses;
        other.click ({ 50.0f, 50.0f });
        other.click ({ 20.0f, 70.0f });
        EXPECT_EQ (elsewhere.presses, before + 2) << registrationRan;
    }
}

TEST (EditorDesktop, TheMenuButtonOpensSupportAtTheButton)
{
    for (const float hostScale : { 1.0f, 1.5f })
    {
        LaunchRecorder recorder;
        ZevraAudioProcessor processor;
        // Small enough that the scaled window fits the display.
        processor.uiScale = hostScale > 1.0f ? 0.8f : 1.1f;
        Editor editor (processor);
        editor.setScaleFactor (hostScale);
        DesktopWindow window (editor);

        // The window helper takes positions in the window's own coordinates, before the host's scale.
        window.click (editor.getLocalPoint (&editor.getContent(), centreOf (Editor::getMenuButtonArea())));
        pumpMessages (50);

        const auto menus = openMenus();
        ASSERT_EQ (menus.size(), 1) << hostScale;
        auto& menu = *menus.getFirst();

        // The menu lies against the button as the screen shows it, whatever scale the host adds.
        const auto button = editor.getContent().localAreaToGlobal (Editor::getMenuButtonArea());
        const auto shown = menu.getScreenBounds();
        EXPECT_TRUE (shown.getHorizontalRange().intersects (button.getHorizontalRange())) << hostScale;
        EXPECT_TRUE (std::abs (shown.getY() - button.getBottom()) <= 2 || std::abs (shown.getBottom() - button.getY()) <= 2)
            << hostScale << " menu " << shown.toString() << " button " << button.toString();

        ASSERT_TRUE (chooseMenuItem (menu, 0));
        pumpMessages (50);
        EXPECT_TRUE (openMenus().isEmpty());
        EXPECT_EQ (recorder.launched, juce::StringArray (Editor::kSupportPageAddress)) << hostScale;
    }
}

TEST (EditorDesktop, AWindowClosedWhileItsMenuIsOpenIsNeverTouched)
{
    // Closed with the menu open, and closed after Support was chosen but before its result arrived.
    for (const bool chosen : { false, true })
    {
        LaunchRecorder recorder;
        ZevraAudioProcessor processor;
        {
            PoisonableEditor editor (processor);
            DesktopWindow window (*editor);
            window.click (centreOf (Editor::getMenuButtonArea()));
            pumpMessages (50);
            ASSERT_EQ (openMenus().size(), 1);

            if (chosen)
            {
                ASSERT_TRUE (chooseMenuItem (*openMenus().getFirst(), 0));
            }

            editor.destroyAndPoison();
        }

        pumpMessages (100);
        EXPECT_TRUE (openMenus().isEmpty()) << chosen;
        EXPECT_TRUE (recorder.launched.isEmpty()) << chosen;
    }
}

TEST (EditorDesktop, AWindowOnTheScreenPassesItsControlsRepaintsOn)
{
    ZevraAudioProcessor processor;
    Editor editor (processor);
    DesktopWindow window (editor);
    auto& repaints = RepaintRecorder::attachTo (editor);

    pumpMessages (3 * Editor::kTickMilliseconds);
    ASSERT_TRUE (editor.isShowing());
    EXPECT_TRUE (editor.isWindowShowing());

    auto& chaos = editor.getKnob ("chaos");
    repaints.clear();
    processor.apvts.getParameter ("chaos")->setValueNotifyingHost (0.8f);
    pumpMessages();
    EXPECT_TRUE (repaints.areas.intersects (editor.getLocalArea (&chaos, chaos.getLocalBounds())));

    // Hidden and shown again, it is told so by its timer.
    editor.setVisible (false);
    pumpMessages (3 * Editor::kTickMilliseconds);
    EXPECT_FALSE (editor.isWindowShowing());
    editor.setVisible (true);
    pumpMessages (3 * Editor::kTickMilliseconds);
    EXPECT_TRUE (editor.isWindowShowing());
}
