#include "BackgroundArt.h"

#include "Raster.h"

#include <cmath>

namespace artwork
{
    namespace
    {
        constexpr int faceWidth = 631, faceHeight = 385;
        constexpr float barBottom = 94.0f, footerTop = 351.0f;

        // Where the editor's controls land on the face (its layouts at this size).
        const juce::Rectangle<float> presetSlot (163.0f, 23.0f, 367.0f, 51.0f);
        const juce::Rectangle<float> modeSlot (45.0f, 133.0f, 148.0f, 34.0f);

        struct KnobPlace
        {
            juce::Point<float> centre;
            float radius;
        };

        const KnobPlace bigKnobs[] = { { { 324.5f, 241.0f }, 44.5f }, { { 517.5f, 241.0f }, 44.5f } };
        const KnobPlace smallKnobs[] = { { { 69.5f, 258.5f }, 28.5f }, { { 173.0f, 258.5f }, 28.5f } };

        // The needles turn through the framework's default rotary range, 144 degrees either side of the top.
        constexpr float sweepStart = -0.8f * juce::MathConstants<float>::pi;
        constexpr float sweepEnd = 0.8f * juce::MathConstants<float>::pi;

        float smoothStep (float edge0, float edge1, float x)
        {
            const auto t = juce::jlimit (0.0f, 1.0f, (x - edge0) / (edge1 - edge0));
            return t * t * (3.0f - 2.0f * t);
        }

        Mask rectangleMask (juce::Rectangle<float> area)
        {
            juce::Path path;
            path.addRectangle (area);
            return Mask::fromPath (path, faceWidth, faceHeight);
        }

        Mask roundedMask (juce::Rectangle<float> area, float corner)
        {
            juce::Path path;
            path.addRoundedRectangle (area, corner);
            return Mask::fromPath (path, faceWidth, faceHeight);
        }

        Mask discMask (juce::Point<float> centre, float radius)
        {
            juce::Path path;
            path.addEllipse (juce::Rectangle<float> (radius * 2.0f, radius * 2.0f).withCentre (centre));
            return Mask::fromPath (path, faceWidth, faceHeight);
        }

        /** Brushing: long horizontal streaks over medium ones over a fine grain, about +-4 levels in all. */
        class BrushedGrain
        {
        public:
            BrushedGrain()
                : longStreaks (makeStreaks (11, 70, 3.2f))
                , shortStreaks (makeStreaks (23, 14, 1.8f))
            {
            }

            float at (int x, int y) const
            {
                return longStreaks.at (x + padding, y) + shortStreaks.at (x + padding, y) + 1.1f * hashNoise (37, x, y);
            }

        private:
            static constexpr int padding = 240;

            static Mask makeStreaks (std::uint32_t seed, int length, float level)
            {
                // wider than the face, so the streaks keep their strength up to its left and right edges
                Mask noise (faceWidth + padding * 2, faceHeight);

                for (int y = 0; y < faceHeight; ++y)
                    for (int x = 0; x < noise.getWidth(); ++x)
                        noise (x, y) = hashNoise (seed, x, y);

                return noise.smeared (length / 3, 0).normalisedTo (level);
            }

            Mask longStreaks, shortStreaks;
        };

        //==============================================================================
        void paintTopBar (Canvas& face, const BrushedGrain& grain)
        {
            // dark anodised metal: the panel's brushing, much fainter
            const auto anodised = [&grain] (float x, float y) {
                return Tone::grey (60.0f - 16.0f * y / barBottom + 0.3f * grain.at ((int) x, (int) y));
            };
            face.paint (rectangleMask ({ 0.0f, 0.0f, (float) faceWidth, barBottom }), anodised);

            // a crisp dark seam where the bar meets the panel
            face.paint (rectangleMask ({ 0.0f, barBottom - 1.0f, (float) faceWidth, 1.0f }), Tone::grey (22.0f));
        }

        void paintLogo (Canvas& face)
        {
            // an ink splash: a round core with arms thrown out from it, each thinning into a loose droplet; the
            // drops merge into one smooth outline, and each drop's field ends at about twice its visible radius
            struct Drop
            {
                float x, y, radius;
            };

            struct Arm
            {
                float degrees, length, width;
            };

            static const Arm arms[] = { { 14.0f, 1.00f, 1.00f },  { 83.0f, 0.62f, 0.90f },  { 141.0f, 0.90f, 1.05f },
                                        { 205.0f, 0.58f, 0.85f }, { 246.0f, 0.95f, 0.95f }, { 312.0f, 0.72f, 0.90f } };

            const juce::Point<float> core (32.0f, 31.5f);
            std::vector<Drop> drops { { core.x, core.y, 13.0f },
                                      { core.x - 4.5f, core.y - 3.5f, 8.5f },
                                      { core.x + 4.5f, core.y + 4.5f, 8.0f } };

            for (const auto& arm : arms)
            {
                const auto angle = juce::degreesToRadians (arm.degrees);
                const auto reachOut = [&] (float distance) {
                    return core.getPointOnCircumference (distance, angle);
                };

                // a tapering neck, a round bulb at its end, and a loose droplet beyond the longer arms
                for (int k = 0; k < 3; ++k)
                {
                    const auto at = reachOut (11.0f + 3.8f * (float) k * arm.length);
                    drops.push_back ({ at.x, at.y, (3.8f - 0.85f * (float) k) * arm.width });
                }

                const auto bulb = reachOut (11.0f + 10.5f * arm.length);
                drops.push_back ({ bulb.x, bulb.y, 2.9f * arm.width });

                if (arm.length > 0.85f)
                {
                    const auto droplet = core.getPointOnCircumference (26.5f, angle + 0.22f);
                    drops.push_back ({ droplet.x, droplet.y, 2.1f * arm.width });
                }
            }

            constexpr float threshold = 0.3f;
            const auto reach = 1.0f / std::sqrt (1.0f - std::sqrt (threshold)); // visible radius -> support radius

            const auto splash = [reach, &drops] (float x, float y) {
                if (x > 66.0f || y > 66.0f)
                    return -1.0f;

                auto field = 0.0f;

                for (const auto& d : drops)
                {
                    const auto support = d.radius * reach;
                    const auto q = ((x - d.x) * (x - d.x) + (y - d.y) * (y - d.y)) / (support * support);

                    if (q < 1.0f)
                        field += (1.0f - q) * (1.0f - q);
                }

                return field - threshold;
            };
            const auto blot = Mask::fromField (faceWidth, faceHeight, 6, splash);

            face.paint (blot.shifted (0.0f, 1.5f).blurred (1.5f).minus (blot), Tone::grey (0.0f, 120.0f));
            const auto ink = [] (float x, float y) {
                const auto d = std::hypot (x - 24.0f, y - 21.0f);
                return Tone::grey (12.0f + 12.0f * juce::jlimit (0.0f, 1.0f, 1.0f - d / 26.0f));
            };
            face.paint (blot, ink);

            // the wet sheen: light along the upper-left edges, inside the outline
            face.paint (blot.minus (blot.shifted (1.0f, 1.2f)), Tone::grey (255.0f, 58.0f));
        }

        void paintPresetSlot (Canvas& face)
        {
            const auto corner = 10.0f;
            const auto slot = roundedMask (presetSlot, corner);
            const auto outline = roundedMask (presetSlot.expanded (1.3f), corner + 1.3f);

            // the lip below the slot catches a little light, which reads as the slot being sunk into the bar
            face.paint (outline.shifted (0.0f, 1.0f).minus (outline), Tone::grey (255.0f, 34.0f));
            face.paint (outline.minus (slot), Tone { 44.0f, 52.0f, 66.0f });

            face.paint (slot, verticalRamp (presetSlot.getY(), presetSlot.getBottom(), 206.0f, 220.0f));
            face.paint (slot.inverted().shifted (0.0f, 2.5f).blurred (3.0f).times (slot), Tone::grey (0.0f, 150.0f));
        }

        void paintPanel (Canvas& face, const BrushedGrain& grain)
        {
            const juce::Rectangle<float> panel (0.0f, barBottom, (float) faceWidth, footerTop - barBottom);

            const auto brushed = [&grain] (float x, float y) {
                const auto t = (y - barBottom) / (footerTop - barBottom);
                // a broad soft reflection across the brushing, brightest left of the middle
                const auto sheen = 5.0f * std::cos ((x / (float) faceWidth - 0.38f) * 3.4f);
                return Tone::grey (199.0f - 10.0f * t + sheen + grain.at ((int) x, (int) y));
            };
            face.paint (rectangleMask (panel), brushed);

            // the bar casts a short shadow onto the panel; the panel's own top edge is lit
            const auto shadowAndFall = [] (float, float y) {
                if (y < barBottom || y > footerTop)
                    return 1.0f;

                const auto underBar = 1.0f - 0.22f * std::exp (-(y - barBottom) / 2.5f);
                const auto fall = smoothStep (footerTop - 34.0f, footerTop, y);
                return underBar * (1.0f - 0.36f * fall * fall);
            };
            face.shade (shadowAndFall);

            face.paint (rectangleMask ({ 0.0f, barBottom, (float) faceWidth, 1.0f }), Tone::grey (255.0f, 60.0f));
        }

        void paintModeSlot (Canvas& face)
        {
            const auto corner = 6.0f;
            const auto slot = roundedMask (modeSlot, corner);
            const auto outline = roundedMask (modeSlot.expanded (1.0f), corner + 1.0f);

            face.paint (outline.shifted (0.0f, 1.0f).minus (outline), Tone::grey (255.0f, 150.0f));
            face.paint (outline.minus (slot), Tone::grey (62.0f));
            face.paint (slot, verticalRamp (modeSlot.getY(), modeSlot.getBottom(), 216.0f, 232.0f));
            face.paint (slot.inverted().shifted (0.0f, 2.0f).blurred (2.5f).times (slot), Tone::grey (0.0f, 120.0f));
        }

        void paintScale (Canvas& face, const KnobPlace& knob, float distance, float dotRadius, int steps)
        {
            juce::Path dots;

            for (int i = 0; i <= steps; ++i)
            {
                const auto angle = sweepStart + (sweepEnd - sweepStart) * (float) i / (float) steps;
                const auto isEnd = i == 0 || i == steps;
                const auto r = isEnd ? dotRadius * 1.35f : dotRadius;
                const auto at = knob.centre.getPointOnCircumference (distance, angle);
                dots.addEllipse (juce::Rectangle<float> (r * 2.0f, r * 2.0f).withCentre (at));
            }

            const auto mask = Mask::fromPath (dots, faceWidth, faceHeight);
            face.paint (mask.shifted (0.0f, 1.0f).minus (mask), Tone::grey (255.0f, 140.0f));
            face.paint (mask, Tone::grey (64.0f));
        }

        void paintKnobBody (Canvas& face, const KnobPlace& knob)
        {
            const auto c = knob.centre;
            const auto outer = knob.radius;
            const auto cap = outer * 0.843f; // the needles end just inside the cap
            const auto body = discMask (c, outer);
            const auto capMask = discMask (c, cap);

            // contact shadow and a softer cast shadow below
            face.paint (
                discMask (c.translated (0.0f, outer * 0.07f), outer + 1.0f).blurred (outer * 0.09f).minus (body),
                Tone::grey (0.0f, 150.0f));
            face.paint (discMask (c.translated (0.0f, outer * 0.14f), outer).blurred (outer * 0.16f).minus (body),
                        Tone::grey (0.0f, 80.0f));

            // the skirt: lit from above, with fine grip ridges
            const auto skirt = [c, outer] (float x, float y) {
                const auto ridges = 3.5f * std::sin (std::atan2 (y - c.y, x - c.x) * 72.0f);
                return Tone::grey (60.0f - 26.0f * (y - c.y) / outer + ridges);
            };
            face.paint (body, skirt);

            // the cap sits a step lower: a dark groove, then a face with a turned, conical sheen
            face.paint (discMask (c, cap + 1.2f).minus (capMask), Tone::grey (10.0f, 230.0f));
            const auto capFace = [c, cap] (float x, float y) {
                const auto dx = x - c.x, dy = y - c.y;
                const auto cone = 11.0f * std::cos (2.0f * (std::atan2 (dy, dx) + 0.55f));
                const auto turned = 1.6f * hashNoise (71, (int) (std::sqrt (dx * dx + dy * dy) * 3.0f), 0);
                return Tone::grey (44.0f + cone + turned - 6.0f * dy / cap);
            };
            face.paint (capMask, capFace);

            // light catches the cap's lower rim (the step faces up) and the skirt's upper edge
            face.paint (capMask.minus (capMask.shifted (0.0f, -1.0f)), Tone::grey (255.0f, 46.0f));
            face.paint (body.minus (body.shifted (0.0f, 1.2f)), Tone::grey (255.0f, 80.0f));
        }

        void paintLabel (Canvas& face,
                         const Lettering& lettering,
                         const juce::String& text,
                         float capHeight,
                         juce::Point<float> centreBaseline)
        {
            const auto ink =
                Mask::fromPath (lettering.makeLine (text, capHeight, centreBaseline.x, centreBaseline.y, 0.04f),
                                faceWidth,
                                faceHeight);
            face.paint (ink.shifted (0.0f, 1.0f).minus (ink), Tone::grey (255.0f, 130.0f));
            face.paint (ink, verticalRamp (centreBaseline.y - capHeight, centreBaseline.y, 57.0f, 43.0f));
        }

        void paintFooter (Canvas& face)
        {
            face.paint (rectangleMask ({ 0.0f, footerTop, (float) faceWidth, (float) faceHeight - footerTop }),
                        verticalRamp (footerTop, (float) faceHeight, 21.0f, 15.0f));

            face.paint (rectangleMask ({ 0.0f, footerTop, (float) faceWidth, 1.0f }), Tone::grey (6.0f));
            face.paint (rectangleMask ({ 0.0f, footerTop + 1.0f, (float) faceWidth, 1.0f }), Tone::grey (34.0f));
        }
    } // namespace

    juce::Image paintWindowFace (const Lettering& lettering)
    {
        Canvas face (faceWidth, faceHeight, Tone::grey (0.0f));
        const BrushedGrain grain;

        paintTopBar (face, grain);
        paintLogo (face);
        paintPresetSlot (face);
        paintPanel (face, grain);
        paintModeSlot (face);

        for (const auto& knob : bigKnobs)
        {
            paintScale (face, knob, knob.radius + 6.5f, 1.25f, 10);
            paintKnobBody (face, knob);
        }

        for (const auto& knob : smallKnobs)
        {
            paintScale (face, knob, knob.radius + 5.0f, 1.0f, 10);
            paintKnobBody (face, knob);
        }

        // the mode title is drawn over the left big knob at run time, in the same letters and on the same line
        paintLabel (face, lettering, "Mix", 16.5f, { bigKnobs[1].centre.x, 143.3f });
        paintLabel (face, lettering, "Stereo", 10.0f, { smallKnobs[0].centre.x, 219.0f });
        paintLabel (face, lettering, "Volume", 10.0f, { smallKnobs[1].centre.x, 219.0f });

        paintFooter (face);
        return face.toImage (juce::Image::RGB, 0.5f, 3);
    }
} // namespace artwork
