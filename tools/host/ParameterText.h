#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

/** The value texts that a hosted parameter takes, learnt from the texts the plug-in shows for it.

    A discrete parameter of a few steps (a choice, the host's Bypass) takes the text of one of its steps as the
    plug-in shows it. Any other parameter takes a number between the numbers it shows at its two ends, a whole
    number when both of those are whole; Vantrel's integer Sparkle reaches a host as such a parameter, from 0
    to 1. Call from the message thread: the texts come from the plug-in.
*/
class ParameterText
{
public:
    explicit ParameterText (const juce::AudioProcessorParameter& parameter);

    /** The normalised value that the text stands for, or nothing when the parameter does not take it. */
    std::optional<float> normalisedValueFor (const juce::String& text) const;

    /** What the parameter takes, for a message: "Vantrel, Reflective, Choral or Swirl", "a number from 0.00
        to 1.00" or "a whole number from 0 to 1". */
    juce::String describeAccepted() const;

private:
    std::optional<float> stepValueFor (const juce::String& text) const;
    std::optional<float> numberValueFor (const juce::String& text) const;

    const juce::AudioProcessorParameter& parameter;
    juce::StringArray stepTexts;
    juce::String lowestText;
    juce::String highestText;
    bool wholeNumbers;

    JUCE_DECLARE_NON_COPYABLE (ParameterText)
};
