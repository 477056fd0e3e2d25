#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Helpers for trees that are about to replace the parameter tree's state (a host state or a preset file). */
namespace StateTree
{
    /** Appends to `newState` a "PARAM" child holding the parameter's current value for every parameter of
        `apvts` that `newState` has no child for, so that replacing the state leaves such parameters where
        they are instead of resetting them to their defaults. */
    void addMissingParameters (juce::AudioProcessorValueTreeState& apvts, juce::ValueTree& newState);
} // namespace StateTree
