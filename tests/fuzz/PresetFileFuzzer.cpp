// Arbitrary bytes as the content of a preset file, loaded by name from the music preset folder as the
// preset bar loads a chosen preset.

#include "FuzzSupport.h"

namespace
{
    const char* const presetName = "Fuzzed";

    juce::File presetFile()
    {
        return FuzzSupport::musicPresetFolder().getChildFile (juce::String (presetName) + ".zor");
    }

    // A fuzzer whose file the preset service never finds would test nothing: a real preset must load.
    void checkThatPresetsAreFound()
    {
        TemplateProcessor saving;
        saving.presetManager.saveToFile (presetFile());

        TemplateProcessor loading;
        loading.presetManager.loadByName (presetName);

        if (loading.presetManager.currentPresetName() != presetName)
            FuzzSupport::fail ("a preset saved as " + presetFile().getFullPathName() + " does not load by name");
    }
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    FuzzSupport::initialise();
    checkThatPresetsAreFound();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    TemplateProcessor processor;
    FuzzSupport::writeFile (presetFile(), data, size);

    processor.presetManager.loadByName (presetName);
    FuzzSupport::checkRestoredProcessor (processor);
    return 0;
}
