/*
 * Converts the slider's proportional position into an angle and draws a needle at that angle
 * around the centre of the given area. The shape is rebuilt on each draw, so no state is carried
 * from one draw to the next.
 */
#include "LNF_BoundRotaryWhiteSlider.h"

namespace Halvoran
{
    namespace
    {
        const juce::Colour needleOutlineColour { 0xff060606 };
    }

    LNF_BoundRotaryWhiteSlider::LNF_BoundRotaryWhiteSlider() = default;
    LNF_BoundRotaryWhiteSlider::~LNF_BoundRotaryWhiteSlider() = default;

    void LNF_BoundRotaryWhiteSlider::drawRotarySlider (juce::Graphics& g,
                                                       int x,
                                                       int y,
                                                       int width,
                                                       int height,
                                                       float sliderPosProportional,
                                                       float rotaryStartAngle,
                                                       float rotaryEndAngle,
                                                       juce::Slider& /*slider*/)
    {
        // The margin follows the height even when the width is the smaller side, as the artwork was drawn.
        const auto radius = (float) juce::jmin (width / 2, height / 2) - (float) height * 0.1f;
        // For a 100 x 100 area the radius is 50 - 10 = 40, and the default factor makes the needle
        // 80 * 0.175 = 14 wide.
        const auto needleWidth = (radius + radius) * pointerWidthFactor;

        // Upright above the centre, from 0.05 of the radius out to the radius itself.
        juce::Path needle;
        needle.addRectangle (-needleWidth * 0.5f, -radius, needleWidth, radius * 0.95f);

        // Position 0 gives the start angle, 1 the end angle and 0.5 the angle midway.
        const auto angle = (rotaryEndAngle - rotaryStartAngle) * sliderPosProportional + rotaryStartAngle;
        // The rotation must come before the move, because the needle is built around the origin;
        // in the other order it would swing away from the knob's centre.
        needle.applyTransform (juce::AffineTransform::rotation (angle).translated ((float) x + (float) width * 0.5f,
                                                                                   (float) y + (float) height * 0.5f));

        g.setColour (pointerColour.withAlpha (0.7f));
        g.fillPath (needle);

        // Stroked after the fill so that the outline stays on top of it.
        g.setColour (needleOutlineColour);
        g.strokePath (needle, juce::PathStrokeType (1.0f));
    }
} // namespace Halvoran
