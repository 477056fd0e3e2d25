#include "PresetsContainer.h"

#include "editor/MenuColours.h"
#include "presets/PresetManager.h"
#include "presets/UserFolders.h"
#include "processor/ParameterIds.h"

namespace
{
    constexpr auto nothingToShow = "[empty]";
    constexpr auto loosePresetsTitle = "Misc.";
    constexpr auto presetExtension = ".zor";

    // A float product multiplies in single precision, a double product in double; both truncate.
    int floatProduct (int length, float fraction) { return (int) ((float) length * fraction); }
    int doubleProduct (int length, double fraction) { return (int) ((double) length * fraction); }
} // namespace

namespace Halvoran
{
    PresetsContainer::PresetsContainer (Service::PresetManager& presetManagerToUse,
                                        juce::AudioProcessorValueTreeState& apvtsToUse,
                                        juce::String* helpTextToWrite,
                                        juce::StringPairArray assetPathsToKeep)
        : apvts (apvtsToUse)
        , presetManager (&presetManagerToUse)
        , presetChooser ("Please enter the name of the preset to save",
                         defaultSaveFolder(),
                         juce::String ("*") + presetExtension,
                         true,
                         false,
                         nullptr)
        , helpText (helpTextToWrite)
        , assetPaths (assetPathsToKeep)
    {
        addAndMakeVisible (logoLabel);
        logoLabel.setComponentID (logoId);
        logoLabel.addMouseListener (this, true);

        setUpButton (
            saveButton,
            saveId,
            [this] { saveButtonClicked(); },
            saveButtonLook,
            0);
        setUpButton (
            previousButton,
            previousId,
            [this] { previousButtonClicked(); },
            previousButtonLook,
            1);
        setUpButton (
            nextButton,
            nextId,
            [this] { nextButtonClicked(); },
            nextButtonLook,
            2);

        setUpPresetList();
    }

    PresetsContainer::~PresetsContainer()
    {
        saveButton.removeMouseListener (this);
        previousButton.removeMouseListener (this);
        nextButton.removeMouseListener (this);
        presetList.removeMouseListener (this);

        presetList.setLookAndFeel (nullptr);
        nextButton.setLookAndFeel (nullptr);
        previousButton.setLookAndFeel (nullptr);
        saveButton.setLookAndFeel (nullptr);
    }

    // The dialog starts in the music preset folder, where the preset service looks for loose presets.
    juce::File PresetsContainer::defaultSaveFolder()
    {
        return UserFolders::music()
            .getChildFile (juce::String ("Zorvi") + "/Ombrix/")
            .getChildFile (juce::String ("Vantrel") + "/")
            .getChildFile ("PluginPresets/");
    }

    void PresetsContainer::setUpButton (juce::TextButton& button,
                                        const juce::String& componentId,
                                        std::function<void()> onClick,
                                        Textbutton_white_lnf& look,
                                        int iconType)
    {
        addAndMakeVisible (button);
        button.setComponentID (componentId);
        button.onClick = std::move (onClick);
        button.addMouseListener (this, true);
        button.setLookAndFeel (&look);
        look.iconType = iconType;
    }

    void PresetsContainer::setUpPresetList()
    {
        addAndMakeVisible (presetList);
        presetList.setComponentID (listId);
        presetList.addMouseListener (this, true);
        presetList.setTextWhenNothingSelected (nothingToShow);
        presetList.setTextWhenNoChoicesAvailable (nothingToShow);

        // With no preset recorded in the state the gate starts open, so a selection that the first refresh
        // makes from the service's own current name is loaded when its deferred notification arrives.
        const auto presetState = apvts.state.getOrCreateChildWithName (StateIds::presetState, nullptr);
        refreshPresetList (! presetState.hasProperty (StateIds::currentPreset));

        // Installed after the first refresh: its deferred notification still reaches the handler.
        presetList.onChange = [this] {
            presetListChanged();
        };

        presetList.setLookAndFeel (&presetListLook);
        applyMenuColours (presetListLook);
    }

    void PresetsContainer::refreshPresetList (bool arm)
    {
        userPicked = arm;

        // When an entry was selected, the handler runs inside this call: with the gate open it loads nothing
        // (the emptied list has no text to load) and closes the gate.
        presetList.clear (juce::sendNotificationSync);

        auto nextItemId = 1;

        for (const auto& category : presetManager->listCategories())
            fillSubMenu (category, presetManager->listCategoryPresets (category), nextItemId);

        fillSubMenu (loosePresetsTitle, presetManager->listLoosePresets(), nextItemId);

        selectCurrentPreset (juce::sendNotificationAsync);
        repaint();
    }

    // The menu's items count across the sub-menus in the order of listAllPresetNames, so an index into that
    // list is the index of the menu item.
    void PresetsContainer::selectCurrentPreset (juce::NotificationType notification)
    {
        const auto names = presetManager->listAllPresetNames();
        presetList.setSelectedItemIndex (names.indexOf (presetManager->currentPresetName()), notification);
    }

    void PresetsContainer::fillSubMenu (const juce::String& title, const juce::StringArray& names, int& nextItemId)
    {
        juce::PopupMenu subMenu;

        for (const auto& name : names)
            subMenu.addItem (nextItemId++, name, true, false);

        // Built by hand: the framework's addSubMenu would disable a sub-menu without entries, and every
        // category stays enabled, also an empty one.
        juce::PopupMenu::Item entry (title);
        entry.itemID = 0; // a sub-menu entry is no item of the box: its item indices skip it
        entry.subMenu = std::make_unique<juce::PopupMenu> (std::move (subMenu));
        entry.isEnabled = true;
        presetList.getRootMenu()->addItem (std::move (entry));
    }

    void PresetsContainer::saveButtonClicked()
    {
        presetChooser.launchAsync (juce::FileBrowserComponent::saveMode,
                                   [this] (const juce::FileChooser& chooser) { saveChosenFile (chooser.getResult()); });
    }

    void PresetsContainer::saveChosenFile (const juce::File& chosenFile)
    {
        if (chosenFile == juce::File())
            return;

        presetManager->saveToFile (withPresetExtension (chosenFile));
        refreshPresetList (true);
    }

    // Windows' own save dialog gives a typed name without an extension the extension of the dialog's pattern;
    // JUCE's dialog and the Linux ones return the name as typed, which the preset list would never show.
    juce::File PresetsContainer::withPresetExtension (const juce::File& chosenFile)
    {
        if (chosenFile.getFileExtension().isNotEmpty())
            return chosenFile;

        return chosenFile.withFileExtension (presetExtension);
    }

    // Next selects without a notification: the step has already loaded the preset. When no preset loads, the
    // list keeps what it shows.
    void PresetsContainer::nextButtonClicked()
    {
        const auto index = presetManager->stepToNextPreset();

        if (index != Service::PresetManager::noPresetLoaded)
            presetList.setSelectedItemIndex (index, juce::dontSendNotification);
    }

    // Previous selects with a synchronous notification, which closes the gate at once; while the gate is
    // open it loads the same preset a second time.
    void PresetsContainer::previousButtonClicked()
    {
        const auto index = presetManager->stepToPreviousPreset();

        if (index != Service::PresetManager::noPresetLoaded)
            presetList.setSelectedItemIndex (index, juce::sendNotificationSync);
    }

    void PresetsContainer::presetListChanged()
    {
        if (! userPicked)
        {
            userPicked = false;
            return;
        }

        // A picked preset that does not load must not look loaded: the list goes back to the current one.
        const auto picked = presetList.getItemText (presetList.getSelectedItemIndex());

        if (! presetManager->loadByName (picked) && picked.isNotEmpty())
            selectCurrentPreset (juce::dontSendNotification);

        repaint();
        userPicked = false;
    }

    juce::String PresetsContainer::helpTextFor (const juce::String& componentId) const
    {
        if (componentId == saveId)
            return "Save the preset.";

        if (componentId == previousId)
            return "Scroll to the previous preset.";

        if (componentId == nextId)
            return "Selects the next preset.";

        if (componentId == listId)
            return "View menu of presets.";

        if (componentId == logoId)
            return "v" + juce::String (JucePlugin_VersionString);

        return {};
    }

    void PresetsContainer::updateHelpText (const juce::MouseEvent& event)
    {
        if (event.eventComponent == nullptr)
            return;

        const auto text = helpTextFor (event.eventComponent->getComponentID());

        if (text.isNotEmpty())
            *helpText = text;
    }

    void PresetsContainer::mouseEnter (const juce::MouseEvent& event) { updateHelpText (event); }

    void PresetsContainer::mouseExit (const juce::MouseEvent&) { *helpText = juce::String(); }

    void PresetsContainer::mouseDown (const juce::MouseEvent& event)
    {
        updateHelpText (event);

        // Any button: the pick that may follow from the open menu is the user's own.
        if (event.eventComponent == &presetList)
            userPicked = true;
    }

    void PresetsContainer::mouseUp (const juce::MouseEvent& event) { updateHelpText (event); }

    void PresetsContainer::paint (juce::Graphics&) {}

    void PresetsContainer::resized()
    {
        const auto w = getWidth();
        const auto h = getHeight();

        saveButton.setBounds (doubleProduct (w, 0.1275),
                              floatProduct (h, 0.17f),
                              floatProduct (h, 0.75f),
                              floatProduct (h, 0.75f));
        presetList.setBounds (floatProduct (w, 0.25f),
                              floatProduct (h, 0.2775f),
                              doubleProduct (w, 0.6125),
                              floatProduct (h, 0.7f));
        previousButton.setBounds (doubleProduct (w, 0.885),
                                  doubleProduct (h, 0.15),
                                  floatProduct (w, 0.078f),
                                  floatProduct (h, 0.4f));
        nextButton.setBounds (doubleProduct (w, 0.885),
                              doubleProduct (h, 0.55),
                              floatProduct (w, 0.078f),
                              floatProduct (h, 0.4f));
        logoLabel.setBounds (0, 0, doubleProduct (w, 0.1), doubleProduct (w, 0.1));
    }
} // namespace Halvoran
