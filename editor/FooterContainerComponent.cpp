#include "FooterContainerComponent.h"

namespace Halvoran
{
    namespace
    {
        constexpr int pollIntervalMilliseconds = 50;
        constexpr int labelLeftOffset = 10;
    } // namespace

    FooterContainerComponent::FooterContainerComponent (const juce::String& /*name*/,
                                                        juce::AudioProcessorValueTreeState& state,
                                                        juce::String* helpTextToShow,
                                                        juce::StringPairArray assets)
        : helpText (helpTextToShow)
        , assetPaths (std::move (assets))
        , valueTreeState (state)
    {
        // The label is redrawn only when its text changes, so the strip is kept as an image between changes.
        setBufferedToImage (true);
        startTimer (pollIntervalMilliseconds);
        addAndMakeVisible (helpLabel);
        helpLabel.setColour (juce::Label::textColourId, juce::Colours::white.withAlpha (0.25f));
    }

    FooterContainerComponent::~FooterContainerComponent() { stopTimer(); }

    void FooterContainerComponent::resized()
    {
        const auto fontHeight = (float) (int) ((float) getHeight() * 0.8f);
        helpLabel.setFont (juce::Font (fontHeight));

        // As wide as the footer although it starts further in: the label's last pixels are clipped.
        helpLabel.setBounds (labelLeftOffset, 0, getWidth(), getHeight());
    }

    void FooterContainerComponent::timerCallback()
    {
        if (helpText == nullptr || helpLabel.getText() == *helpText)
            return;

        helpLabel.setText (*helpText, juce::sendNotificationAsync);
        repaint();
    }
} // namespace Halvoran
