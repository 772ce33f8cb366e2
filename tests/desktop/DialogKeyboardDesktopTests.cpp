// The save dialog and the preset browser on a real window keep the keyboard while they are open: Tab and
// Return, typed through the window's peer in any order, never reach the "<", preset-name and ">" buttons
// under them, so no preset loads and no parameter is written behind the user's back. A press of the preset
// name that arrives after the host hid the window opens nothing.

#include "engine/ZevraAudioProcessor.h"
#include "presets/PresetManager.h"
#include "support/DesktopWindow.h"
#include "support/GestureRecorder.h"
#include "ui/ZevraAudioProcessorEditor.h"

#include <gtest/gtest.h>

using namespace zevratest;
using Editor = ZevraAudioProcessorEditor;

namespace
{
const juce::KeyPress tab (juce::KeyPress::tabKey);
const juce::KeyPress shiftTab (juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier, 0);
const juce::KeyPress returnKey (juce::KeyPress::returnKey);

struct KeySequence
{
    const char* name;
    std::vector<juce::KeyPress> keys;
};

const KeySequence sequences[] {
    { "tab, return", { tab, returnKey } },
    { "shift tab, return", { shiftTab, returnKey } },
    { "three tabs, two returns", { tab, tab, tab, returnKey, returnKey } },
    { "return, tab, return", { returnKey, tab, returnKey } },
    { "tab, return, shift tab, return, tab", { tab, returnKey, shiftTab, returnKey, tab } },
};

struct KeyboardRig
{
    ZevraAudioProcessor processor;
    Editor editor { processor };
    DesktopWindow window { editor };
    GestureRecorder recorder { processor };
    PresetManager& presets = *processor.presetManager;

    KeyboardRig()
    {
        // A current preset with neighbours, so "<" and ">" would load something.
        presets.loadPreset (1);
        pumpMessages (50);
        recorder.clear();
    }

    void key (const juce::KeyPress& press)
    {
        window.peer()->handleKeyPress (press);
        pumpMessages (20); // a button presses itself through a posted message
    }

    void type (const juce::String& text)
    {
        for (const auto character : text)
            key (juce::KeyPress ((int) character, {}, character));
    }

    void clickOnPage (juce::Point<int> designPoint)
    {
        window.click (editor.getLocalPoint (&editor.getContent(), designPoint.toFloat()));
        pumpMessages (20);
    }

    static bool aButtonHasTheKeyboard()
    {
        return dynamic_cast<juce::Button*> (juce::Component::getCurrentlyFocusedComponent()) != nullptr;
    }
};
} // namespace

TEST (DialogKeyboardDesktop, TabAndReturnInTheSaveDialogLoadNoPresetAndWriteNothing)
{
    for (const auto& sequence : sequences)
    {
        KeyboardRig rig;
        auto& overlay = rig.editor.getSaveOverlay();
        const auto before = rig.presets.getCurrentIndex();

        rig.clickOnPage (Editor::getSaveButtonArea().getCentre());
        ASSERT_TRUE (overlay.isVisible()) << sequence.name;
        ASSERT_TRUE (overlay.nameEditor.hasKeyboardFocus (false)) << sequence.name;
        rig.type ("My");

        bool saved = false;

        for (const auto& press : sequence.keys)
        {
            const bool wasOpen = overlay.isVisible();
            rig.key (press);
            saved = saved || (wasOpen && press == returnKey);

            if (overlay.isVisible())
            {
                EXPECT_TRUE (overlay.nameEditor.hasKeyboardFocus (false)) << sequence.name << ": the field keeps the keyboard";
            }

            EXPECT_FALSE (KeyboardRig::aButtonHasTheKeyboard()) << sequence.name;
        }

        EXPECT_EQ (rig.recorder.events().size(), (size_t) 0) << sequence.name << ": a preset was loaded";
        EXPECT_FALSE (rig.editor.getPresetBrowser().isBrowserOpen()) << sequence.name;

        // Return saved the typed name as the current preset; nothing else changed the current preset.
        const auto expected = saved ? juce::String ("User/My") : rig.presets.getPresetKey (before);
        EXPECT_EQ (rig.presets.getPresetKey (rig.presets.getCurrentIndex()), expected) << sequence.name;
    }
}

TEST (DialogKeyboardDesktop, TabAndReturnInTheBrowserLoadNoPresetAndWriteNothing)
{
    for (const auto& sequence : sequences)
    {
        KeyboardRig rig;
        auto& browser = rig.editor.getPresetBrowser();
        const auto before = rig.presets.getCurrentIndex();

        rig.clickOnPage ({ 330, 31 });
        ASSERT_TRUE (browser.isBrowserOpen()) << sequence.name;
        ASSERT_TRUE (browser.getSearchBox().hasKeyboardFocus (false)) << sequence.name;

        for (const auto& press : sequence.keys)
        {
            rig.key (press);
            EXPECT_TRUE (browser.getSearchBox().hasKeyboardFocus (false)) << sequence.name << ": the search box keeps the keyboard";
        }

        EXPECT_TRUE (browser.isBrowserOpen()) << sequence.name;
        EXPECT_EQ (rig.presets.getCurrentIndex(), before) << sequence.name;
        EXPECT_EQ (rig.recorder.events().size(), (size_t) 0) << sequence.name << ": a preset was loaded";
    }
}

TEST (DialogKeyboardDesktop, ClosingTheDialogOrTheBrowserHandsTheKeyboardToNoButton)
{
    KeyboardRig rig;
    auto& overlay = rig.editor.getSaveOverlay();
    auto& browser = rig.editor.getPresetBrowser();

    rig.clickOnPage (Editor::getSaveButtonArea().getCentre());
    rig.key (juce::KeyPress (juce::KeyPress::escapeKey));
    ASSERT_FALSE (overlay.isVisible());
    EXPECT_FALSE (KeyboardRig::aButtonHasTheKeyboard());

    rig.clickOnPage ({ 330, 31 });
    ASSERT_TRUE (browser.isBrowserOpen());
    browser.close();
    EXPECT_FALSE (KeyboardRig::aButtonHasTheKeyboard());

    // Return after either closed presses nothing.
    rig.recorder.clear();
    rig.key (returnKey);
    EXPECT_EQ (rig.recorder.events().size(), (size_t) 0);
    EXPECT_FALSE (browser.isBrowserOpen());
}

TEST (DialogKeyboardDesktop, APressOfThePresetNameArrivingAfterTheHostHidTheWindowOpensNothing)
{
    for (const bool hiddenMeanwhile : { false, true })
    {
        KeyboardRig rig;
        auto& browser = rig.editor.getPresetBrowser();
        juce::Button* nameButton = nullptr;

        for (auto* child : rig.editor.getContent().getChildren())
            if (auto* button = dynamic_cast<juce::TextButton*> (child); button != nullptr && button->getButtonText() == rig.editor.getPresetNameText())
                nameButton = button;

        ASSERT_NE (nameButton, nullptr);

        // A press from the keyboard or from assistive technology comes through a posted message; the host hides
        // the window before it arrives.
        nameButton->triggerClick();
        if (hiddenMeanwhile)
            rig.editor.setVisible (false);
        pumpMessages (50);

        EXPECT_EQ (browser.isBrowserOpen(), ! hiddenMeanwhile) << hiddenMeanwhile;
        EXPECT_EQ (browser.getSearchBox().hasKeyboardFocus (false), ! hiddenMeanwhile) << hiddenMeanwhile;

        // Shown again, the window is as the user left it.
        rig.editor.setVisible (true);
        pumpMessages (50);
        EXPECT_EQ (browser.isBrowserOpen(), ! hiddenMeanwhile) << hiddenMeanwhile;
    }
}
