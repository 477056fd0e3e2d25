#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Halvoran
{
    /** Draws a rotary slider as a single outlined needle and nothing else: the dial around it is part of the
        picture behind the control. Message thread only.
    */
    class LNF_BoundRotaryWhiteSlider : public juce::LookAndFeel_V4
    {
    public:
        LNF_BoundRotaryWhiteSlider();
        ~LNF_BoundRotaryWhiteSlider() override;

        void drawRotarySlider (juce::Graphics& g,
                               int x,
                               int y,
                               int width,
                               int height,
                               float sliderPosProportional,
                               float rotaryStartAngle,
                               float rotaryEndAngle,
                               juce::Slider& slider) override;

        /** The needle's width as a fraction of the knob's diameter; read on every draw. */
        float pointerWidthFactor = 0.175f;

        /** The needle's fill; it is always drawn at alpha 0xb2. */
        juce::Colour pointerColour { 0xffafafaf };

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LNF_BoundRotaryWhiteSlider)
    };
} // namespace Halvoran
