#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** What a host shows of a loaded plug-in: identity, buses, latency, tail and parameters, one item per line. */
juce::StringArray describePlugin (juce::AudioPluginInstance& instance);

/** One line per parameter: index, name, default (normalised and as text) and current value text. */
juce::StringArray describeParameters (juce::AudioPluginInstance& instance);
