/*
 * Finds a VST3 plug-in on disk, creates an instance, makes it ready to process stereo and sets its
 * parameters from text. load runs the whole path: describe resolves the bundle and lists its
 * plug-ins, the format manager creates the first one, and prepare sets the layout and rate.
 * prepare can also be called on its own for an instance that already exists. Parameter changes go
 * through findParameter, then ParameterText, which decides whether the text is accepted.
 */
#include "PluginLoader.h"

#include "ParameterText.h"

// The manager takes ownership of the format. VST3 is the one format added, so load can create
// nothing else.
PluginLoader::PluginLoader() { formatManager.addFormat (new juce::VST3PluginFormat()); }

juce::File PluginLoader::resolveBundle (const juce::File& plugin)
{
#if JUCE_WINDOWS
    // JUCE's Windows hosting scans the library inside the bundle, not the bundle folder.
    if (plugin.isDirectory())
    {
        // The inner library has the same name as the bundle:
        // Vantrel.vst3/Contents/x86_64-win/Vantrel.vst3.
        const auto inner =
            plugin.getChildFile ("Contents").getChildFile ("x86_64-win").getChildFile (plugin.getFileName());
        if (inner.existsAsFile())
            return inner;
    }
#endif
    // A folder without such a library also ends up here and is left for the scan to judge.
    return plugin;
}

juce::File PluginLoader::defaultInstalledBundle()
{
#if JUCE_WINDOWS
    return juce::File::getSpecialLocation (juce::File::globalApplicationsDirectory)
        .getChildFile ("Common Files/VST3/Vantrel.vst3");
#else
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".vst3/Vantrel.vst3");
#endif
}

juce::OwnedArray<juce::PluginDescription> PluginLoader::describe (const juce::File& plugin)
{
    juce::OwnedArray<juce::PluginDescription> descriptions;
    juce::VST3PluginFormat format;
    format.findAllTypesForFile (descriptions, resolveBundle (plugin).getFullPathName());
    return descriptions;
}

std::unique_ptr<juce::AudioPluginInstance> PluginLoader::load (const juce::File& plugin,
                                                               double sampleRate,
                                                               int blockSize,
                                                               juce::String& errorMessage)
{
    const auto descriptions = describe (plugin);

    // Must come before the first description is dereferenced below.
    if (descriptions.isEmpty())
    {
        errorMessage = "No VST3 plug-in found in " + plugin.getFullPathName();
        return {};
    }

    // On failure the format manager writes the reason into errorMessage, so the null return needs
    // no text of its own.
    auto instance = formatManager.createPluginInstance (*descriptions[0], sampleRate, blockSize, errorMessage);

    if (instance == nullptr)
        return {};

    prepare (*instance, sampleRate, blockSize);
    return instance;
}

void PluginLoader::prepare (juce::AudioPluginInstance& instance, double sampleRate, int blockSize)
{
    // Starts from the current layout, so buses after the first in each direction keep their
    // channels. A plug-in without inputs or outputs is left without them.
    auto layout = instance.getBusesLayout();

    if (layout.inputBuses.size() > 0)
        layout.inputBuses.getReference (0) = juce::AudioChannelSet::stereo();
    if (layout.outputBuses.size() > 0)
        layout.outputBuses.getReference (0) = juce::AudioChannelSet::stereo();

    // Layout and rate come before prepareToPlay, where a plug-in sets up its buffers for the
    // channels and block size it has been given.
    instance.setBusesLayout (layout);
    instance.setRateAndBufferSizeDetails (sampleRate, blockSize);
    instance.prepareToPlay (sampleRate, blockSize);
}

juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& instance, const juce::String& name)
{
    // The first match wins when two names differ only in case. The instance owns the parameter, so
    // the pointer must not outlive it.
    for (auto* parameter : instance.getParameters())
        if (parameter->getName (256).equalsIgnoreCase (name))
            return parameter;

    return nullptr;
}

bool setParameterFromText (juce::AudioPluginInstance& instance,
                           const juce::String& name,
                           const juce::String& valueText,
                           juce::String& errorMessage)
{
    auto* parameter = findParameter (instance, name);

    if (parameter == nullptr)
    {
        errorMessage = "No parameter named " + name;
        return false;
    }

    const ParameterText texts (*parameter);
    const auto value = texts.normalisedValueFor (valueText);

    if (! value.has_value())
    {
        // Uses the parameter's own spelling of its name, not the one the caller typed.
        errorMessage =
            parameter->getName (256) + " cannot be set to \"" + valueText + "\": it takes " + texts.describeAccepted();
        return false;
    }

    // The value is normalised, 0 to 1, as ParameterText returned it.
    parameter->setValueNotifyingHost (*value);
    return true;
}
