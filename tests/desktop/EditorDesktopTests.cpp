// The window's desktop-wide parts under a real X display: the modulation popup's outside-press
// listener, which must close the popup and never outlive it, the footer menu, whose result must
// never reach a window the host has closed, the menus drawn with the window's look and feel, which
// close with it, the repaints of a window on the screen, and what a knob's text field and help bubble
// leave on the screen, where they reach past the knob.

#include "engine/ZevraAudioProcessor.h"
#include "support/DesktopWindow.h"
#include "support/MessagePump.h"
#include "support/ComponentImages.h"
#include "support/RepaintRecorder.h"
#include "support/ScreenCapture.h"
#include "ui/editor/ZevraAudioProcessorEditor.h"
#include "ui/look/ZevraColours.h"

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

TEST (EditorDesktop, AClosingWindowTakesItsMenusWithItAtOnce)
{
    // A knob's text field's Cut/Copy/Paste menu, open; and the footer menu, answered but not yet deleted.
    for (const bool textFieldMenu : { true, false })
    {
        LaunchRecorder recorder;
        ZevraAudioProcessor processor;
        {
            PoisonableEditor editor (processor);
            DesktopWindow window (*editor);

            if (textFieldMenu)
            {
                editor->getKnob ("tone").showTextEntry();
                pumpMessages (20);
                auto* field = dynamic_cast<juce::TextEditor*> (juce::Component::getCurrentlyFocusedComponent());
                ASSERT_NE (field, nullptr);
                const auto centre = editor->getLocalArea (field, field->getLocalBounds()).getCentre().toFloat();
                window.press (centre, juce::ModifierKeys::rightButtonModifier);
                window.release (centre);
            }
            else
            {
                window.click (centreOf (Editor::getMenuButtonArea()));
            }

            pumpMessages (50);
            const auto menus = openMenus();
            ASSERT_EQ (menus.size(), 1) << textFieldMenu;
            const juce::Component::SafePointer<juce::Component> menu (menus.getFirst());
            EXPECT_EQ (&menu->getLookAndFeel(), &editor->getLookAndFeel()) << textFieldMenu << ": drawn by the window";

            if (! textFieldMenu)
            {
                ASSERT_TRUE (chooseMenuItem (*menu, 0));
                ASSERT_NE (menu.getComponent(), nullptr) << "the framework deletes an answered menu later";
            }

            editor.destroyAndPoison();

            // Gone from the screen with the window, not whenever the framework deletes it.
            EXPECT_TRUE (openMenus().isEmpty()) << textFieldMenu;
            EXPECT_TRUE (menu == nullptr || ! menu->isVisible()) << textFieldMenu;
        }

        pumpMessages (100);
        EXPECT_TRUE (openMenus().isEmpty()) << textFieldMenu;
        EXPECT_TRUE (recorder.launched.isEmpty()) << textFieldMenu;
    }
}

TEST (EditorDesktop, AWindowOnTheScreenPassesItsControlsRepaintsOn)
{
    ZevraAudioProcessor processor;
    Editor editor (processor);
    DesktopWindow window (editor);
    auto& repaints = RepaintRecorder::attachTo (editor);

    ASSERT_TRUE (pumpUntil ([&] { return editor.isShowing(); }));
    EXPECT_TRUE (pumpUntil ([&] { return editor.isWindowShowing(); }));

    auto& chaos = editor.getKnob ("chaos");
    repaints.clear();
    processor.apvts.getParameter ("chaos")->setValueNotifyingHost (0.8f);
    pumpMessages();
    EXPECT_TRUE (repaints.areas.intersects (editor.getLocalArea (&chaos, chaos.getLocalBounds())));

    // Hidden and shown again, it is told so by its timer.
    editor.setVisible (false);
    EXPECT_TRUE (pumpUntil ([&] { return ! editor.isWindowShowing(); }));
    editor.setVisible (true);
    EXPECT_TRUE (pumpUntil ([&] { return editor.isWindowShowing(); }));
}

namespace
{
// A page area (design units) as the screen shows it.
juce::Rectangle<int> onScreen (Editor& editor, juce::Rectangle<int> pageArea)
{
    return editor.getContent().localAreaToGlobal (pageArea);
}

juce::Point<float> centreOf (const juce::Component& c) { return c.getBoundsInParent().toFloat().getCentre(); }

// Pixels that differ between two captures of one area, outside a part of it that may change. (A shape that a
// repaint's edge cuts through is shaded a step or two differently there: that is the renderer's, not a leftover.)
int changedOutside (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> allowedToChange)
{
    int count = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (! allowedToChange.contains (x, y) && ! isNear (a.getPixelAt (x, y), b.getPixelAt (x, y), 3))
                ++count;
    return count;
}

// An editor on the screen at the design size, its page settled.
struct ShownEditor
{
    ZevraAudioProcessor processor;
    Editor editor { processor };
    DesktopWindow window { editor };

    ShownEditor()
    {
        processor.apvts.getParameter ("distBypass")->setValueNotifyingHost (0.0f);
        editor.updateEffectBypassStates();
        pumpMessages (300);
    }

    juce::Image capture (juce::Rectangle<int> pageArea) { return captureScreenArea (onScreen (editor, pageArea)); }

    // The area once the screen, another process's, has caught up with the window: it shows what the window
    // draws there now.
    juce::Image settledCapture (juce::Rectangle<int> pageArea)
    {
        const auto inWindow = editor.getLocalArea (&editor.getContent(), pageArea);
        juce::Image shown;
        EXPECT_TRUE (pumpUntil ([&]
        {
            shown = capture (pageArea);
            return shown.isValid() && changedOutside (shown, editor.createComponentSnapshot (inWindow), {}) == 0;
        })) << "the screen never showed the window's drawing of " << pageArea.toString();
        return shown;
    }
};
} // namespace

TEST (EditorDesktop, ASmallKnobsTextFieldIsDrawnWholeAndLeavesNothingBehindWhenItCloses)
{
    ShownEditor shown;
    auto& editor = shown.editor;
    ASSERT_EQ (editor.getWidth(), Editor::kDesignWidth);

    for (const auto& [id, key] : { std::pair { "modDecay", juce::KeyPress::escapeKey }, std::pair { "chorusDepth", juce::KeyPress::returnKey } })
    {
        SCOPED_TRACE (id);
        auto& knob = editor.getKnob (id);
        constexpr int margin = 14;
        const auto around = knob.getBoundsInParent().expanded (margin, 6);
        const auto knobInCapture = knob.getLocalBounds() + juce::Point<int> (margin, 6);
        const auto before = shown.settledCapture (around);
        ASSERT_TRUE (before.isValid());

        shown.window.doubleClick (centreOf (knob));
        pumpMessages (100);
        ASSERT_NE (knob.textEntry, nullptr);

        // Both ends of the field, past the knob's sides, show its background, which the page there does not.
        const int fieldMiddle = knobInCapture.getBottom() - 6;
        const int ends[] { knobInCapture.getX() - 5, knobInCapture.getRight() + 4 };
        juce::Image open;
        const auto showsField = [&] (int x) { return isNear (open.getPixelAt (x, fieldMiddle), kPanel, 3); };
        pumpUntil ([&] { open = shown.capture (around); return showsField (ends[0]) && showsField (ends[1]); });

        for (const int x : ends)
        {
            EXPECT_FALSE (isNear (before.getPixelAt (x, fieldMiddle), kPanel, 3)) << x;
            EXPECT_TRUE (showsField (x)) << x << " " << open.getPixelAt (x, fieldMiddle).toString();
        }

        shown.window.pressKey (juce::KeyPress (key));
        pumpMessages (100);
        ASSERT_EQ (knob.textEntry, nullptr);

        // Beside and below the knob the page is as it was; the knob itself may show its value.
        const auto leftOver = [&] { return changedOutside (before, shown.capture (around), knobInCapture); };
        pumpUntil ([&] { return leftOver() == 0; });
        EXPECT_EQ (leftOver(), 0);

        // The pointer leaves, so the next knob starts from a quiet page.
        shown.window.move ({ 5.0f, 5.0f });
        pumpMessages (900);
    }
}

TEST (EditorDesktop, AHelpBubblePastItsKnobLeavesNothingBehindOnAPressOrADrag)
{
    ShownEditor shown;
    auto& editor = shown.editor;
    shown.window.click (centreOf (Editor::getInfoButtonArea()));
    ASSERT_TRUE (editor.isInfoModeOn());

    // The distortion type's help is far wider than its knob.
    auto& knob = editor.getKnob ("distType");
    const auto around = knob.getBoundsInParent().withWidth (220).expanded (4);
    const auto knobInCapture = knob.getLocalBounds() + juce::Point<int> (4, 4);
    const auto quiet = shown.settledCapture (around);

    // What must appear or go is awaited: on a loaded machine the screen catches up late.
    const auto changed = [&] { return changedOutside (quiet, shown.capture (around), knobInCapture); };

    const auto centre = centreOf (knob);
    shown.window.move (centre);
    EXPECT_TRUE (pumpUntil ([&] { return changed() > 100; })) << "the bubble shows past the knob";
    ASSERT_GT (knob.getHelpBubbleArea().getRight(), (float) knob.getWidth() + 40.0f);

    // A press hides the bubble for the value read-out; a drag keeps it hidden.
    shown.window.press (centre);
    EXPECT_TRUE (pumpUntil ([&] { return changed() == 0; })) << "pressed";

    shown.window.press (centre.translated (0.0f, -30.0f));
    pumpMessages (100);
    EXPECT_EQ (changed(), 0) << "dragged";

    // Released, the bubble comes back once the read-out is over.
    shown.window.release (centre.translated (0.0f, -30.0f));
    shown.window.move (centre);
    EXPECT_TRUE (pumpUntil ([&] { return changed() > 100; })) << "back after the read-out";
}
