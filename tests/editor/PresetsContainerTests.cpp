// The preset bar over real preset files in a temporary home: its menu, the gate that decides when a
// selection loads a preset, stepping, saving, layout, help texts, and large or odd preset folders.

#include <gtest/gtest.h>

#include "ControlTestSupport.h"
#include "EditorTestSupport.h"
#include "editor/HeaderContainer.h"
#include "editor/PresetsContainer.h"
#include "helpers/KnownJuceAssertions.h"
#include "helpers/TemporaryHome.h"
#include "presets/PresetManager.h"
#include "processor/ParameterIds.h"
#include "processor/TemplateProcessor.h"

#include <map>
#include <vector>

using ControlTesting::childWithId;
using ControlTesting::findDescendant;
using ControlTesting::mouseEventOn;
using EditorTestSupport::dispatchMessagesFor;

namespace
{
    // Long enough for every deferred notification and timer of the bar to have been delivered.
    constexpr int settleMilliseconds = 50;

    // The text and ID are copied out of the popup menu, so what readMenu returns stays usable
    // after the box is cleared or filled again.
    struct MenuEntry
    {
        juce::String text;
        int itemId;
    };

    // One top-level item of the menu. An item without a sub-menu and an item whose sub-menu is
    // empty both give an empty entries list, so that list alone does not tell the two apart.
    struct SubMenu
    {
        juce::String title;
        bool enabled;
        std::vector<MenuEntry> entries;
    };

    // Walks the root menu at two levels and turns it into plain values in menu order, so a test
    // can compare positions, titles and IDs.
    std::vector<SubMenu> readMenu (juce::ComboBox& box)
    {
        std::vector<SubMenu> menus;

        // The false argument keeps the iterator on the top level. A recursive one would mix the
        // presets in among the category titles. The iterator starts before the first item, so
        // next() has to run before getItem().
        for (juce::PopupMenu::MenuItemIterator top (*box.getRootMenu(), false); top.next();)
        {
            const auto& item = top.getItem();
            SubMenu menu { item.text, item.isEnabled, {} };

            if (item.subMenu != nullptr)
            {
                for (juce::PopupMenu::MenuItemIterator inner (*item.subMenu, false); inner.next();)
                {
                    const auto& entry = inner.getItem();
                    // These two checks run for each entry on each call, so a test that reads the
                    // menu also demands enabled, unticked entries. They do not stop the reading
                    // when they fail. The state of a sub-menu title is not checked here but handed
                    // back in enabled.
                    EXPECT_TRUE (entry.isEnabled) << entry.text;
                    EXPECT_FALSE (entry.isTicked) << entry.text;
                    menu.entries.push_back ({ entry.text, entry.itemID });
                }
            }

            menus.push_back (std::move (menu));
        }

        return menus;
    }

    // The processor exists as soon as the fixture does, while the bar is made by openBar. That gap
    // lets a test write files, load a preset or edit the state first, and so choose what the bar
    // finds when it opens. The helpers that reach into the bar dereference it and therefore need
    // openBar to have run.
    class PresetBarTest : public TestHelpers::TemporaryHomeTest
    {
    protected:
        static juce::File presetFolderIn (const juce::File& base)
        {
            return base.getChildFile ("Zorvi/Ombrix/Vantrel/PluginPresets");
        }
        juce::File musicPresets() const { return presetFolderIn (temporaryHome.music()); }
        juce::File documentsPresets() const { return presetFolderIn (temporaryHome.documents()); }

        /** A category folder: its presets are listed in sorted order, unlike the loose ones. */
        juce::File presetSet() const { return musicPresets().getChildFile ("Set"); }

        /** A preset file holding only its own VANTREL value, which tells after a load which file it was. */
        void addPreset (const juce::File& folder, const juce::String& name)
        {
            // The n-th preset gets n times 0.0005: the first 0.0005, the second 0.001, the 1340th
            // 0.67. The size is read before the name goes into the map. Names must be new within a
            // test: adding a name again leaves the size as it was, and the next new preset would
            // then get the same value as the repeated one.
            const auto value = 0.0005f * (float) (vantrelByName.size() + 1);
            vantrelByName[name] = value;

            // The file has the shape of a saved parameter state: a root of the processor's state
            // type with a PARAM child carrying an id and a value.
            juce::XmlElement root (StateIds::stateType);
            auto* parameter = root.createNewChildElement ("PARAM");
            parameter->setAttribute ("id", ParameterIds::vantrel);
            parameter->setAttribute ("value", (double) value);

            // Also creates missing parent folders, and does nothing where the folder already
            // exists.
            folder.createDirectory();
            // A failing ASSERT leaves this helper, not the test that called it. The test carries
            // on with the failure recorded.
            ASSERT_TRUE (root.writeTo (folder.getChildFile (name + ".zor"))) << name;
        }

        void addPresets (const juce::File& folder, std::initializer_list<const char*> names)
        {
            for (const auto* name : names)
                addPreset (folder, juce::CharPointer_UTF8 (name));
        }

        // Puts the name straight into the state tree without reading a preset file, so the load
        // count stays at 0 and loadedPreset has nothing to report from it. The null undo manager
        // keeps the edit out of the undo history. Call it before openBar, since the tests look at
        // what a bar does with a record it finds on opening.
        void recordCurrentPreset (const juce::String& name)
        {
            processor->apvts.state.getOrCreateChildWithName (StateIds::presetState, nullptr)
                .setProperty (StateIds::currentPreset, name, nullptr);
        }

        // The default size is the one the header gives its bar at a width of 283. No messages are
        // dispatched here, so a notification the bar posts while opening is still pending on
        // return, and a test can look at the time before it arrives.
        void openBar (int width = 283, int height = 32)
        {
            bar = std::make_unique<Halvoran::PresetsContainer> (processor->presetManager,
                                                                processor->apvts,
                                                                &helpText,
                                                                juce::StringPairArray());
            bar->setBounds (0, 0, width, height);
        }

        juce::ComboBox& presetList() { return childWithId<juce::ComboBox> (*bar, "PRST.ID.LST"); }

        // Calls the handler directly, so its work is done when this returns and loads can be
        // counted at once. A triggered click would go through the message loop instead.
        void click (const char* componentId)
        {
            auto& button = childWithId<juce::Button> (*bar, componentId);
            ASSERT_TRUE (button.onClick != nullptr);
            button.onClick();
        }

        void clickNext() { click ("PRST.ID.NXT"); }
        void clickPrevious() { click ("PRST.ID.PRV"); }

        // The event originates on the list but goes to the bar's own handler. The combo box's
        // mouseDown, which would show the popup, is not run, so a press here affects the gate
        // without opening a menu.
        void pressPresetList() { bar->mouseDown (mouseEventOn (presetList())); }

        /** What choosing an entry from the open menu does: the box selects its ID with a deferred notification. */
        void pickFromMenu (const juce::String& name)
        {
            // Takes the first entry with that text, and the return skips the failure below.
            // Choosing the entry that is already selected changes nothing, so the box then sends
            // no notification.
            for (int i = 0; i < presetList().getNumItems(); ++i)
                if (presetList().getItemText (i) == name)
                    return presetList().setSelectedId (presetList().getItemId (i));

            ADD_FAILURE() << "no menu entry " << name;
        }

        /** Steps the list with the down arrow key, as the user may; it loads only while the gate is open. */
        bool arrowKeyLoads()
        {
            // The selection moves whatever the answer is, and a true answer also replaces the
            // state, so ask this after the other checks on the selection. The list needs at least
            // two entries: with a single selected one neither key can change anything, and the
            // answer would be false even with the gate open.
            const auto before = loads.count();
            // At the last entry the down key would change nothing and send no notification, so the
            // up key is used. With three entries and index 2, 2 + 1 >= 3 chooses up; with nothing
            // selected the index is -1 and down is chosen.
            const auto atTheEnd = presetList().getSelectedItemIndex() + 1 >= presetList().getNumItems();
            presetList().keyPressed (juce::KeyPress (atTheEnd ? juce::KeyPress::upKey : juce::KeyPress::downKey));
            // The box notifies later after a key press. Without this the count could not have
            // moved yet, and the answer would be false in every case.
            dispatchMessagesFor (settleMilliseconds);
            return loads.count() > before;
        }

        // Judges by the parameter value that came out of the file, not by what the bar or the
        // manager says, so it can show when they disagree with the state. The result is empty when
        // the value matches no preset that was added.
        juce::String loadedPreset() const
        {
            const auto value = processor->apvts.getRawParameterValue (ParameterIds::vantrel)->load();

            for (const auto& [name, written] : vantrelByName)
                if (std::abs (value - written) < 1.0e-7f)
                    return name;

            return {};
        }

        // Goes by the item index, so it is empty when nothing is selected: the index is then -1,
        // for which the box returns an empty text.
        juce::String selectedText() { return presetList().getItemText (presetList().getSelectedItemIndex()); }

        // The order of these members matters. The counter is initialised from the processor's
        // state, and destruction runs backwards: the bar goes first, while the help text it points
        // to and the manager and state it was given still exist.
        std::unique_ptr<TemplateProcessor> processor = std::make_unique<TemplateProcessor>();
        // Watches the state tree and not the bar, so a load made directly through the preset
        // manager can count as well. Tests that make one take the count afterwards and compare
        // with that.
        ControlTesting::StateReplacementCounter loads { processor->apvts.state };
        std::map<juce::String, float> vantrelByName;
        juce::String helpText;
        std::unique_ptr<Halvoran::PresetsContainer> bar;
    };

    //==============================================================================
    TEST_F (PresetBarTest, MenuHasOneSubMenuPerCategoryThenMisc)
    {
        // The names are given out of order on purpose. Numbers in them are compared as numbers, so
        // "Boom 2" comes before "Boom 10", where a plain character comparison would put "Boom 10"
        // first. Keys lies in the documents folder and still has to appear between Bass and Pads
        // from the music folder.
        addPresets (musicPresets().getChildFile ("Bass"), { "Deep", "Boom 10", "Boom 2" });
        musicPresets().getChildFile ("Pads").createDirectory();
        addPresets (documentsPresets().getChildFile ("Keys"), { "Soft" });
        addPresets (musicPresets(), { "Loose" });
        openBar();

        const auto menu = readMenu (presetList());

        ASSERT_EQ (menu.size(), 4u);
        EXPECT_EQ (menu[0].title, "Bass");
        EXPECT_EQ (menu[1].title, "Keys");
        EXPECT_EQ (menu[2].title, "Pads");
        EXPECT_EQ (menu[3].title, "Misc.");

        for (const auto& subMenu : menu)
            EXPECT_TRUE (subMenu.enabled) << subMenu.title;

        // IDs continue across the sub-menus; an empty category keeps its empty sub-menu.
        ASSERT_EQ (menu[0].entries.size(), 3u);
        EXPECT_EQ (menu[0].entries[0].text, "Boom 2");
        EXPECT_EQ (menu[0].entries[0].itemId, 1);
        EXPECT_EQ (menu[0].entries[1].text, "Boom 10");
        EXPECT_EQ (menu[0].entries[2].text, "Deep");
        EXPECT_EQ (menu[0].entries[2].itemId, 3);
        ASSERT_EQ (menu[1].entries.size(), 1u);
        EXPECT_EQ (menu[1].entries[0].itemId, 4);
        EXPECT_TRUE (menu[2].entries.empty());
        ASSERT_EQ (menu[3].entries.size(), 1u);
        EXPECT_EQ (menu[3].entries[0].text, "Loose");
        // Bass takes IDs 1 to 3 and Keys takes 4. Pads has no entries and uses up no ID, so the
        // loose preset gets 5.
        EXPECT_EQ (menu[3].entries[0].itemId, 5);

        // An index into the service's list of all names is an item index of the box.
        const auto names = processor->presetManager.listAllPresetNames();
        ASSERT_EQ (presetList().getNumItems(), names.size());
        for (int i = 0; i < names.size(); ++i)
            EXPECT_EQ (presetList().getItemText (i), names[i]);
    }

    TEST_F (PresetBarTest, WithoutPresetsTheMenuHoldsOnlyAnEmptyMisc)
    {
        // The test itself creates neither preset folder, so listing has to cope with finding
        // nothing.
        openBar();

        const auto menu = readMenu (presetList());

        ASSERT_EQ (menu.size(), 1u);
        EXPECT_EQ (menu[0].title, "Misc.");
        EXPECT_TRUE (menu[0].entries.empty());
        EXPECT_EQ (presetList().getSelectedItemIndex(), -1);
        // The box has two placeholder texts, one for a list without a selection and one for a list
        // without items. Both are set, so the wording is the same in either case.
        EXPECT_EQ (presetList().getTextWhenNothingSelected(), "[empty]");
        EXPECT_EQ (presetList().getTextWhenNoChoicesAvailable(), "[empty]");
    }

    TEST_F (PresetBarTest, ACategoryInBothFoldersShowsTwiceAndANameStandingTwiceIsSelectedAtItsFirstEntry)
    {
        // The file exists once, in the music folder, and the documents folder has just an empty
        // category of the same name. Both sub-menus still list it, so the entries follow from the
        // category's name and not from the folder that contributed the title. Selecting by name
        // then settles on the first of the two, ID 1.
        addPresets (musicPresets().getChildFile ("Bass"), { "Deep" });
        documentsPresets().getChildFile ("Bass").createDirectory();
        recordCurrentPreset ("Deep");
        openBar();

        const auto menu = readMenu (presetList());

        ASSERT_EQ (menu.size(), 3u);
        EXPECT_EQ (menu[0].title, "Bass");
        EXPECT_EQ (menu[1].title, "Bass");
        ASSERT_EQ (menu[1].entries.size(), 1u);
        EXPECT_EQ (menu[1].entries[0].text, "Deep");
        EXPECT_EQ (presetList().getSelectedId(), 1);
    }

    //==============================================================================
    TEST_F (PresetBarTest, OpeningWithARecordedPresetShowsItAndLoadsNothing)
    {
        addPresets (presetSet(), { "Alpha", "Beta" });
        recordCurrentPreset ("Beta");
        openBar();
        // Gives a deferred load the chance to happen. Without it a count of 0 would prove nothing,
        // as the notification could still be waiting.
        dispatchMessagesFor (settleMilliseconds);

        EXPECT_EQ (presetList().getText(), "Beta");
        EXPECT_EQ (loads.count(), 0);
        EXPECT_FALSE (arrowKeyLoads()) << "the gate is closed";
    }

    TEST_F (PresetBarTest, OpeningWithoutARecordedPresetSelectsNothingAndLeavesTheGateOpen)
    {
        addPresets (presetSet(), { "Alpha", "Beta" });
        openBar();
        dispatchMessagesFor (settleMilliseconds);

        EXPECT_EQ (presetList().getSelectedItemIndex(), -1);
        EXPECT_EQ (loads.count(), 0);
        EXPECT_TRUE (arrowKeyLoads()) << "the gate is open";
        // Compares the loaded file with the text the list shows, so the load must have used the
        // entry that the key moved to.
        EXPECT_EQ (loadedPreset(), selectedText());
    }

    TEST_F (PresetBarTest, OpeningWithoutARecordedPresetButAKnownCurrentNameLoadsItThroughTheDeferredNotification)
    {
        addPresets (presetSet(), { "Alpha", "Beta" });
        // Loading first makes the manager know a current name. Removing the property afterwards
        // leaves the state without a record while the manager still has the name, which is the
        // combination under test.
        processor->presetManager.loadByName ("Beta");
        processor->apvts.state.getChildWithName (StateIds::presetState)
            .removeProperty (StateIds::currentPreset, nullptr);
        // Moves the parameter off Beta's value of 0.001. Otherwise loadedPreset would answer
        // "Beta" at the end from this first load, whether or not the bar loaded it again.
        processor->apvts.getParameter (ParameterIds::vantrel)->setValueNotifyingHost (0.9f);
        const auto loadsBefore = loads.count();

        openBar();
        EXPECT_EQ (loads.count(), loadsBefore) << "the notification is deferred";
        dispatchMessagesFor (settleMilliseconds);

        EXPECT_EQ (presetList().getText(), "Beta");
        EXPECT_EQ (loads.count(), loadsBefore + 1);
        EXPECT_EQ (loadedPreset(), "Beta");
    }

    TEST_F (PresetBarTest, ClosingTheBarBeforeItsDeferredNotificationLoadsNothing)
    {
        addPresets (musicPresets(), { "Alpha" });
        processor->presetManager.loadByName ("Alpha");
        processor->apvts.state.getChildWithName (StateIds::presetState)
            .removeProperty (StateIds::currentPreset, nullptr);
        const auto loadsBefore = loads.count();

        openBar();
        // The bar goes away while the notification posted by its opening is still in the queue.
        // The messages dispatched next must neither reach the destroyed bar nor load the preset.
        bar.reset();
        dispatchMessagesFor (settleMilliseconds);

        EXPECT_EQ (loads.count(), loadsBefore);
    }

    TEST_F (PresetBarTest, APickFromTheMenuLoadsOnceByItsTextAndClosesTheGate)
    {
        addPresets (presetSet(), { "Alpha", "Beta", "Gamma" });
        recordCurrentPreset ("Alpha");
        openBar();
        dispatchMessagesFor (settleMilliseconds);

        // Opening with a recorded preset left the gate closed, so it is this press that lets the
        // following pick load.
        pressPresetList();
        pickFromMenu ("Gamma");
        EXPECT_EQ (loads.count(), 0) << "a pick notifies later, from the message loop";
        dispatchMessagesFor (settleMilliseconds);

        EXPECT_EQ (loads.count(), 1);
        EXPECT_EQ (loadedPreset(), "Gamma");
        EXPECT_EQ (processor->presetManager.currentPresetName(), "Gamma");
        EXPECT_FALSE (arrowKeyLoads()) << "the gate is closed again";
    }

    TEST_F (PresetBarTest, AnyMouseButtonOpensTheGate)
    {
        addPresets (presetSet(), { "Alpha", "Beta" });
        recordCurrentPreset ("Alpha");
        openBar();
        dispatchMessagesFor (settleMilliseconds);

        // The recorded preset left the gate closed on opening, so a load by the arrow key below
        // can only come from this right-button press.
        bar->mouseDown (mouseEventOn (presetList(), juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier)));

        EXPECT_TRUE (arrowKeyLoads());
    }

    TEST_F (PresetBarTest, PressingAndClosingTheMenuLoadsNothingThenPreviousLoadsTwiceAndClosesTheGate)
    {
        addPresets (presetSet(), { "Alpha", "Beta", "Gamma" });
        recordCurrentPreset ("Beta");
        openBar();
        dispatchMessagesFor (settleMilliseconds);

        pressPresetList();
        dispatchMessagesFor (settleMilliseconds);
        // Beta is already selected, so the box has no change to report. No notification reaches
        // the bar, and the gate opened by the press is still open for the step that follows.
        pickFromMenu ("Beta");
        dispatchMessagesFor (settleMilliseconds);
        EXPECT_EQ (loads.count(), 0) << "closing the menu, or picking the selected entry, loads nothing";

        clickPrevious();
        // The step loads its preset and then selects the entry with a synchronous notification.
        // That notification finds the gate open, loads the same preset a second time by its text
        // and closes the gate, all before the click returns.
        EXPECT_EQ (loads.count(), 2) << "the step and the synchronous notification both load";
        // The loaded file, the shown entry and the manager's name only have to agree. Which entry
        // the step reaches is left open here.
        EXPECT_EQ (loadedPreset(), selectedText());
        EXPECT_EQ (processor->presetManager.currentPresetName(), selectedText());

        dispatchMessagesFor (settleMilliseconds);
        EXPECT_EQ (loads.count(), 2);
        EXPECT_FALSE (arrowKeyLoads()) << "the notification closed the gate";
    }

    TEST_F (PresetBarTest, NextWithAnOpenGateLoadsOnceAndLeavesItOpen)
    {
        addPresets (presetSet(), { "Alpha", "Beta", "Gamma" });
        recordCurrentPreset ("Alpha");
        openBar();
        dispatchMessagesFor (settleMilliseconds);

        pressPresetList();
        // Unlike previous, next moves the selection without notifying. The open gate thus causes
        // no second load, and nothing closes it.
        clickNext();
        dispatchMessagesFor (settleMilliseconds);

        EXPECT_EQ (loads.count(), 1);
        EXPECT_EQ (selectedText(), loadedPreset());
        EXPECT_TRUE (arrowKeyLoads()) << "next never notifies, so the gate stays open";
    }

    TEST_F (PresetBarTest, WithTheGateClosedNextAndPreviousLoadOnceEach)
    {
        addPresets (presetSet(), { "Alpha", "Beta", "Gamma" });
        recordCurrentPreset ("Alpha");
        openBar();
        dispatchMessagesFor (settleMilliseconds);

        clickNext();
        dispatchMessagesFor (settleMilliseconds);
        EXPECT_EQ (loads.count(), 1);

        // Previous notifies here too, but the notification meets a closed gate. Its count
        // therefore rises by one, from 1 to 2, where an open gate would have added two.
        clickPrevious();
        dispatchMessagesFor (settleMilliseconds);
        EXPECT_EQ (loads.count(), 2);
        EXPECT_EQ (selectedText(), loadedPreset());
    }

    TEST_F (PresetBarTest, PreviousThatKeepsTheSelectionDoesNotNotify)
    {
        addPresets (musicPresets(), { "Only" });
        processor->presetManager.loadByName ("Only");
        const auto loadsBefore = loads.count();
        openBar();
        dispatchMessagesFor (settleMilliseconds);
        // The rest depends on this: if another entry or none were selected, the step would change
        // the selection and the open gate would add a second load.
        ASSERT_EQ (selectedText(), "Only");

        pressPresetList();
        clickPrevious();
        dispatchMessagesFor (settleMilliseconds);

        EXPECT_EQ (loads.count(), loadsBefore + 1) << "only the step loads: the selection did not change";
    }

    TEST_F (PresetBarTest, NextAndPreviousWrapAroundAndSelectTheLoadedEntry)
    {
        addPresets (musicPresets().getChildFile ("Bass"), { "B1", "B2" });
        addPresets (musicPresets(), { "Loose" });
        openBar();

        // Nothing is selected at first, so the first next goes to index 0. The fourth step shows
        // the wrap from the last entry back to the first, across the border between two sub-menus.
        const char* forward[] = { "B1", "B2", "Loose", "B1" };
        for (const auto* expected : forward)
        {
            clickNext();
            EXPECT_EQ (loadedPreset(), expected);
            EXPECT_EQ (selectedText(), expected);
        }

        // Continues from where the forward steps ended, on the first entry, so the first step back
        // wraps to the last one. No messages are dispatched in either loop, so loading and
        // selecting must both be finished when a click returns.
        const char* backward[] = { "Loose", "B2", "B1", "Loose" };
        for (const auto* expected : backward)
        {
            clickPrevious();
            EXPECT_EQ (loadedPreset(), expected);
            EXPECT_EQ (selectedText(), expected);
        }
    }

    // The menu is not rebuilt by a step, so it still holds the removed preset.
    TEST_F (PresetBarTest, StepsWithoutPresetsLoadNothingAndDropTheSelection)
    {
        addPresets (musicPresets(), { "Gone" });
        recordCurrentPreset ("Gone");
        openBar();
        dispatchMessagesFor (settleMilliseconds);
        ASSERT_EQ (selectedText(), "Gone");
        ASSERT_TRUE (musicPresets().getChildFile ("Gone.zor").deleteFile());

        clickNext();
        EXPECT_EQ (presetList().getSelectedItemIndex(), -1);

        // The step before has already dropped the selection. It is put back without a
        // notification, so the -1 expected after previous shows that previous dropped it too.
        presetList().setSelectedItemIndex (0, juce::dontSendNotification);
        // Opens the gate, so a notification about the dropped selection would find it open and
        // must still load nothing.
        pressPresetList();
        clickPrevious();
        EXPECT_EQ (presetList().getSelectedItemIndex(), -1);

        dispatchMessagesFor (settleMilliseconds);
        EXPECT_EQ (loads.count(), 0);
    }

    // A damaged preset: a processing instruction inside the root element.
    void writeUnreadablePreset (const juce::File& folder, const juce::String& name)
    {
        // Replaces an existing preset of that name. Nothing goes into vantrelByName, so the file
        // is listed like others by its extension, but loadedPreset cannot report it unless
        // addPreset used the same name earlier.
        folder.createDirectory();
        ASSERT_TRUE (folder.getChildFile (name + ".zor").replaceWithText ("<valuetree><?damaged?></valuetree>"));
    }

    TEST_F (PresetBarTest, StepsPastAPresetThatDoesNotLoadAndShowTheOneLoaded)
    {
        addPresets (presetSet(), { "Alpha", "Gamma" });
        writeUnreadablePreset (presetSet(), "Beta");
        openBar();
        clickNext();
        ASSERT_EQ (loadedPreset(), "Alpha");

        // Beta stands between Alpha and Gamma and does not load, so the step has to go on to the
        // next entry and select the one that did. The step back below has to skip it in the other
        // direction.
        clickNext();
        EXPECT_EQ (loadedPreset(), "Gamma");
        EXPECT_EQ (presetList().getText(), "Gamma");

        clickPrevious();
        EXPECT_EQ (loadedPreset(), "Alpha");
        EXPECT_EQ (presetList().getText(), "Alpha");
        EXPECT_EQ (processor->presetManager.currentPresetName(), "Alpha");
    }

    TEST_F (PresetBarTest, WhenNoPresetLoadsTheStepsChangeNothing)
    {
        addPresets (presetSet(), { "Alpha", "Beta" });
        processor->presetManager.loadByName ("Alpha");
        openBar();
        dispatchMessagesFor (settleMilliseconds);
        ASSERT_EQ (presetList().getText(), "Alpha");
        // The files are damaged only now, as Alpha had to load once to become the current preset.
        // With no readable preset left, a step that passes over failures must also come to an end
        // after trying them.
        writeUnreadablePreset (presetSet(), "Alpha");
        writeUnreadablePreset (presetSet(), "Beta");
        // The whole state is compared as text, so a changed parameter or a changed record of the
        // current preset would both show up.
        const auto stateBefore = processor->apvts.state.toXmlString();
        const auto loadsBefore = loads.count();

        clickNext();
        // With the gate open, a notification sent by the failing step would lead to another
        // attempt to load.
        pressPresetList();
        clickPrevious();
        dispatchMessagesFor (settleMilliseconds);

        EXPECT_EQ (presetList().getText(), "Alpha");
        EXPECT_EQ (processor->apvts.state.toXmlString(), stateBefore);
        EXPECT_EQ (loads.count(), loadsBefore);
    }

    TEST_F (PresetBarTest, APickThatDoesNotLoadShowsTheCurrentPresetAgain)
    {
        addPresets (presetSet(), { "Alpha", "Gamma" });
        writeUnreadablePreset (presetSet(), "Beta");
        processor->presetManager.loadByName ("Alpha");
        openBar();
        dispatchMessagesFor (settleMilliseconds);
        const auto stateBefore = processor->apvts.state.toXmlString();
        const auto loadsBefore = loads.count();

        pressPresetList();
        // The box has already switched to Beta when the deferred load fails. The bar has to put
        // the selection back, or the list would name a preset that is not in use.
        pickFromMenu ("Beta");
        dispatchMessagesFor (settleMilliseconds);

        EXPECT_EQ (presetList().getText(), "Alpha");
        EXPECT_EQ (processor->apvts.state.toXmlString(), stateBefore);
        EXPECT_EQ (loads.count(), loadsBefore);
        EXPECT_FALSE (arrowKeyLoads()) << "the gate is closed again";
    }

    //==============================================================================
    // The save dialog's completion, called with the file that the dialog would return.
    TEST_F (PresetBarTest, SavingWhileAnEntryIsSelectedSelectsTheNewPresetWithoutLoadingIt)
    {
        addPresets (musicPresets(), { "Alpha" });
        recordCurrentPreset ("Alpha");
        openBar();
        dispatchMessagesFor (settleMilliseconds);

        const auto target = musicPresets().getChildFile ("New One.zor");
        // Saving rebuilds the menu. The clear drops the selected Alpha, and its notification
        // arrives inside that call and closes the gate. The later selection of the new entry then
        // finds the gate closed, so the state just written is not read back.
        bar->saveChosenFile (target);
        dispatchMessagesFor (settleMilliseconds);

        EXPECT_TRUE (target.existsAsFile());
        EXPECT_EQ (presetList().getText(), "New One");
        EXPECT_EQ (loads.count(), 0) << "the clear's notification closed the gate before the new selection";
        // Misc. is the last sub-menu and now holds Alpha and the new preset.
        EXPECT_EQ (readMenu (presetList()).back().entries.size(), 2u);
    }

    // The counterpart of the test above. With nothing selected the clear has no change to report,
    // so nothing closes the gate, and the deferred notification of the new selection loads the
    // file that was just written.
    TEST_F (PresetBarTest, SavingWhileNothingIsSelectedLoadsTheNewPresetRightAfterWritingIt)
    {
        addPresets (musicPresets(), { "Alpha" });
        openBar();
        dispatchMessagesFor (settleMilliseconds);
        ASSERT_EQ (presetList().getSelectedItemIndex(), -1);
        // The value is changed before saving, so the file contains it and the load that follows
        // must leave it at 0.8.
        processor->apvts.getParameter (ParameterIds::volume)->setValueNotifyingHost (0.8f);
        processor->undoManager.beginNewTransaction();
        // Creates something to undo, so that finding nothing to undo at the end shows that the
        // history was cleared.
        processor->apvts.state.setProperty ("marker", 1, &processor->undoManager);

        const auto target = musicPresets().getChildFile ("Fresh.zor");
        bar->saveChosenFile (target);
        EXPECT_EQ (loads.count(), 0);
        dispatchMessagesFor (settleMilliseconds);

        EXPECT_EQ (presetList().getText(), "Fresh");
        EXPECT_EQ (loads.count(), 1) << "the gate stayed open through the clear";
        EXPECT_NEAR (processor->apvts.getParameter (ParameterIds::volume)->getValue(), 0.8f, 1.0e-6f)
            << "the state just saved";
        EXPECT_FALSE (processor->undoManager.canUndo()) << "a load clears the undo history";
    }

    TEST_F (PresetBarTest, ACancelledDialogChangesNothing)
    {
        addPresets (musicPresets(), { "Alpha" });
        openBar();
        // Added behind the bar's back. A rebuild of the menu would list two presets, so the count
        // of 1 below shows that there was none.
        addPresets (musicPresets(), { "Added Later" });

        // An empty File stands for a cancelled dialog.
        bar->saveChosenFile (juce::File());
        dispatchMessagesFor (settleMilliseconds);

        EXPECT_EQ (presetList().getNumItems(), 1) << "no refresh";
        EXPECT_EQ (loads.count(), 0);
        // The two files are the ones the test wrote itself, so the call added none.
        EXPECT_EQ (musicPresets().getNumberOfChildFiles (juce::File::findFiles), 2);
    }

    TEST_F (PresetBarTest, ARefusedSaveWritesNothingButStillRebuildsTheMenu)
    {
        addPresets (documentsPresets().getChildFile ("Keys"), { "Soft" });
        openBar();
        addPresets (musicPresets(), { "Added Later" });

        // The name is the existing "Soft" in other letter case, and that preset lies in a category
        // of the other preset folder. A name counts as taken regardless of case and of where the
        // preset is.
        const auto target = musicPresets().getChildFile ("SOFT.zor");
        bar->saveChosenFile (target);
        dispatchMessagesFor (settleMilliseconds);

        EXPECT_FALSE (target.exists());
        // Soft and the preset added after opening, which shows that the menu was read again
        // although nothing was saved.
        EXPECT_EQ (presetList().getNumItems(), 2);
        EXPECT_EQ (loads.count(), 0);
    }

    // The name typed into the dialog decides the file; only a name ending in ".zor" is a listed preset.
    struct TypedNameCase
    {
        // Becomes part of the test's name, for which the test framework accepts just letters,
        // digits and underscores.
        const char* name;
        const char* typed;
        // The complete file name expected on disk, extension included.
        const char* written;
        bool listed;

        // Found by the test framework through the argument's type, so a failing row is shown by
        // its name instead of as raw bytes.
        friend void PrintTo (const TypedNameCase& row, std::ostream* os) { *os << row.name; }
    };

    // "Checked Save" has no dot and gets ".zor" added. In "Take 1.5" the ".5" already counts as an
    // extension, so the name is written as typed, and the file is not listed because it does not
    // end in ".zor".
    const TypedNameCase typedNameCases[] {
        { "NoExtensionGetsThePresetOne", "Checked Save", "Checked Save.zor", true },
        { "ThePresetExtensionIsKept", "Lush.zor", "Lush.zor", true },
        { "AnotherExtensionIsKept", "Notes.txt", "Notes.txt", false },
        { "ADotInTheNameMakesAnExtension", "Take 1.5", "Take 1.5", false },
    };

    class PresetBarSave
        : public PresetBarTest
        , public ::testing::WithParamInterface<TypedNameCase>
    {
    protected:
        std::vector<juce::String> listedNames()
        {
            std::vector<juce::String> names;

            for (int i = 0; i < presetList().getNumItems(); ++i)
                names.push_back (presetList().getItemText (i));

            return names;
        }
    };

    TEST_P (PresetBarSave, TheChosenNameIsWrittenAndListedByItsExtension)
    {
        const auto& row = GetParam();
        // No preset is added first, so the save may also have to create the folder it writes to.
        openBar();

        bar->saveChosenFile (musicPresets().getChildFile (row.typed));
        dispatchMessagesFor (settleMilliseconds);

        const auto written = musicPresets().getChildFile (row.written);
        EXPECT_TRUE (written.existsAsFile()) << written.getFullPathName();
        // Rules out a second file, such as one under the bare typed name next to the one with the
        // extension.
        EXPECT_EQ (musicPresets().getNumberOfChildFiles (juce::File::findFiles), 1) << "only that file";
        EXPECT_EQ (listedNames().size(), row.listed ? 1u : 0u);
        // A file that is not listed cannot be selected, and the empty text stands for no
        // selection.
        EXPECT_EQ (selectedText(), row.listed ? written.getFileNameWithoutExtension() : juce::String());
    }

    INSTANTIATE_TEST_SUITE_P (TypedNames, PresetBarSave, ::testing::ValuesIn (typedNameCases), [] (const auto& info) {
        return std::string (info.param.name);
    });

    /** The dialog that the save button opens: the framework's own one where the platform has none (as under
        the test display, without zenity or kdialog). */
    juce::FileChooserDialogBox* openSaveDialog()
    {
        // Null when no component is modal as well as when the modal one is of another type, so the
        // same call serves to wait for the dialog and to check that it has gone.
        return dynamic_cast<juce::FileChooserDialogBox*> (juce::Component::getCurrentlyModalComponent());
    }

    // As a user saves: the save button, a name typed into the dialog's file name box, the dialog's Save button.
    TEST_F (PresetBarTest, ANameTypedIntoTheSaveDialogIsSavedWithThePresetExtensionAndListed)
    {
        if (! EditorTestSupport::hasDisplay())
            GTEST_SKIP() << "needs a display; ctest runs this under tools/with-display.sh";

        // A named object, so that it lasts to the end of the test and covers the whole life of the
        // dialog.
        const TestHelpers::ScopedFileBrowserFlagsAllowance saveFlagAlone;
        addPresets (musicPresets(), { "Alpha" });
        openBar();
        // This test works with real windows, keyboard focus and the message loop, so the bar is
        // put on the desktop, which the other tests do not need.
        bar->addToDesktop (0);
        bar->setVisible (true);

        // triggerClick posts a message and returns before the handler runs, so the dialog has to
        // be waited for.
        childWithId<juce::Button> (*bar, "PRST.ID.SVE").triggerClick();
        ASSERT_TRUE (EditorTestSupport::dispatchMessagesUntil ([] { return openSaveDialog() != nullptr; }));
        // Valid while the dialog is open. After the click on Save it must not be used, as the
        // dialog may already be deleted; the check at the end asks for the modal component again.
        auto& dialog = *openSaveDialog();

        auto* browser = findDescendant<juce::FileBrowserComponent> (dialog, [] (auto&) { return true; });
        ASSERT_NE (browser, nullptr);
        EXPECT_EQ (browser->getRoot(), musicPresets()) << "the dialog starts in the music preset folder";

        auto* nameBox = findDescendant<juce::TextEditor> (*browser, [] (auto& box) { return ! box.isReadOnly(); });
        ASSERT_NE (nameBox, nullptr);
        nameBox->grabKeyboardFocus();
        // Selects whatever name the box already holds, so that the inserted text replaces it
        // instead of being added to it.
        nameBox->selectAll();
        nameBox->insertTextAtCaret ("Checked Save");

        auto* saveButton =
            findDescendant<juce::TextButton> (dialog, [] (auto& button) { return button.getButtonText() == "Save"; });
        ASSERT_NE (saveButton, nullptr);
        // The dialog updates its button in response to the typed name, so the click waits until
        // the button is enabled. A click on a disabled button would do nothing, and the wait for
        // the file would run out.
        ASSERT_TRUE (EditorTestSupport::dispatchMessagesUntil ([&] { return saveButton->isEnabled(); }));
        saveButton->triggerClick();

        const auto written = musicPresets().getChildFile ("Checked Save.zor");
        ASSERT_TRUE (EditorTestSupport::dispatchMessagesUntil ([&] { return written.existsAsFile(); }));
        // The file can exist before the bar has rebuilt its menu and handled the deferred
        // selection, so the messages still waiting are delivered before the list is examined.
        dispatchMessagesFor (settleMilliseconds);

        EXPECT_EQ (openSaveDialog(), nullptr) << "the dialog has closed";
        EXPECT_FALSE (musicPresets().getChildFile ("Checked Save").exists()) << "nothing under the bare name";
        EXPECT_EQ (presetList().getText(), "Checked Save");
        EXPECT_EQ (readMenu (presetList()).back().entries.size(), 2u) << "Misc. lists Alpha and Checked Save";
        EXPECT_EQ (processor->presetManager.currentPresetName(), "Checked Save");
    }

    //==============================================================================
    struct Bounds
    {
        int x, y, width, height;
        juce::Rectangle<int> toRectangle() const { return { x, y, width, height }; }
    };

    // The rows below are filled by position, so the order of these members has to match them:
    // save, list, previous, next, logo.
    struct BarLayoutCase
    {
        const char* name;
        int width, height;
        Bounds save, list, previous, next, logo;
    };

    void PrintTo (const BarLayoutCase& row, std::ostream* out) { *out << row.name; }

    // Some relations hold across the rows. The logo is a square of a tenth of the width with the
    // fraction dropped: 28, 126 and 55. Previous and next share x and size, and next starts where
    // previous ends, 21 + 57 = 78 and 13 + 36 = 49, except at the opening size, where 4 + 12 = 16
    // and next starts at 17.
    const BarLayoutCase barLayoutCases[] = {
        { "OpeningSize",
          283,
          32,
          { 36, 5, 24, 24 },
          { 70, 8, 173, 22 },
          { 250, 4, 22, 12 },
          { 250, 17, 22, 12 },
          { 0, 0, 28, 28 } },
        { "LargestWindow",
          1260,
          143,
          { 160, 24, 107, 107 },
          { 315, 39, 771, 100 },
          { 1115, 21, 98, 57 },
          { 1115, 78, 98, 57 },
          { 0, 0, 126, 126 } },
        // 90 x 0.7f is 63 in single precision; in double precision it would be 62.
        { "NinetyHigh",
          550,
          90,
          { 70, 15, 67, 67 },
          { 137, 24, 336, 63 },
          { 486, 13, 42, 36 },
          { 486, 49, 42, 36 },
          { 0, 0, 55, 55 } },
    };

    class PresetBarLayout
        : public PresetBarTest
        , public ::testing::WithParamInterface<BarLayoutCase>
    {};

    TEST_P (PresetBarLayout, PlacesTheControls)
    {
        const auto& layout = GetParam();
        // Setting the bounds lays out the controls at once, so they can be measured without
        // dispatching messages.
        openBar (layout.width, layout.height);

        EXPECT_EQ (childWithId<juce::Component> (*bar, "PRST.ID.SVE").getBounds(), layout.save.toRectangle());
        EXPECT_EQ (presetList().getBounds(), layout.list.toRectangle());
        EXPECT_EQ (childWithId<juce::Component> (*bar, "PRST.ID.PRV").getBounds(), layout.previous.toRectangle());
        EXPECT_EQ (childWithId<juce::Component> (*bar, "PRST.ID.NXT").getBounds(), layout.next.toRectangle());
        EXPECT_EQ (childWithId<juce::Component> (*bar, "PRST.ID.LOGO").getBounds(), layout.logo.toRectangle());
    }

    INSTANTIATE_TEST_SUITE_P (Sizes, PresetBarLayout, ::testing::ValuesIn (barLayoutCases), [] (const auto& info) {
        return std::string (info.param.name);
    });

    TEST_F (PresetBarTest, TheHeaderPlacesTheBarAcrossItsWidth)
    {
        Halvoran::HeaderContainer header ("U",
                                          "C",
                                          processor->presetManager,
                                          processor->apvts,
                                          &helpText,
                                          juce::StringPairArray());

        // Each row pairs the header's bounds with those of its bar. The bar's height is four
        // fifths of the header's with the fraction dropped: 40 gives 32, and 179 gives 143.2 and
        // so 143. These are the sizes of the first two cases of the layout table.
        const std::pair<juce::Rectangle<int>, juce::Rectangle<int>> cases[] = {
            { { 0, 0, 283, 40 }, { 0, 3, 283, 32 } },
            { { 0, 0, 1260, 179 }, { 0, 13, 1260, 143 } },
        };

        for (const auto& [headerBounds, barBounds] : cases)
        {
            header.setBounds (headerBounds);
            // Has to hold before the child at index 0 is used, and makes sure that this child is
            // the bar.
            ASSERT_EQ (header.getNumChildComponents(), 1);
            EXPECT_EQ (header.getChildComponent (0)->getBounds(), barBounds);
        }
    }

    //==============================================================================
    TEST_F (PresetBarTest, HelpTextsOfTheControls)
    {
        openBar();

        const std::pair<const char*, const char*> rows[] = {
            { "PRST.ID.SVE", "Save the preset." },
            { "PRST.ID.PRV", "Scroll to the previous preset." },
            { "PRST.ID.NXT", "Selects the next preset." },
            { "PRST.ID.LST", "View menu of presets." },
            { "PRST.ID.LOGO", "v2.0.1" },
        };

        for (const auto& [componentId, expected] : rows)
        {
            SCOPED_TRACE (componentId);
            // The event names the control as its component but is sent to the bar, so the bar must
            // choose the text by where the event came from.
            const auto event = mouseEventOn (childWithId<juce::Component> (*bar, componentId));

            // Pointers to the base class members still call the bar's overrides, because the
            // functions are virtual.
            for (auto handler :
                 { &juce::Component::mouseEnter, &juce::Component::mouseDown, &juce::Component::mouseUp })
            {
                // Reset before each handler, so that each one has to write the text itself and
                // cannot pass on what the previous one left.
                helpText = "something else";
                (bar.get()->*handler) (event);
                EXPECT_EQ (helpText, expected);
            }

            bar->mouseExit (event);
            EXPECT_EQ (helpText, "");
        }

        // On its empty area the bar leaves the text alone on entering and pressing but still
        // clears it on leaving, so a text set from elsewhere stays until the mouse goes out.
        helpText = "kept";
        bar->mouseEnter (mouseEventOn (*bar));
        bar->mouseDown (mouseEventOn (*bar));
        EXPECT_EQ (helpText, "kept") << "the bar's empty area";
        bar->mouseExit (mouseEventOn (*bar));
        EXPECT_EQ (helpText, "") << "leaving the bar";
    }

    //==============================================================================
    TEST_F (PresetBarTest, HundredsOfPresetsAndAThousandInOneCategory)
    {
        for (int i = 0; i < 1000; ++i)
            addPreset (musicPresets().getChildFile ("Huge"), "Huge " + juce::String (i));
        for (int i = 0; i < 300; ++i)
            addPreset (musicPresets(), "Loose " + juce::String (i));
        for (int i = 0; i < 40; ++i)
            addPreset (documentsPresets().getChildFile ("Category " + juce::String (i)), "Doc " + juce::String (i));

        openBar();

        const auto menu = readMenu (presetList());
        // One sub-menu for the huge category, 40 for the documents categories and Misc. make 42.
        // The entries add up to 1000 + 300 + 40 = 1340.
        ASSERT_EQ (menu.size(), 42u);
        EXPECT_EQ (menu.back().title, "Misc.");
        EXPECT_EQ (menu.back().entries.size(), 300u);
        EXPECT_EQ (presetList().getNumItems(), 1340);

        const auto names = processor->presetManager.listAllPresetNames();
        // With nothing selected, a step back goes to the last index, 1339, and the next step
        // forward wraps to 0. The expected names come from the manager, because the loose presets
        // have no fixed order that could be written down here.
        clickPrevious();
        EXPECT_EQ (presetList().getSelectedItemIndex(), 1339);
        EXPECT_EQ (loadedPreset(), names[1339]);
        clickNext();
        EXPECT_EQ (presetList().getSelectedItemIndex(), 0);
        EXPECT_EQ (loadedPreset(), names[0]);
    }

    TEST_F (PresetBarTest, NamesWithSpacesDotsUnicodeAndGreatLength)
    {
        // 200 characters: the framework writes a file through a temporary sibling whose name is 13 longer.
        const auto longName = juce::String::repeatedString ("Long name ", 20);
        // Names with dots must lose just the final ".zor" when listed: "v1.2.3.zor" has to appear
        // as "v1.2.3". The long name comes to 200 + 4 characters with its extension and 217 as a
        // temporary file, below the usual limit of 255.
        const juce::String odd[] = { "Warm  Pad",  "Lead.Bright",
                                     "v1.2.3",     juce::CharPointer_UTF8 ("Größe ☃ 音色"),
                                     longName,     " leading space",
                                     "100% & more" };

        for (const auto& name : odd)
            addPreset (musicPresets().getChildFile ("Odd"), name);

        // The category is named without its folder's extension, so its presets are looked for in a folder
        // that does not exist: the sub-menu shows, empty.
        addPreset (musicPresets().getChildFile (juce::CharPointer_UTF8 ("Catégorie.v2")), "Inside");

        openBar();

        const auto menu = readMenu (presetList());
        ASSERT_EQ (menu.size(), 3u);
        EXPECT_EQ (menu[0].title, juce::CharPointer_UTF8 ("Catégorie"));
        EXPECT_TRUE (menu[0].entries.empty());

        const auto names = processor->presetManager.listAllPresetNames();
        ASSERT_EQ (presetList().getNumItems(), names.size());
        // Eight presets were written, but "Inside" is not found, so the seven from the other
        // category remain.
        ASSERT_EQ (names.size(), 7);

        for (int i = 0; i < names.size(); ++i)
        {
            SCOPED_TRACE (names[i]);
            // Starts with nothing selected, so the click in round i reaches index i and each name
            // is loaded once.
            clickNext();
            EXPECT_EQ (selectedText(), names[i]);
            EXPECT_EQ (loadedPreset(), names[i]);
        }
    }

    //==============================================================================
    // What the bar relies on in the framework's combo box: when onChange runs, and what clear does.
    class PresetListComboBox : public ::testing::Test
    {
    protected:
        // Three items are spread over two sub-menus with IDs 1 to 3, so an item's index is its ID
        // less one. The menus are copied into the root menu, so the local ones may go when the
        // constructor ends.
        PresetListComboBox()
        {
            juce::PopupMenu first, second;
            first.addItem (1, "One");
            first.addItem (2, "Two");
            second.addItem (3, "Three");
            box.getRootMenu()->addSubMenu ("First", first);
            box.getRootMenu()->addSubMenu ("Second", second);
            box.onChange = [this] {
                ++changes;
            };
        }

        juce::ComboBox box;
        int changes = 0;
    };

    TEST_F (PresetListComboBox, CountsItemIndicesAcrossSubMenus)
    {
        EXPECT_EQ (box.getNumItems(), 3);
        EXPECT_EQ (box.getItemText (2), "Three");
        EXPECT_EQ (box.getItemId (2), 3);
        EXPECT_EQ (box.getItemText (-1), "");
    }

    TEST_F (PresetListComboBox, NotifiesOnlyWhenTheSelectionChanges)
    {
        box.setSelectedItemIndex (1, juce::sendNotificationSync);
        EXPECT_EQ (changes, 1) << "synchronous: before the call returns";

        box.setSelectedItemIndex (1, juce::sendNotificationSync);
        EXPECT_EQ (changes, 1) << "the same item again";

        // Moves the selection away silently, so that selecting index 0 next is a real change.
        box.setSelectedItemIndex (2, juce::dontSendNotification);
        dispatchMessagesFor (settleMilliseconds);
        EXPECT_EQ (changes, 1) << "no notification";

        box.setSelectedItemIndex (0, juce::sendNotificationAsync);
        EXPECT_EQ (changes, 1) << "asynchronous: not yet";
        dispatchMessagesFor (settleMilliseconds);
        EXPECT_EQ (changes, 2) << "from the message loop";

        box.setSelectedItemIndex (-1, juce::sendNotificationSync);
        EXPECT_EQ (changes, 3);
        EXPECT_EQ (box.getSelectedItemIndex(), -1);
        // ID 0 stands for no selection, which is why the IDs of the items start at 1.
        EXPECT_EQ (box.getSelectedId(), 0);
    }

    TEST_F (PresetListComboBox, ArrowKeysNotifyLater)
    {
        box.setSelectedItemIndex (0, juce::dontSendNotification);

        EXPECT_TRUE (box.keyPressed (juce::KeyPress (juce::KeyPress::downKey)));
        // The selection moves inside the key press while the notification waits for the message
        // loop. arrowKeyLoads depends on this and dispatches messages before it counts.
        EXPECT_EQ (box.getSelectedItemIndex(), 1);
        EXPECT_EQ (changes, 0);
        dispatchMessagesFor (settleMilliseconds);
        EXPECT_EQ (changes, 1);
    }

    TEST_F (PresetListComboBox, ClearRemovesEveryItemAndSelectsNothingWithTheGivenNotification)
    {
        box.setSelectedItemIndex (2, juce::dontSendNotification);
        box.clear (juce::sendNotificationSync);
        EXPECT_EQ (changes, 1) << "a selection was dropped, inside the call";
        EXPECT_EQ (box.getNumItems(), 0);
        EXPECT_EQ (box.getSelectedItemIndex(), -1);
        EXPECT_EQ (box.getText(), "");

        // A second clear has no selection to drop and sends nothing, even when asked to. This is
        // the difference between saving with and without a selected entry in the tests of the bar.
        box.clear (juce::sendNotificationSync);
        dispatchMessagesFor (settleMilliseconds);
        EXPECT_EQ (changes, 1) << "nothing was selected";
        EXPECT_TRUE (box.getRootMenu()->getNumItems() == 0);
    }
} // namespace
