#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace Halvoran
{
    /** The strip at the bottom of the editor that shows the help line in a faint white label.

        It polls the editor's help text every 50 ms and changes the label, and repaints, only when the text really
        changed; the other containers write the help text on mouse and value events. Message thread only.
    */
    class FooterContainerComponent
        : public juce::Component
        , public juce::Timer
    {
    public:
        /** `helpText` is the editor's help line and must outlive the footer; the name and `assetPaths` are kept
            unread. */
        FooterContainerComponent (const juce::String& name,
                                  juce::AudioProcessorValueTreeState& state,
                                  juce::String* helpText,
                                  juce::StringPairArray assetPaths);
        ~FooterContainerComponent() override;

        void resized() override;
        void timerCallback() override;

    private:
        juce::Label helpLabel { {}, {} };
        juce::String* helpText = nullptr;
        juce::StringPairArray assetPaths;
        juce::AudioProcessorValueTreeState& valueTreeState;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FooterContainerComponent)
    };
} // namespace Halvoran
