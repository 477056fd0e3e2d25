/*
 * Hosts the preset bar as its single child: the constructor passes it the preset service, the
 * parameter tree, the help string and the asset paths, and resized() places it.
 */
#include "HeaderContainer.h"

namespace Halvoran
{
    // The bar is built from the members apvts, helpText and assetPaths, so the class must keep
    // declaring them before it.
    HeaderContainer::HeaderContainer (juce::String,
                                      juce::String,
                                      Service::PresetManager& presetManager,
                                      juce::AudioProcessorValueTreeState& apvtsToUse,
                                      juce::String* helpTextToWrite,
                                      juce::StringPairArray assetPathsToKeep)
        : helpText (helpTextToWrite)
        , assetPaths (assetPathsToKeep)
        , apvts (apvtsToUse)
        , presetsContainer (presetManager, apvts, helpText, assetPaths)
    {
        addAndMakeVisible (presetsContainer);
    }

    HeaderContainer::~HeaderContainer() = default;

    void HeaderContainer::paint (juce::Graphics&) {}

    // The bar spans the full width, 7.5 % of the header's height below its top and 80 % of that height tall.
    void HeaderContainer::resized()
    {
        const auto height = (float) getHeight();
        // A header 80 high puts the bar at y 6 with a height of 64.
        presetsContainer.setBounds (0,
                                    juce::roundToInt (height * 0.075f),
                                    getWidth(),
                                    juce::roundToInt (height * 0.8f));
    }
} // namespace Halvoran
