#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Halvoran
{
    /** Draws a slider whose value is exactly 0 or 1 as a two-state latch picture over its whole area; any other
        value draws nothing. The picture is decoded on every draw. Message thread only.
    */
    class LNF_HorizontalWhiteSlider : public juce::LookAndFeel_V4
    {
    public:
        LNF_HorizontalWhiteSlider();
        ~LNF_HorizontalWhiteSlider() override;

        void drawLinearSlider (juce::Graphics& g,
                               int x,
                               int y,
                               int width,
                               int height,
                               float sliderPos,
                               float minSliderPos,
                               float maxSliderPos,
                               juce::Slider::SliderStyle style,
                               juce::Slider& slider) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LNF_HorizontalWhiteSlider)
    };
} // namespace Halvoran
