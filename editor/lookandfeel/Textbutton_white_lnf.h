#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Halvoran
{
    /** Draws a text button as one of the embedded icon pictures, chosen by iconType and by the button's own
        hover and toggle state, with the button's text on top; no background is drawn.

        Each instance decodes its nine pictures once, in its constructor. Message thread only.
    */
    class Textbutton_white_lnf : public juce::LookAndFeel_V4
    {
    public:
        Textbutton_white_lnf();
        ~Textbutton_white_lnf() override;

        void drawButtonBackground (juce::Graphics& g,
                                   juce::Button& button,
                                   const juce::Colour& backgroundColour,
                                   bool shouldDrawButtonAsHighlighted,
                                   bool shouldDrawButtonAsDown) override;
        void drawButtonText (juce::Graphics& g,
                             juce::TextButton& button,
                             bool shouldDrawButtonAsHighlighted,
                             bool shouldDrawButtonAsDown) override;

        /** The icon set: 0 save, 1 previous (up arrow), 2 next (down arrow), 3 two-state toggle; any other value
            draws no picture. */
        int iconType = -1;

    private:
        void drawButtonIcon (juce::Graphics& g, bool isHovered, bool isToggledOn, juce::Rectangle<float> target) const;
        const juce::Image* pickIcon (bool isHovered, bool isToggledOn) const;

        juce::Image saveImage;
        juce::Image saveOverImage;
        juce::Image scrollUpImage;
        juce::Image scrollUpOverImage;
        juce::Image scrollDownImage;
        juce::Image scrollDownOverImage;
        juce::Image toggleImage;
        juce::Image toggleOverImage;
        juce::Image toggleDownImage;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Textbutton_white_lnf)
    };
} // namespace Halvoran
