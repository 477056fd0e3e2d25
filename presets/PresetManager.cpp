#include "PresetManager.h"

#include "PresetFileSearch.h"
#include "UserFolders.h"
#include "processor/ParameterIds.h"
#include "processor/StateTree.h"
#include "processor/StateXml.h"

namespace Halvoran::Service
{
    namespace
    {
        // The documents folder's middle piece ends in a slash, the music folder's does not; getChildFile
        // drops trailing separators, so both end as (base)/Zorvi/Ombrix/Vantrel/PluginPresets.
        juce::File presetFolderIn (const juce::File& base, const juce::String& productPiece)
        {
            return base.getChildFile (juce::String ("Zorvi") + "/Ombrix/")
                .getChildFile (productPiece)
                .getChildFile ("PluginPresets/");
        }

        juce::StringArray namesWithoutExtension (const juce::Array<juce::File>& files)
        {
            juce::StringArray names;

            for (const auto& file : files)
                names.add (file.getFileNameWithoutExtension());

            return names;
        }

        juce::Array<juce::File> subFoldersOf (const juce::File& folder)
        {
            return folder.findChildFiles (juce::File::findDirectories, false, "*");
        }

        void createIfMissing (const juce::File& folder)
        {
            // A folder that cannot be created is ignored: its listings are simply empty.
            if (! folder.exists())
                folder.createDirectory();
        }
    } // namespace

    PresetManager::PresetManager (juce::AudioProcessorValueTreeState& parameterTree)
        : treeState (parameterTree)
        , documentsPresetFolder (presetFolderIn (UserFolders::documents(), juce::String ("Vantrel") + "/"))
        , musicPresetFolder (presetFolderIn (UserFolders::music(), "Vantrel"))
    {
        createIfMissing (musicPresetFolder);
        createIfMissing (documentsPresetFolder);
        getPresetState();
    }

    PresetManager::~PresetManager() = default;

    juce::StringArray PresetManager::listCategories() const
    {
        auto folders = subFoldersOf (musicPresetFolder);
        folders.addArray (subFoldersOf (documentsPresetFolder));

        auto names = namesWithoutExtension (folders);
        names.sortNatural();
        return names;
    }

    juce::StringArray PresetManager::listDocumentCategories() const
    {
        auto names = namesWithoutExtension (subFoldersOf (documentsPresetFolder));
        names.sortNatural();
        return names;
    }

    juce::StringArray PresetManager::listCategoryPresets (const juce::String& category) const
    {
        auto folder = musicPresetFolder;

        if (category.isNotEmpty())
        {
            folder = musicPresetFolder.getChildFile (category + "/");

            if (! folder.exists())
                folder = documentsPresetFolder.getChildFile (category + "/");
        }

        auto names = namesWithoutExtension (folder.findChildFiles (juce::File::findFiles, false, "*." + fileExtension));
        names.sortNatural();
        return names;
    }

    juce::StringArray PresetManager::listLoosePresets() const
    {
        return namesWithoutExtension (
            musicPresetFolder.findChildFiles (juce::File::findFiles, false, "*." + fileExtension));
    }

    juce::StringArray PresetManager::listDocumentCategoryPresets() const
    {
        juce::StringArray names;

        for (const auto& category : listDocumentCategories())
            names.addArray (listCategoryPresets (category));

        return names;
    }

    juce::StringArray PresetManager::listAllPresetNames() const
    {
        juce::StringArray names;

        for (const auto& category : listCategories())
            names.addArray (listCategoryPresets (category));

        names.addArray (listLoosePresets());
        return names;
    }

    juce::String PresetManager::currentPresetName()
    {
        const auto presetState = getPresetState();

        if (presetState.hasProperty (StateIds::currentPreset))
            return presetState[StateIds::currentPreset].toString();

        return currentName.toString();
    }

    void PresetManager::saveToFile (const juce::File& chosenFile)
    {
        if (chosenFile.getFullPathName().isEmpty())
            return;

        // A documents-folder category's preset must not be shadowed by a file of the same name elsewhere.
        const auto presetName = chosenFile.getFileNameWithoutExtension();

        for (const auto& existing : listDocumentCategoryPresets())
            if (presetName.compareIgnoreCase (existing) == 0)
                return;

        // Copied before the name is recorded, so the file carries the previously current preset.
        const auto xml = treeState.copyState().createXml();
        const auto target = musicPresetFolder.getChildFile (chosenFile.getFullPathName());

        if (xml == nullptr || ! xml->writeTo (target))
            return;

        recordCurrentPreset (target.getFileNameWithoutExtension());
    }

    bool PresetManager::loadByName (const juce::String& presetName)
    {
        const juce::MessageManagerLock messageManagerLock;

        if (presetName.isEmpty())
            return false;

        const auto file = findPresetFile (presetName);

        if (! file.existsAsFile())
            return false;

        const auto xml = StateXml::parseFile (file);

        if (xml == nullptr || ! holdsPluginState (*xml))
            return false;

        // The framework would reset a parameter that the file lacks to its default; it keeps its value instead.
        auto newState = juce::ValueTree::fromXml (*xml);
        StateTree::addMissingParameters (treeState, newState);
        treeState.replaceState (newState);
        recordCurrentPreset (file.getFileNameWithoutExtension());
        return true;
    }

    int PresetManager::stepToNextPreset() { return stepBy (1); }
    int PresetManager::stepToPreviousPreset() { return stepBy (-1); }

    // A damaged file must not stop the user from stepping past it, nor be shown as loaded.
    int PresetManager::stepBy (int offset)
    {
        const auto names = listAllPresetNames();

        if (names.isEmpty())
            return -1;

        // Counted from the first exact occurrence; a name not listed counts as -1.
        auto index = names.indexOf (currentName.toString());

        for (int tried = 0; tried < names.size(); ++tried)
        {
            index += offset;

            if (index > names.size() - 1)
                index = 0;
            else if (index < 0)
                index = names.size() - 1;

            if (loadByName (names[index]))
                return index;
        }

        return noPresetLoaded;
    }

    juce::ValueTree PresetManager::getPresetState()
    {
        return treeState.state.getOrCreateChildWithName (StateIds::presetState, nullptr);
    }

    void PresetManager::recordCurrentPreset (const juce::String& presetName)
    {
        currentName = presetName;
        getPresetState().setProperty (StateIds::currentPreset, presetName, nullptr);
    }

    // The first file of that name in a depth-first walk of the music preset folder, then of the documents one.
    // The name is compared literally: as a wildcard, a name holding * ? , or ; would match other files.
    juce::File PresetManager::findPresetFile (const juce::String& presetName) const
    {
        const auto fileName = presetName + "." + fileExtension;

        for (const auto& folder : { musicPresetFolder, documentsPresetFolder })
            if (const auto found = PresetFileSearch::findFirst (folder, fileName); found != juce::File())
                return found;

        return {};
    }

    // A document of another root would become the state's type, after which the processor refuses every host
    // state and writes states that a new instance refuses; such a file is treated as unreadable.
    bool PresetManager::holdsPluginState (const juce::XmlElement& root) const
    {
        return root.getTagName().equalsIgnoreCase (treeState.state.getType().toString());
    }
} // namespace Halvoran::Service
