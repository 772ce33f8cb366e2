// The save dialog and the preset browser on a real window keep the keyboard while they are open: Tab and
// Return, typed through the window's peer in any order, never reach the "<", preset-name and ">" buttons
// under them, nor does the window regaining the focus hand it to them, so no preset loads and no parameter
// is written behind the user's back. Nor does a click on the page or on a preset button leave the keyboard
// with a button. A press of the preset name that arrives after the host hid the window opens nothing. A value
// typed into a knob's field and left open when a preset loads from the window goes to the sound it was typed
// for, never into the preset that replaces it.

#include "engine/ZevraAudioProcessor.h"
#include "presets/PresetManager.h"
#include "support/DesktopWindow.h"
#include "support/GestureRecorder.h"
#include "ui/controls/KnobValueText.h"
#include "ui/editor/EditorTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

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

    void doubleClickOnPage (juce::Point<int> designPoint)
    {
        window.doubleClick (editor.getLocalPoint (&editor.getContent(), designPoint.toFloat()));
        pumpMessages (20);
    }

    float normalised (const char* id) const { return processor.apvts.getParameter (id)->getValue(); }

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

        // Return saves and closes the dialog: what is typed after that is no longer the dialog's.
        for (const auto& press : sequence.keys)
        {
            rig.key (press);

            if (! overlay.isVisible())
                break;

            EXPECT_TRUE (overlay.nameEditor.hasKeyboardFocus (false)) << sequence.name << ": the field keeps the keyboard";
        }

        const bool saved = ! overlay.isVisible();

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

TEST (DialogKeyboardDesktop, NoWayHandsTheKeyboardToAPresetButtonWhileADialogIsOpen)
{
    for (const bool browserOpen : { false, true })
    {
        KeyboardRig rig;
        auto& overlay = rig.editor.getSaveOverlay();
        auto& browser = rig.editor.getPresetBrowser();
        const auto before = rig.presets.getCurrentIndex();
        const auto offered = rig.editor.getNameForSaving();

        // "<" is asked for the keyboard, and the window loses the focus to another; a click on the page opens the
        // dialog.
        headerButton (rig.editor, "<").grabKeyboardFocus();
        EXPECT_FALSE (KeyboardRig::aButtonHasTheKeyboard()) << browserOpen;
        rig.window.peer()->handleFocusLoss();

        rig.clickOnPage (browserOpen ? juce::Point<int> (330, 31) : Editor::getSaveButtonArea().getCentre());
        ASSERT_TRUE (browserOpen ? browser.isBrowserOpen() : overlay.isVisible()) << browserOpen;

        // The window gets the focus back: the framework would give the keyboard back to "<".
        rig.window.peer()->handleFocusGain();
        EXPECT_FALSE (KeyboardRig::aButtonHasTheKeyboard()) << browserOpen;

        // Until the dialog closes (Return saves in the save dialog).
        for (const auto& press : { tab, shiftTab, returnKey, tab, returnKey })
        {
            rig.key (press);

            if (! (overlay.isVisible() || browser.isBrowserOpen()))
                break;

            EXPECT_FALSE (KeyboardRig::aButtonHasTheKeyboard()) << browserOpen;
        }

        EXPECT_EQ (rig.recorder.events().size(), (size_t) 0) << browserOpen << ": a preset was loaded";
        EXPECT_EQ (browser.isBrowserOpen(), browserOpen);

        // The dialog saved under the name it offered, which made that preset current; the browser changed nothing.
        if (browserOpen)
        {
            EXPECT_EQ (rig.presets.getCurrentIndex(), before);
        }
        else
        {
            EXPECT_FALSE (overlay.isVisible());
            EXPECT_EQ (rig.presets.getPresetKey (rig.presets.getCurrentIndex()), "User/" + offered);
        }
    }
}

TEST (DialogKeyboardDesktop, ClosingADialogHandsTheKeyboardToNoPresetButton)
{
    KeyboardRig rig;
    auto& overlay = rig.editor.getSaveOverlay();
    auto& browser = rig.editor.getPresetBrowser();

    // Closed at once, before any message runs: the framework would pass the keyboard to the first taker on the page.
    rig.clickOnPage (Editor::getSaveButtonArea().getCentre());
    ASSERT_TRUE (overlay.nameEditor.hasKeyboardFocus (false));
    overlay.cancelAction();
    EXPECT_FALSE (KeyboardRig::aButtonHasTheKeyboard());
    EXPECT_TRUE (rig.editor.getContent().hasKeyboardFocus (false)) << "the page holds it, as after a click on it";

    rig.clickOnPage ({ 330, 31 });
    ASSERT_TRUE (browser.getSearchBox().hasKeyboardFocus (false));
    browser.close();
    EXPECT_FALSE (KeyboardRig::aButtonHasTheKeyboard());
    EXPECT_TRUE (rig.editor.getContent().hasKeyboardFocus (false));
}

TEST (DialogKeyboardDesktop, AClickOnThePageOrAPresetButtonLeavesTheKeyboardToNoButton)
{
    // Return and space (many hosts' transport key) after a click must not load a preset over the user's sound.
    struct Click
    {
        const char* name;
        juce::Point<int> designPoint;
    };

    // In the footer: its "OCT" label, where nothing but the page lies, and its voice mode switch.
    for (const auto& click : { Click { "the page", { 330, 436 } }, Click { "the footer", { 195, 731 } },
                               Click { "a footer switch", Editor::getVoiceModeArea().getCentre() }, Click { ">", { 449, 31 } },
                               Click { "<", { 211, 31 } } })
    {
        KeyboardRig rig;
        rig.clickOnPage (click.designPoint);
        const auto current = rig.presets.getCurrentIndex();
        rig.recorder.clear();

        for (const auto& press : { returnKey, juce::KeyPress (juce::KeyPress::spaceKey), returnKey })
            rig.key (press);

        EXPECT_FALSE (KeyboardRig::aButtonHasTheKeyboard()) << click.name;
        EXPECT_EQ (rig.presets.getCurrentIndex(), current) << click.name;
        EXPECT_EQ (rig.recorder.events().size(), (size_t) 0) << click.name << ": a preset was loaded";
        EXPECT_FALSE (rig.editor.getPresetBrowser().isBrowserOpen()) << click.name;
    }
}

TEST (DialogKeyboardDesktop, APressOfThePresetNameArrivingAfterTheHostHidTheWindowOpensNothing)
{
    for (const bool hiddenMeanwhile : { false, true })
    {
        KeyboardRig rig;
        auto& browser = rig.editor.getPresetBrowser();
        // A press from the keyboard or from assistive technology comes through a posted message; the host hides
        // the window before it arrives.
        headerButton (rig.editor, rig.editor.getPresetNameText()).triggerClick();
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

TEST (DialogKeyboardDesktop, AValueTypedIntoAKnobAndLeftOpenGoesToItsSoundNotToThePresetTheWindowLoads)
{
    struct Load
    {
        const char* name;
        std::function<void (KeyboardRig&)> perform;
    };

    const Load loads[] {
        { ">", [] (KeyboardRig& rig) { rig.clickOnPage ({ 449, 31 }); } },
        { "<", [] (KeyboardRig& rig) { rig.clickOnPage ({ 211, 31 }); } },
        { "a browser row", [] (KeyboardRig& rig)
          {
              rig.clickOnPage ({ 330, 31 });
              ASSERT_TRUE (rig.editor.getPresetBrowser().isBrowserOpen());
              rig.clickOnPage (rig.editor.getPresetBrowser().getListArea().getTopLeft() + juce::Point<int> (60, 100));
          } },
    };

    for (const auto& load : loads)
    {
        SCOPED_TRACE (load.name);
        KeyboardRig rig;
        auto& ratio = rig.editor.getKnob ("ratio");
        const auto before = rig.presets.getCurrentIndex();

        rig.doubleClickOnPage (ratio.getBoundsInParent().getCentre());
        ASSERT_NE (ratio.textEntry, nullptr);
        ASSERT_TRUE (ratio.textEntry->hasKeyboardFocus (false));
        rig.type ("3.1");
        const auto typed = parseKnobText (ratio, "3.1");
        rig.recorder.clear();

        load.perform (rig);
        pumpMessages (50);
        const auto loaded = rig.presets.getCurrentIndex();
        ASSERT_NE (loaded, before);
        EXPECT_EQ (ratio.textEntry, nullptr);

        // The typed value went to the sound it was typed for, in one gesture, before the load wrote over it.
        EXPECT_TRUE (rig.recorder.opensWithGestureWriting ("ratio", typed));
        EXPECT_TRUE (rig.recorder.isBalanced()) << rig.recorder.problems();

        // Return now reaches no field, and the loaded preset stays as it was saved.
        const auto recorded = rig.recorder.events().size();
        rig.key (returnKey);
        EXPECT_EQ (rig.recorder.events().size(), recorded);

        const auto afterLoad = rig.normalised ("ratio");
        EXPECT_FALSE (rig.presets.isModified());
        EXPECT_EQ (rig.editor.getPresetNameText(), rig.presets.getPresetName (loaded));

        rig.presets.loadPreset (loaded);
        const auto own = rig.normalised ("ratio");
        ASSERT_GT (std::abs (own - typed), 1.0e-3f) << "a preset whose own ratio tells it from the typed one";
        EXPECT_FLOAT_EQ (afterLoad, own);
    }
}
