#pragma once

#include "Lettering.h"

namespace artwork
{
    /** The small pictures that the editor's looks draw over the window face. */
    namespace icons
    {
        /** 200 x 29: a mode name in dark bold letters, stamped into the metal. */
        juce::Image paintTitle (const Lettering& lettering, const juce::String& word);

        /** 53 x 52: a light key with a save symbol cut out of it. */
        juce::Image paintSave (float grey);

        /** 53 x 29: a rounded triangle pointing up or down. */
        juce::Image paintScroll (bool pointsUp, float grey);

        /** 53 x 40: a slim, slightly tilted four-pointed star. */
        juce::Image paintStar (float grey);

        /** 25 x 15: a switch with its knob at the left (off) or the right (on) end of the track. */
        juce::Image paintLatch (bool on);

        /** 53 x 110: plain white, without alpha. */
        juce::Image paintBlank();
    } // namespace icons
} // namespace artwork
