#pragma once

#include "editor/PresetsContainer.h"

namespace Halvoran
{
    /** The strip across the top of the editor window; its only content is the preset bar, which it places.
        Message thread only. */
    class HeaderContainer : public juce::Component
    {
    public:
        /** The two leading strings are not used. The preset service, the parameter tree and `helpText` (the
            editor's help line) must outlive the header. */
        HeaderContainer (juce::String unusedSkinName,
                         juce::String unusedColourName,
                         Service::PresetManager& presetManager,
                         juce::AudioProcessorValueTreeState& apvts,
                         juce::String* helpText,
                         juce::StringPairArray assetPaths);
        ~HeaderContainer() override;

        void paint (juce::Graphics& g) override;
        void resized() override;

    private:
        juce::String* helpText;
        juce::StringPairArray assetPaths;
        juce::AudioProcessorValueTreeState& apvts;
        PresetsContainer presetsContainer;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HeaderContainer)
    };
} // namespace Halvoran
