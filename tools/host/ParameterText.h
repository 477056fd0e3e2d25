#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

/** The value texts that a hosted parameter takes, learnt from the texts the plug-in shows for it.

    A discrete parameter of a few steps (a choice, the host's Bypass) takes the text of one of its steps, without
    regard to case. Any other parameter takes a number between the numbers it shows at its two ends; Vantrel's
    integer Sparkle reaches a host as such a parameter, from 0 to 1. Call from the message thread: the texts
    come from the plug-in.
*/
class ParameterText
{
public:
    explicit ParameterText (const juce::AudioProcessorParameter& parameter);

    /** The normalised value that the text stands for, or nothing when the parameter does not take it. */
    std::optional<float> normalisedValueFor (const juce::String& text) const;

    /** What the parameter takes, for a message: "Vantrel, Reflective, Choral or Swirl", or
        "a number from 0.00 to 1.00". */
    juce::String describeAccepted() const;

private:
    std::optional<float> stepValueFor (const juce::String& text) const;
    std::optional<float> numberValueFor (const juce::String& text) const;

    const juce::AudioProcessorParameter& parameter;
    juce::StringArray stepTexts;
    juce::String lowestText;
    juce::String highestText;

    JUCE_DECLARE_NON_COPYABLE (ParameterText)
};
