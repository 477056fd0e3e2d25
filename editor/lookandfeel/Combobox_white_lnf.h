#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Halvoran
{
    /** Draws a combo box as nothing but its centred bold text (over an optional picture) and its popup menu as
        a flat panel whose ticked and highlighted items get a rounded fill.

        Every paint of the box records the box's area in boxArea; the popup's fonts and the items' text offset
        are sized from it, so one instance serves exactly one box. Message thread only.
    */
    class Combobox_white_lnf : public juce::LookAndFeel_V4
    {
    public:
        Combobox_white_lnf();
        ~Combobox_white_lnf() override;

        void drawPopupMenuBackground (juce::Graphics& g, int width, int height) override;
        void drawPopupMenuItem (juce::Graphics& g,
                                const juce::Rectangle<int>& area,
                                bool isSeparator,
                                bool isActive,
                                bool isHighlighted,
                                bool isTicked,
                                bool hasSubMenu,
                                const juce::String& text,
                                const juce::String& shortcutKeyText,
                                const juce::Drawable* icon,
                                const juce::Colour* textColour) override;
        void drawPopupMenuSectionHeader (juce::Graphics& g,
                                         const juce::Rectangle<int>& area,
                                         const juce::String& sectionName) override;
        juce::Font getPopupMenuFont() override;

        void drawComboBox (juce::Graphics& g,
                           int width,
                           int height,
                           bool isButtonDown,
                           int buttonX,
                           int buttonY,
                           int buttonW,
                           int buttonH,
                           juce::ComboBox& box) override;
        juce::Label* createComboBoxTextBox (juce::ComboBox& box) override;
        void positionComboBoxText (juce::ComboBox& box, juce::Label& label) override;

        /** The area of the box as of its last paint: the text label's corner with the whole box's size. */
        juce::Rectangle<int> boxArea;

        /** Full path of a picture drawn behind the box text; nothing is drawn while it is empty. */
        juce::String imageFile;

        juce::Colour boxTextColour { juce::Colours::whitesmoke.withAlpha ((juce::uint8) 0xb2) };
        juce::Colour menuBackgroundColour { juce::Colours::whitesmoke };
        juce::Colour itemTextColour { 0xff262626 };
        juce::Colour tickedTextColour { 0xff262626 };
        juce::Colour tickedFillColour { juce::Colours::blue.withAlpha ((juce::uint8) 0x33) };
        juce::Colour highlightFillColour { juce::Colours::blue.withAlpha ((juce::uint8) 0x33) };

    private:
        juce::Font makeMenuFont (float boxHeightFactor) const;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Combobox_white_lnf)
    };
} // namespace Halvoran
