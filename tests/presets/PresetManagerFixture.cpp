/*
 * Supplies the preset tests with file contents, folder paths and state snapshots. Text built by
 * presetText goes through writeFile into one of the two preset folders below a temporary home, and
 * the processor owned by the fixture is then changed and inspected. A snapshot taken before an
 * action and another after it are compared to show that nothing moved.
 */
#include "PresetManagerFixture.h"

#include "processor/ParameterIds.h"

namespace PresetTesting
{
    // Values and extra children are inserted without escaping, so callers must pass text that is
    // already valid XML.
    juce::String presetText (std::initializer_list<Parameter> parameters, const juce::String& extraChildren)
    {
        juce::String text ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<valuetree>\n");

        for (const auto& parameter : parameters)
            text << "  <PARAM id=\"" << parameter.id << "\" value=\"" << parameter.value << "\"/>\n";

        return text + extraChildren + "</valuetree>\n";
    }

    // Sets all six parameters, so a load of this text leaves none of them at an earlier value.
    juce::String presetWithVantrel (const char* vantrelValue)
    {
        return presetText ({ { ParameterIds::vantrel, vantrelValue },
                             { ParameterIds::mix, "0.8" },
                             { ParameterIds::sparkle, "0" },
                             { ParameterIds::mode, "1" },
                             { ParameterIds::volume, "0" },
                             { ParameterIds::stereo, "0" } });
    }

    std::vector<std::string> toVector (const juce::StringArray& names)
    {
        std::vector<std::string> result;

        for (const auto& name : names)
            result.push_back (name.toStdString());

        return result;
    }

    // The tree is compared as XML text, so the order of children counts, and the floats must match
    // exactly.
    bool StateSnapshot::operator== (const StateSnapshot& other) const
    {
        return tree == other.tree && parameterValues == other.parameterValues && canUndo == other.canUndo
               && currentPresetName == other.currentPresetName;
    }

    PresetManagerTest::PresetManagerTest()
        : processor (std::make_unique<TemplateProcessor>())
    {
    }

    juce::File PresetManagerTest::documentsPresets() const
    {
        return temporaryHome.documents().getChildFile ("Zorvi/Ombrix/Vantrel/PluginPresets");
    }

    juce::File PresetManagerTest::musicPresets() const
    {
        return temporaryHome.music().getChildFile ("Zorvi/Ombrix/Vantrel/PluginPresets");
    }

    // Returns the plain value, not the normalised one. The id must exist, because an unknown one
    // gives a null pointer.
    float PresetManagerTest::parameterValue (const char* id) const
    {
        return processor->apvts.getRawParameterValue (id)->load();
    }

    // "M:Bass/" makes a folder under the music presets; without the final slash it would be a
    // preset file. Any other two-character prefix selects the documents folder.
    void PresetManagerTest::createEntries (const std::vector<std::string>& entries) const
    {
        for (const auto& entry : entries)
        {
            const juce::String text (entry);
            const auto root = text.startsWith ("M:") ? musicPresets() : documentsPresets();
            const auto path = text.substring (2);

            if (path.endsWith ("/"))
                root.getChildFile (path).createDirectory();
            else
                writeFile (root.getChildFile (path), presetWithVantrel ("0.5"));
        }
    }

    void PresetManagerTest::changeParameterWithUndo (const char* id, float normalisedValue)
    {
        // A new transaction keeps this change from merging into an earlier undo step.
        processor->undoManager.beginNewTransaction();
        processor->apvts.getParameter (id)->setValueNotifyingHost (normalisedValue);

        // The parameter tree copies changed values into its state, through the undo manager, before a copy.
        processor->apvts.copyState();
    }

    StateSnapshot PresetManagerTest::snapshot()
    {
        StateSnapshot result;
        result.currentPresetName = presets().currentPresetName();
        // Tree and atomics are recorded separately, since a value can reach one without the other.
        result.tree = processor->apvts.state.toXmlString();

        for (const auto* id : { ParameterIds::vantrel,
                                ParameterIds::mix,
                                ParameterIds::sparkle,
                                ParameterIds::mode,
                                ParameterIds::volume,
                                ParameterIds::stereo })
            result.parameterValues.push_back (parameterValue (id));

        result.canUndo = processor->undoManager.canUndo();
        return result;
    }

    bool writeFile (const juce::File& file, const juce::String& text)
    {
        return writeFile (file, juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()));
    }

    // Creates missing parent folders and returns false on failure. Deleting a file that does not
    // exist counts as success, so the empty case works for new paths too.
    bool writeFile (const juce::File& file, const juce::MemoryBlock& bytes)
    {
        file.getParentDirectory().createDirectory();

        // replaceWithData deletes the file when it is given no bytes.
        if (bytes.isEmpty())
            return file.deleteFile() && file.create();

        return file.replaceWithData (bytes.getData(), bytes.getSize());
    }
} // namespace PresetTesting
