// Writes the fuzzers' seed corpus with the shipped code: host state blocks as getStateInformation writes
// them, their XML texts, and preset files as the preset service saves them. Run once after a change of the
// state format and commit the result:
//     vantrel_fuzz_make_corpus tests/fuzz/corpus

#include "FuzzSupport.h"

#include <cstdio>

namespace
{
    struct Setting
    {
        const char* name;
        float vantrel, mix, sparkle, mode, volume, stereo;
        bool withEditorSize;
    };

    // Real values in each parameter's own range: the defaults, every mode, and the ends of every range.
    constexpr Setting settings[] = {
        { "default", 0.25f, 0.8f, 0.0f, 1.0f, 0.0f, 0.0f, false },
        { "vantrel-mode", 1.0f, 1.0f, 1.0f, 0.0f, 1.0f, 1.0f, true },
        { "reflective-mode", 0.0f, 0.0f, 0.0f, 1.0f, -1.0f, -1.0f, true },
        { "choral-mode", 0.6f, 0.35f, 1.0f, 2.0f, 0.5f, -0.25f, true },
        { "swirl-mode", 0.9f, 0.5f, 0.0f, 3.0f, -0.5f, 0.75f, false },
    };

    void apply (TemplateProcessor& processor, const Setting& setting)
    {
        const std::pair<const char*, float> values[] = {
            { "VANTREL", setting.vantrel }, { "MIX", setting.mix },       { "SPARKLE", setting.sparkle },
            { "MODE", setting.mode },       { "VOLUME", setting.volume }, { "STEREO", setting.stereo },
        };

        for (const auto& [id, value] : values)
        {
            auto* parameter = processor.apvts.getParameter (id);
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
        }

        if (setting.withEditorSize)
            processor.setSavedSize (566, 346);
    }

    bool write (const juce::File& file, const void* data, size_t size)
    {
        file.getParentDirectory().createDirectory();

        if (file.replaceWithData (data, size))
            return true;

        std::fprintf (stderr, "cannot write %s\n", file.getFullPathName().toRawUTF8());
        return false;
    }

    // The block as the state-block fuzzer's seed, and its XML text (after the magic number and the length,
    // without the terminating zero) as the state-text fuzzer's.
    bool writeStateBlock (const juce::File& corpus, const char* name, const juce::MemoryBlock& block)
    {
        const auto* bytes = static_cast<const char*> (block.getData());
        return write (corpus.getChildFile ("state_block").getChildFile (name), block.getData(), block.getSize())
               && write (corpus.getChildFile ("state_xml").getChildFile (name), bytes + 8, block.getSize() - 9);
    }

    // A parameter value as text that the framework does not write itself, in an otherwise default state.
    struct ValueText
    {
        const char* name;
        const char* parameterId;
        const char* text;
    };

    // On its skewed range this value moves by a float step at its first restore and again at the second.
    constexpr ValueText valueTexts[] = {
        { "vantrel-between-float-steps", "VANTREL", "0.0706238418" },
    };

    // The state as a preset file in the framework's default text format (as the preset bar's save writes
    // one) and as a host state block.
    bool writeWithValueText (const juce::File& corpus, const ValueText& valueText)
    {
        TemplateProcessor processor;
        auto state = processor.apvts.copyState();
        state.getChildWithProperty ("id", valueText.parameterId).setProperty ("value", valueText.text, nullptr);
        const auto xml = state.createXml();

        const auto presetFile =
            corpus.getChildFile ("preset_file").getChildFile (juce::String (valueText.name) + ".zor");
        presetFile.getParentDirectory().createDirectory();

        if (! xml->writeTo (presetFile))
        {
            std::fprintf (stderr, "cannot write %s\n", presetFile.getFullPathName().toRawUTF8());
            return false;
        }

        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (*xml, block);
        return writeStateBlock (corpus, valueText.name, block);
    }
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s corpus-folder\n", argv[0]);
        return 2;
    }

    const auto corpus = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    FuzzSupport::initialise();

    bool allWritten = true;

    for (const auto& setting : settings)
    {
        TemplateProcessor processor;
        apply (processor, setting);

        // A preset file as the preset bar's save writes it; the state saved after it carries its name.
        const auto presetFile = corpus.getChildFile ("preset_file").getChildFile (juce::String (setting.name) + ".zor");
        presetFile.getParentDirectory().createDirectory();
        processor.presetManager.saveToFile (presetFile);

        juce::MemoryBlock block;
        processor.getStateInformation (block);
        allWritten &= writeStateBlock (corpus, setting.name, block);
    }

    for (const auto& text : valueTexts)
        allWritten &= writeWithValueText (corpus, text);

    return allWritten ? 0 : 1;
}
