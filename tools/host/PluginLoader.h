#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Loads a VST3 plug-in the way a DAW does, through JUCE's VST3 hosting, and prepares it for stereo
    processing. Call from the message thread. */
class PluginLoader
{
public:
    PluginLoader();

    /** The plug-in's descriptions as the VST3 format reports them; empty when the file is no VST3 plug-in. */
    juce::OwnedArray<juce::PluginDescription> describe (const juce::File& plugin);

    /** A new instance of the first plug-in in the file, with a stereo-in, stereo-out layout, prepared for
        the given rate and block size. Null with errorMessage set when it cannot be loaded. */
    std::unique_ptr<juce::AudioPluginInstance> load (const juce::File& plugin,
                                                     double sampleRate,
                                                     int blockSize,
                                                     juce::String& errorMessage);

    /** Prepares an instance again (the host's re-activation). */
    static void prepare (juce::AudioPluginInstance& instance, double sampleRate, int blockSize);

    /** The file that JUCE's VST3 hosting must be given for a bundle: the bundle on Linux, its inner library on
        Windows. Other paths are returned unchanged. */
    static juce::File resolveBundle (const juce::File& plugin);

    /** The default install location of the Vantrel bundle for this user. */
    static juce::File defaultInstalledBundle();

private:
    juce::AudioPluginFormatManager formatManager;

    JUCE_DECLARE_NON_COPYABLE (PluginLoader)
};

/** The hosted parameter whose name is `name` (without regard to case), or null. */
juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& instance, const juce::String& name);

/** Sets a parameter from a text the plug-in shows for its values ("0.5", "Swirl"), as a host's generic editor
    does (see ParameterText for what each parameter takes). The change reaches the next processed block.
    Returns false and sets nothing, with errorMessage saying why, when no parameter has that name or the
    parameter does not take the text. */
bool setParameterFromText (juce::AudioPluginInstance& instance,
                           const juce::String& name,
                           const juce::String& valueText,
                           juce::String& errorMessage);
