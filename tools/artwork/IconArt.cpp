/*
 * Draws the small images for the editor's controls purely from geometry, with no source bitmaps.
 * Each painter builds vector paths, turns them into coverage masks of the image's size and lays
 * tones through those masks onto a canvas, from back to front, so the order of the paint calls
 * decides what stays visible. Relief comes from one recurring step: a mask moved down a pixel,
 * minus the original, leaves a thin line along the lower edges. The functions share no state and
 * can be called in any order.
 */
#include "IconArt.h"

#include "Raster.h"

#include <cmath>

namespace artwork::icons
{
    namespace
    {
        // The waist is the distance of each curve's control point from the centre, not of the
        // curve itself. A quadratic passes halfway between its chord and that point: with radius
        // 16 and waist 3.4 the chord's middle is 11.3 out, so the star narrows to about 7.4.
        juce::Path makeStar (juce::Point<float> centre, float outerRadius, float waist, float tiltRadians)
        {
            // four tips joined by curves that bow towards the centre, which keeps the arms slim
            juce::Path star;

            for (int i = 0; i < 4; ++i)
            {
                const auto angle = tiltRadians + juce::MathConstants<float>::halfPi * (float) i;
                const auto next = angle + juce::MathConstants<float>::halfPi;
                const auto tip = centre.getPointOnCircumference (outerRadius, angle);
                const auto nextTip = centre.getPointOnCircumference (outerRadius, next);
                const auto bow = centre.getPointOnCircumference (waist, (angle + next) * 0.5f);

                // Only the first tip opens the outline; each later curve starts where the previous
                // one ended, and the fourth returns to the first tip.
                if (i == 0)
                    star.startNewSubPath (tip);

                star.quadraticTo (bow, nextTip);
            }

            star.closeSubPath();
            return star;
        }
    } // namespace

    juce::Image paintTitle (const Lettering& lettering, const juce::String& word)
    {
        constexpr int width = 200, height = 29;
        // centred a little left of the middle: the editor draws the title so that this column sits over the knob
        const auto words = lettering.makeLine (word, 16.0f, 91.0f, 22.5f, 0.04f);
        const auto ink = Mask::fromPath (words, width, height);

        Canvas canvas (width, height);
        // The light line under the letters makes them look cut into the panel. The ink is
        // subtracted so that the line does not show through soft letter edges.
        canvas.paint (ink.shifted (0.0f, 1.0f).minus (ink), Tone::grey (255.0f, 130.0f));
        canvas.paint (ink, verticalRamp (6.0f, 23.0f, 57.0f, 43.0f));
        return canvas.toImage (juce::Image::ARGB);
    }

    // The grey is the middle of the key's shading, which runs from 8 levels lighter at the top to
    // 8 darker at the bottom.
    juce::Image paintSave (float grey)
    {
        constexpr int width = 53, height = 52;
        const juce::Rectangle<float> key (5.5f, 5.0f, 42.0f, 42.0f);
        const auto cx = key.getCentreX();

        juce::Path keyShape;
        keyShape.addRoundedRectangle (key, 7.0f);

        juce::Path symbol;
        symbol.addRoundedRectangle (cx - 3.0f, 12.5f, 6.0f, 14.0f, 1.2f);
        juce::Path head;
        // The head is rounded in a path of its own, because the shaft and the bar already have
        // their corner radii. It begins at 23, above the shaft's end at 26.5, so the two overlap
        // and join into one arrow.
        head.addTriangle (cx - 9.5f, 23.0f, cx + 9.5f, 23.0f, cx, 33.0f);
        symbol.addPath (head.createPathWithRoundedCorners (1.5f));
        symbol.addRoundedRectangle (cx - 11.5f, 35.5f, 23.0f, 4.5f, 2.25f);

        const auto keyMask = Mask::fromPath (keyShape, width, height);
        const auto symbolMask = Mask::fromPath (symbol, width, height);
        // The symbol is a hole in the key rather than a painted shape, so whatever lies behind the
        // image shows through it. Rim and shade are multiplied by this mask to keep them out of
        // the hole.
        const auto face = keyMask.minus (symbolMask);

        Canvas canvas (width, height);
        canvas.paint (face, verticalRamp (key.getY(), key.getBottom(), grey + 8.0f, grey - 8.0f));

        // a thin lit rim along the key's top edge, and a faint shade on the face just below each cut-out edge
        const auto rim = keyMask.minus (keyMask.shifted (0.0f, 1.0f)).times (face);
        canvas.paint (rim, Tone::grey (255.0f, 70.0f));
        const auto cutShade = symbolMask.shifted (0.0f, 1.0f).minus (symbolMask).times (face);
        canvas.paint (cutShade, Tone::grey (0.0f, 60.0f));
        return canvas.toImage (juce::Image::ARGB);
    }

    juce::Image paintScroll (bool pointsUp, float grey)
    {
        constexpr int width = 53, height = 29;
        // Swapping tip and base mirrors the triangle within the same 6.5 to 22.5 band. The
        // centroid is a third of the way from base to tip: about 17.2 pointing up and 11.8
        // pointing down.
        const auto tipY = pointsUp ? 6.5f : 22.5f;
        const auto baseY = pointsUp ? 22.5f : 6.5f;
        // the shading is centred on the triangle's centroid, so both directions average the same grey
        const auto centroidY = baseY + (tipY - baseY) / 3.0f;

        juce::Path triangle;
        triangle.addTriangle (9.0f, baseY, 44.0f, baseY, 26.5f, tipY);
        const auto shape = Mask::fromPath (triangle.createPathWithRoundedCorners (2.0f), width, height);

        Canvas canvas (width, height);
        canvas.paint (shape, verticalRamp (centroidY - 8.0f, centroidY + 8.0f, grey + 7.0f, grey - 7.0f));
        return canvas.toImage (juce::Image::ARGB);
    }

    juce::Image paintStar (float grey)
    {
        constexpr int width = 53, height = 40;
        const auto star = makeStar ({ 26.5f, 20.0f }, 16.0f, 3.4f, juce::degreesToRadians (12.0f));
        const auto shape = Mask::fromPath (star, width, height);

        Canvas canvas (width, height);
        // A grey of exactly 128 counts as dark.
        const auto isLight = grey > 128.0f;

        // a dark star is pressed into the metal (lit edge below); a light one stands on it, edged and shadowed
        // so that it still reads on the light panel
        if (isLight)
        {
            // The same star, slightly larger and with equal centre and tilt. The star proper is
            // painted over it later, which leaves only a narrow border in view.
            const auto edge = Mask::fromPath (makeStar ({ 26.5f, 20.0f }, 17.6f, 4.6f, juce::degreesToRadians (12.0f)),
                                              width,
                                              height);
            canvas.paint (edge.shifted (0.0f, 1.0f).blurred (1.2f), Tone::grey (0.0f, 90.0f));
            canvas.paint (edge, Tone::grey (grey * 0.4f, 120.0f));
        }
        else
        {
            canvas.paint (shape.shifted (0.0f, 1.0f).minus (shape), Tone::grey (255.0f, 120.0f));
        }

        canvas.paint (shape, Tone::grey (grey));
        return canvas.toImage (juce::Image::ARGB);
    }

    juce::Image paintLatch (bool on)
    {
        constexpr int width = 25, height = 15;
        juce::Path trackShape;
        trackShape.addRoundedRectangle (1.0f, 2.0f, 23.0f, 11.0f, 5.5f);
        const auto track = Mask::fromPath (trackShape, width, height);

        // The knob is 13 wide, so it spans 11 to 24 when on and 1 to 14 when off, flush with
        // either end of the track. Changing its size means moving both centres.
        const juce::Point<float> knobCentre (on ? 17.5f : 7.5f, 7.5f);
        juce::Path knobShape;
        knobShape.addEllipse (juce::Rectangle<float> (13.0f, 13.0f).withCentre (knobCentre));
        const auto knob = Mask::fromPath (knobShape, width, height);

        Canvas canvas (width, height);
        canvas.paint (track, verticalRamp (2.0f, 13.0f, 38.0f, 54.0f));
        // The area outside the track, moved down and blurred, spills over the upper edge;
        // multiplying by the track keeps only that inner shadow, so the track looks sunken.
        canvas.paint (track.inverted().shifted (0.0f, 1.5f).blurred (1.0f).times (track), Tone::grey (0.0f, 150.0f));
        canvas.paint (knob.shifted (0.0f, 1.0f).blurred (1.0f).minus (knob), Tone::grey (0.0f, 110.0f));
        const auto litFromAbove = [knobCentre] (float x, float y) {
            // The light is 0.5 at the knob's centre, giving a grey of 220, and reaches 1 at the
            // top (240) and 0 at the bottom (200). The sideways term favours the left, and the
            // limit holds the upper-left edge at 240.
            const auto lit = juce::jlimit (0.0f, 1.0f, 0.5f - ((y - knobCentre.y) + 0.3f * (x - knobCentre.x)) / 13.0f);
            return Tone::grey (200.0f + 40.0f * lit);
        };
        canvas.paint (knob, litFromAbove);
        return canvas.toImage (juce::Image::ARGB);
    }

    // A solid white block covers its whole area, so it needs no alpha channel, unlike the shaped
    // images above.
    juce::Image paintBlank() { return Canvas (53, 110, Tone::grey (255.0f)).toImage (juce::Image::RGB); }
} // namespace artwork::icons
