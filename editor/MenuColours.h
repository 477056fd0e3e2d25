#pragma once

#include "editor/lookandfeel/Combobox_white_lnf.h"

namespace Halvoran
{
    /** The colours that both of the window's combo boxes draw with: dark box text over the window's picture and
        a light menu with a dark ticked entry. The item text keeps the look's own colour. */
    inline void applyMenuColours (Combobox_white_lnf& look)
    {
        look.boxTextColour = juce::Colours::black.withAlpha (0.6f);
        look.menuBackgroundColour = juce::Colour (0xffdee4e4);
        look.highlightFillColour = juce::Colour (0xffd4dada);
        look.tickedFillColour = juce::Colour (0xff303030);
        look.tickedTextColour = juce::Colour (0xffdee4e4);
    }
} // namespace Halvoran
