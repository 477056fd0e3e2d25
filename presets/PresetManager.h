#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace Halvoran::Service
{
    /** The plug-in's preset store.

        Presets are "zor" files holding the whole state tree of the parameter tree as XML text. They live in two
        per-user preset folders, (documents)/Zorvi/Ombrix/Vantrel/PluginPresets and
        (music)/Zorvi/Ombrix/Vantrel/PluginPresets: the first-level sub-folders of both are the categories, and
        files lying directly in the music one are the loose presets. The name of the current preset is kept in
        memory and in the state's "preset_state" child, so it travels with the host's saved state.

        Nothing is cached: every call reads the folders anew. Message thread only; the audio thread sees a
        loaded preset through the parameter tree's atomic values.
    */
    class PresetManager : public juce::ValueTree::Listener
    {
    public:
        /** Resolves the two preset folders, creates them when they are missing (a folder that cannot be created
            is ignored) and adds "preset_state" to the state tree. */
        explicit PresetManager (juce::AudioProcessorValueTreeState& treeState);
        ~PresetManager() override;

        /** Category names of both preset folders (the music folder's first), naturally sorted; a category
            present in both folders is listed twice. */
        juce::StringArray listCategories() const;

        /** Category names of the documents preset folder, naturally sorted. */
        juce::StringArray listDocumentCategories() const;

        /** Preset names of a category, naturally sorted; the empty name gives the loose presets. A category
            that exists in the music preset folder is read from there, otherwise from the documents one. */
        juce::StringArray listCategoryPresets (const juce::String& category) const;

        /** Names of the presets lying directly in the music preset folder, in directory order. */
        juce::StringArray listLoosePresets() const;

        /** The presets of every documents-folder category, one category after the other. */
        juce::StringArray listDocumentCategoryPresets() const;

        /** Every listed preset in the preset menu's order: each category's presets, then the loose ones. */
        juce::StringArray listAllPresetNames() const;

        /** The state's "CurrentPreset" when it has one (even an empty one), otherwise the name of the last
            preset saved or loaded through this object. Adds "preset_state" when it is missing. */
        juce::String currentPresetName();

        /** Writes the whole state to the file and makes its name the current preset's. Nothing happens for an
            empty path, for a name that a documents-folder category already holds (compared without regard to
            case), or when the file cannot be written. */
        void saveToFile (const juce::File& chosenFile);

        /** Replaces the whole state with the preset file of that name (the music preset folder is searched
            before the documents one, both recursively), clears the undo history and makes the name the current
            preset's, and returns true. A missing, unreadable or malformed file, or one that holds no plug-in
            state, changes nothing and returns false. Takes the message-manager lock for its whole run. */
        bool loadByName (const juce::String& presetName);

        /** What a step returns when presets are listed but none of them loads. */
        static constexpr int noPresetLoaded = -2;

        /** Loads the entry after (before) the current preset in listAllPresetNames, wrapping around at the ends,
            and returns its index; -1 when there are no presets. A current name that is not listed leads to the
            first (last) entry. An entry that does not load is skipped in the same direction, each entry tried
            once at most; when none loads, nothing changes and noPresetLoaded is returned. */
        int stepToNextPreset();
        int stepToPreviousPreset();

    private:
        juce::AudioProcessorValueTreeState& treeState;
        juce::Value currentName;
        juce::File documentsPresetFolder;
        juce::File musicPresetFolder;
        juce::String fileExtension { "zor" };

        juce::ValueTree getPresetState();
        void recordCurrentPreset (const juce::String& presetName);
        juce::File findPresetFile (const juce::String& presetName) const;
        bool holdsPluginState (const juce::XmlElement& root) const;
        int stepBy (int offset);

        JUCE_DECLARE_NON_COPYABLE (PresetManager)
    };
} // namespace Halvoran::Service
