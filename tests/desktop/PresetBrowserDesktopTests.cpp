// The preset browser as a real window under the test's X server: typed text reaches the search box and
// filters the list, and the bank import opens the framework's own folder dialog, which can choose a
// folder and which ends safely when the window closes while it is open.

#include "support/BrowserTestSupport.h"
#include "support/DesktopWindow.h"

#include <gtest/gtest.h>

using namespace zevratest;

namespace
{
// Searches depth first: each child is tested, then its own children are searched before its next
// sibling, so the first match in that order is returned. An empty matches function accepts any
// component of the type, and nullptr means no descendant fits.
template <typename ComponentType>
ComponentType* findChild (juce::Component& parent, const std::function<bool (ComponentType&)>& matches = {})
{
    for (auto* child : parent.getChildren())
    {
        if (auto* typed = dynamic_cast<ComponentType*> (child))
            if (! matches || matches (*typed))
                return typed;

        if (auto* found = findChild<ComponentType> (*child, matches))
            return found;
    }

    return nullptr;
}

// Yields nullptr both when nothing is modal and when the modal component is not a file chooser
// dialog, which the later checks for a closed dialog rely on.
juce::FileChooserDialogBox* openFolderDialog()
{
    return dynamic_cast<juce::FileChooserDialogBox*> (juce::Component::getCurrentlyModalComponent());
}

// Each character goes through the window's peer as a key press with no modifiers, so it takes the
// path a real keystroke takes to whichever component has focus.
void type (juce::ComponentPeer& peer, const juce::String& text)
{
    for (const auto character : text)
        peer.handleKeyPress (juce::KeyPress ((int) character, juce::ModifierKeys(), character));
}
} // namespace

TEST (PresetBrowserDesktop, TypingIntoTheSearchBoxFiltersTheList)
{
    BrowserRig rig;
    DesktopWindow shown (*rig.browser);
    rig.browser->open();
    pumpMessages (50);
    // The typed keys reach only the focused component, so the test stops here unless opening the
    // browser gave the search box the focus.
    ASSERT_TRUE (rig.browser->getSearchBox().hasKeyboardFocus (false));

    type (*shown.peer(), "QUOKKA");
    pumpMessages (50);
    EXPECT_EQ (rig.browser->getSearchBox().getText(), "QUOKKA");
    // Upper-case text matches both mixed-case names, so the expected rows show that the search
    // ignores case.
    EXPECT_EQ (rig.rowNames().joinIntoString ("|"), "Bass Quokka|Quokka Lead");

    // The text becomes "QUOKKA l", which only "Quokka Lead" still matches.
    type (*shown.peer(), " l");
    pumpMessages (50);
    EXPECT_EQ (rig.rowNames().joinIntoString ("|"), "Quokka Lead");

    // Backspace widens the search again.
    shown.peer()->handleKeyPress (juce::KeyPress (juce::KeyPress::backspaceKey));
    // Two backspaces remove " l" again, leaving "QUOKKA".
    shown.peer()->handleKeyPress (juce::KeyPress (juce::KeyPress::backspaceKey));
    pumpMessages (50);
    EXPECT_EQ (rig.rowNames().joinIntoString ("|"), "Bass Quokka|Quokka Lead");

    // The next opening starts with an empty search.
    rig.browser->close();
    rig.browser->open();
    pumpMessages (50);
    // Every preset being listed shows that no filter from the earlier search survived the close.
    EXPECT_EQ ((int) rig.browser->getEntries().size(), rig.manager->getNumPresets());
}

TEST (PresetBrowserDesktop, TheFrameworksFolderDialogChoosesABankToImport)
{
    BrowserRig rig;
    const auto pack = rig.temp / "Downloads/Ocean Pack";
    writePreset (pack.getChildFile ("Kelp.xml"), "Kelp", "Pads");

    DesktopWindow shown (*rig.browser);
    rig.browser->open();
    pumpMessages (50);

    shown.click (centreOf (rig.browser->getImportButtonArea()));
    pumpMessages (100);

    auto* dialog = openFolderDialog();
    ASSERT_NE (dialog, nullptr);
    // The dialog must be the modal file chooser with this title, shown as its own desktop window,
    // while the browser behind it stays open.
    EXPECT_EQ (dialog->getName(), "Select preset pack folder");
    EXPECT_TRUE (dialog->isOnDesktop());
    EXPECT_TRUE (rig.browser->isBrowserOpen());

    auto* files = findChild<juce::FileBrowserComponent> (*dialog);
    ASSERT_NE (files, nullptr);
    // Moving the file browser's root to the pack folder makes that folder the one the choose
    // button returns.
    files->setRoot (pack);
    pumpMessages (50);

    const auto verb = files->getActionVerb();
    // The button is found by the file browser's own action verb rather than by a fixed label.
    auto* choose = findChild<juce::TextButton> (*dialog, [&] (juce::TextButton& b) { return b.getButtonText() == verb; });
    ASSERT_NE (choose, nullptr);
    ASSERT_TRUE (choose->isEnabled());
    choose->triggerClick();
    pumpMessages (200);

    EXPECT_EQ (openFolderDialog(), nullptr);
    EXPECT_TRUE (rig.browser->isBrowserOpen());
    // The imported preset is listed under the pack folder's name and its file is copied into the
    // presets folder under that name.
    EXPECT_NE (rig.rowOf ("Ocean Pack", "Kelp"), -1);
    EXPECT_TRUE (rig.presetsFolder().getChildFile ("Ocean Pack/Kelp.xml").existsAsFile());
}

TEST (PresetBrowserDesktop, ClosingTheWindowWithTheFolderDialogOpenIsSafe)
{
    BrowserRig rig;
    // A snapshot of the presets folder, compared at the end to show that the interrupted import
    // wrote nothing.
    const auto treeBefore = listTree (rig.presetsFolder());
    // Held in a unique_ptr so the window can be destroyed mid-test, before the rig.
    auto shown = std::make_unique<DesktopWindow> (*rig.browser);
    rig.browser->open();
    pumpMessages (50);

    shown->click (centreOf (rig.browser->getImportButtonArea()));
    pumpMessages (100);
    // A SafePointer turns null when the dialog is deleted, so the test can see that without
    // holding a dangling pointer.
    juce::Component::SafePointer<juce::Component> dialog (openFolderDialog());
    ASSERT_NE (dialog.getComponent(), nullptr);

    // The host closes the window: the browser goes, and with it the dialog.
    shown.reset();
    rig.browser.reset();
    EXPECT_EQ (dialog.getComponent(), nullptr);

    pumpMessages (200);
    EXPECT_EQ (openFolderDialog(), nullptr);
    // No modal component may be left behind with its dialog gone.
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    EXPECT_EQ (listTree (rig.presetsFolder()), treeBefore);

    // The library itself carries on.
    rig.reopen();
    // The reopened library still reports the 145 presets the test expects.
    EXPECT_EQ (rig.manager->getNumPresets(), 145);
}
