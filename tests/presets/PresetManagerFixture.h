#pragma once

#include "helpers/TemporaryHome.h"
#include "processor/TemplateProcessor.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace PresetTesting
{
    /** One PARAM child of a handwritten preset file. */
    struct Parameter
    {
        const char* id;
        const char* value;
    };

    /** A preset file's text: the state root with the given PARAM children, then `extraChildren` verbatim. */
    juce::String presetText (std::initializer_list<Parameter> parameters, const juce::String& extraChildren = {});

    /** A preset of every parameter at its default but "VANTREL", which tells which file was loaded. */
    juce::String presetWithVantrel (const char* vantrelValue);

    std::vector<std::string> toVector (const juce::StringArray& names);

    /** What a preset operation may change: the whole tree, the audio thread's values, undo and the names. */
    struct StateSnapshot
    {
        juce::String tree;
        std::vector<float> parameterValues;
        bool canUndo = false;
        juce::String currentPresetName;

        bool operator== (const StateSnapshot& other) const;
    };

    /** A processor built inside a temporary home, so that its preset folders lie in a fresh folder. */
    class PresetManagerTest : public TestHelpers::TemporaryHomeTest
    {
    protected:
        PresetManagerTest();

        juce::File documentsPresets() const;
        juce::File musicPresets() const;

        Halvoran::Service::PresetManager& presets() { return processor->presetManager; }
        float parameterValue (const char* id) const;

        /** Entries below the preset folders: "M:" or "D:" names the music or the documents preset folder,
            a trailing slash makes a folder, anything else a file holding a valid preset. */
        void createEntries (const std::vector<std::string>& entries) const;

        /** Moves a parameter as a control gesture does, so that the change enters the undo history. */
        void changeParameterWithUndo (const char* id, float normalisedValue);

        StateSnapshot snapshot();

        std::unique_ptr<TemplateProcessor> processor;
    };

    bool writeFile (const juce::File& file, const juce::String& text);
    bool writeFile (const juce::File& file, const juce::MemoryBlock& bytes);
} // namespace PresetTesting
