/*
 * Builds plain text lines about a loaded plug-in and leaves printing to the caller. describePlugin
 * reads the instance's description, first buses and processor properties, then appends the lines
 * of describeParameters under their own heading. Nothing here changes a parameter.
 */
#include "PluginReport.h"

namespace
{
    juce::String describeBus (const juce::AudioProcessor::Bus* bus)
    {
        // getBus returns null when the plug-in has no bus in that direction, as with an instrument
        // that takes no audio input.
        if (bus == nullptr)
            return "none";

        // A disabled bus has an empty channel set, so it reports 0 channels as well as the suffix.
        const auto set = bus->getCurrentLayout();
        return "\"" + bus->getName() + "\" " + set.getDescription() + " (" + juce::String (set.size()) + " channels)"
               + (bus->isEnabled() ? "" : ", disabled");
    }
} // namespace

juce::StringArray describePlugin (juce::AudioPluginInstance& instance)
{
    const auto description = instance.getPluginDescription();
    juce::StringArray lines;

    lines.add ("Name: " + description.name);
    lines.add ("Vendor: " + description.manufacturerName);
    lines.add ("Version: " + description.version);
    lines.add ("Category: " + description.category);
    lines.add ("Input bus: " + describeBus (instance.getBus (true, 0)));
    lines.add ("Output bus: " + describeBus (instance.getBus (false, 0)));
    // Gives "in out" when both hold and "none" when neither does.
    lines.add ("MIDI: " + juce::String (instance.acceptsMidi() ? "in " : "") + (instance.producesMidi() ? "out" : "")
               + (instance.acceptsMidi() || instance.producesMidi() ? "" : "none"));
    lines.add ("Latency: " + juce::String (instance.getLatencySamples()) + " samples");
    lines.add ("Tail: " + juce::String (instance.getTailLengthSeconds()) + " s");
    lines.add ("Programs: " + juce::String (instance.getNumPrograms()));
    lines.add ("Parameters:");
    lines.addArray (describeParameters (instance));
    return lines;
}

juce::StringArray describeParameters (juce::AudioPluginInstance& instance)
{
    juce::StringArray lines;
    int index = 0;

    for (auto* parameter : instance.getParameters())
    {
        const auto defaultValue = parameter->getDefaultValue();
        // The index is raised before use, so numbering starts at 1. getText formats the default
        // without setting it, so the current value stays as it is; a default of 0.5 prints as
        // 0.5000 followed by the plug-in's own text for it.
        lines.add ("  " + juce::String (++index) + ". " + parameter->getName (256) + ": default "
                   + juce::String (defaultValue, 4) + " (" + parameter->getText (defaultValue, 256) + ")" + ", value "
                   + parameter->getCurrentValueAsText());
    }

    return lines;
}
