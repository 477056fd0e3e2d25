#include "ParameterText.h"

#include <cmath>
#include <cstdlib>

namespace
{
    // More steps than this are a range of numbers to a user, not a list of choices.
    constexpr int maxListedSteps = 32;

    juce::StringArray stepTextsOf (const juce::AudioProcessorParameter& parameter)
    {
        juce::StringArray texts;
        const auto steps = parameter.getNumSteps();

        if (! parameter.isDiscrete() || steps < 2 || steps > maxListedSteps)
            return texts;

        for (int step = 0; step < steps; ++step)
            texts.add (parameter.getText ((float) step / (float) (steps - 1), 256));

        return texts;
    }

    juce::String listOfChoices (const juce::StringArray& texts)
    {
        if (texts.size() < 2)
            return texts.joinIntoString ({});

        juce::StringArray allButLast (texts);
        allButLast.removeRange (texts.size() - 1, 1);
        return allButLast.joinIntoString (", ") + " or " + texts[texts.size() - 1];
    }

    // The text as a number, or nothing when it is not one as a whole (or not finite).
    std::optional<double> readNumber (const juce::String& text)
    {
        const auto digits = text.trim().toStdString();

        if (digits.empty() || ! juce::String (digits).containsOnly ("0123456789+-.eE"))
            return {};

        char* end = nullptr;
        const auto number = std::strtod (digits.c_str(), &end);

        if (end != digits.c_str() + digits.size() || ! std::isfinite (number))
            return {};

        return number;
    }

    bool isWholeNumberText (const juce::String& text)
    {
        const auto trimmed = text.trim();
        return readNumber (trimmed).has_value() && trimmed.containsOnly ("0123456789+-");
    }
} // namespace

ParameterText::ParameterText (const juce::AudioProcessorParameter& parameterToRead)
    : parameter (parameterToRead)
    , stepTexts (stepTextsOf (parameterToRead))
    , lowestText (parameterToRead.getText (0.0f, 256))
    , highestText (parameterToRead.getText (1.0f, 256))
    , wholeNumbers (isWholeNumberText (lowestText) && isWholeNumberText (highestText))
{
}

std::optional<float> ParameterText::normalisedValueFor (const juce::String& text) const
{
    return stepTexts.isEmpty() ? numberValueFor (text.trim()) : stepValueFor (text.trim());
}

juce::String ParameterText::describeAccepted() const
{
    if (! stepTexts.isEmpty())
        return listOfChoices (stepTexts);

    return juce::String (wholeNumbers ? "a whole number" : "a number") + " from " + lowestText + " to " + highestText;
}

// The plug-in converts its own text of the step, so a step reaches it exactly as when the text was typed as shown.
std::optional<float> ParameterText::stepValueFor (const juce::String& text) const
{
    for (const auto& stepText : stepTexts)
        if (stepText == text)
            return parameter.getValueForText (stepText);

    return {};
}

std::optional<float> ParameterText::numberValueFor (const juce::String& text) const
{
    const auto number = readNumber (text);

    // A parameter that shows whole numbers at both ends reads a text as a whole number (JUCE's integer
    // parameter turns "0.5" into 0), so a fraction would silently become another value.
    if (! number.has_value() || (wholeNumbers && std::floor (*number) != *number))
        return {};

    // Ends whose texts are no numbers bound nothing.
    const auto lowest = readNumber (lowestText).value_or (-HUGE_VAL);
    const auto highest = readNumber (highestText).value_or (HUGE_VAL);

    if (*number < juce::jmin (lowest, highest) || *number > juce::jmax (lowest, highest))
        return {};

    return parameter.getValueForText (text);
}
