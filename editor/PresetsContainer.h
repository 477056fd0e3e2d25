#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/lookandfeel/Combobox_white_lnf.h"
#include "editor/lookandfeel/Textbutton_white_lnf.h"

namespace Halvoran
{
    namespace Service
    {
        class PresetManager;
    }

    /** The preset bar: a menu of every preset grouped by category, the previous and next buttons, the save
        button with its native save dialog, and an empty logo area that shows the version on hover.

        The menu loads the selected preset only while the gate `userPicked` is open: a press on the menu opens
        it, and every change notification of the menu closes it again, so selections that the bar makes itself
        (after a refresh or a step) do not load a preset a second time. Message thread only.
    */
    class PresetsContainer : public juce::Component
    {
    public:
        /** The preset service, the parameter tree and `helpText` (the editor's help line) must outlive the bar;
            `assetPaths` is kept unread. */
        PresetsContainer (Service::PresetManager& presetManager,
                          juce::AudioProcessorValueTreeState& apvts,
                          juce::String* helpText,
                          juce::StringPairArray assetPaths);
        ~PresetsContainer() override;

        void mouseEnter (const juce::MouseEvent& event) override;
        void mouseExit (const juce::MouseEvent& event) override;
        void mouseDown (const juce::MouseEvent& event) override;
        void mouseUp (const juce::MouseEvent& event) override;
        void paint (juce::Graphics& g) override;
        void resized() override;

        /** Rebuilds the menu from the preset folders and selects the current preset; `arm` becomes the gate. */
        void refreshPresetList (bool arm);

        /** Writes the help text of the event's component, matched by component ID; any other component leaves
            the help line as it is. */
        void updateHelpText (const juce::MouseEvent& event);

        /** What the save dialog's completion does with its result: an empty file (a cancelled dialog) does
            nothing; otherwise the state is saved to it, with the preset extension added to a name that has no
            extension, and the menu rebuilt with the gate open. */
        void saveChosenFile (const juce::File& chosenFile);

    private:
        void setUpButton (juce::TextButton& button,
                          const juce::String& componentId,
                          std::function<void()> onClick,
                          Textbutton_white_lnf& look,
                          int iconType);
        void setUpPresetList();
        void fillSubMenu (const juce::String& title, const juce::StringArray& names, int& nextItemId);
        void selectCurrentPreset (juce::NotificationType notification);
        juce::String helpTextFor (const juce::String& componentId) const;

        void saveButtonClicked();
        void nextButtonClicked();
        void previousButtonClicked();
        void presetListChanged();

        static juce::File defaultSaveFolder();
        static juce::File withPresetExtension (const juce::File& chosenFile);

        juce::AudioProcessorValueTreeState& apvts;
        Service::PresetManager* presetManager;

        juce::TextButton saveButton;
        juce::TextButton previousButton;
        juce::TextButton nextButton;
        juce::Label logoLabel;

        Combobox_white_lnf presetListLook;
        Textbutton_white_lnf saveButtonLook;
        Textbutton_white_lnf previousButtonLook;
        Textbutton_white_lnf nextButtonLook;

        juce::ComboBox presetList;
        juce::FileChooser presetChooser;

        const juce::String saveId { "PRST.ID.SVE" };
        const juce::String previousId { "PRST.ID.PRV" };
        const juce::String nextId { "PRST.ID.NXT" };
        const juce::String listId { "PRST.ID.LST" };
        const juce::String logoId { "PRST.ID.LOGO" };

        bool userPicked = false;

        juce::String* helpText;
        juce::StringPairArray assetPaths;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetsContainer)
    };
} // namespace Halvoran
