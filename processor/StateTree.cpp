/*
 * Walks the processor's parameters, looks each ranged one up by ID among the new tree's direct
 * children, and appends a child built from the live value where none matches.
 */
#include "StateTree.h"

namespace StateTree
{
    void addMissingParameters (juce::AudioProcessorValueTreeState& apvts, juce::ValueTree& newState)
    {
        static const juce::Identifier parameterType ("PARAM"), idProperty ("id"), valueProperty ("value");

        for (auto* parameter : apvts.processor.getParameters())
        {
            const auto* ranged = dynamic_cast<const juce::RangedAudioParameter*> (parameter);

            if (ranged == nullptr || newState.getChildWithProperty (idProperty, ranged->getParameterID()).isValid())
                continue;

            juce::ValueTree child (parameterType);
            child.setProperty (idProperty, ranged->getParameterID(), nullptr);
            // getValue() is normalised to 0..1, but the tree stores real units: on a linear 0 to
            // 200 range, 0.25 is written as 50.
            child.setProperty (valueProperty, ranged->convertFrom0to1 (ranged->getValue()), nullptr);
            newState.appendChild (child, nullptr);
        }
    }
} // namespace StateTree
