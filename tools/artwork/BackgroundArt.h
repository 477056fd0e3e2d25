#pragma once

#include "Lettering.h"

namespace artwork
{
    /** The window face, 631 x 385 without alpha: the dark preset bar, the brushed control panel with its slots,
    knob bodies and labels, and the footer strip. The editor stretches it over the whole window and draws the
    controls on top, so every position here follows the editor's layout at this size. */
    juce::Image paintWindowFace (const Lettering& lettering);
} // namespace artwork
