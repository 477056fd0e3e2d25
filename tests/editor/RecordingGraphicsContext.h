/*
 * Keeps two accounts of one drawing: the pixels in an image, and lists of the fills, images and
 * glyphs with their places in that image. It can stand behind a juce::Graphics, which draws
 * through any LowLevelGraphicsContext, and a test reads the public members afterwards. The private
 * state follows the transform and colour through the overrides, and recordFill turns the various
 * fill calls into the same kind of entry.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace EditorTestSupport
{
    /** A graphics context that renders into an image like the real software renderer and also records, in the
        image's pixel space, every fill, image and glyph that reaches it, so that tests can measure what a
        drawing routine really drew. */
    class RecordingGraphicsContext : public juce::LowLevelGraphicsContext
    {
    public:
        struct Fill
        {
            juce::Path area;
            juce::Colour colour;
        };

        // The transform maps the image's own pixels to the rendered image, with the context's
        // transform already included.
        struct DrawnImage
        {
            juce::Image image;
            juce::AffineTransform transform;

            /** Where the whole image lands. */
            juce::Rectangle<float> getTargetArea() const
            {
                // For a rotated or sheared image this is the bounding box of the moved corners. A
                // 20 by 10 image scaled by 2 and then moved by (5, 5) gives a 40 by 20 area at (5,
                // 5).
                return image.getBounds().toFloat().transformedBy (transform);
            }
        };

        struct Glyph
        {
            int glyphNumber = 0;
            // The font as it was set: a scale in the context's transform moves the position but
            // does not change the height stored here.
            juce::Font font;
            juce::Point<float> position;
            juce::Colour colour;
        };

        explicit RecordingGraphicsContext (juce::Rectangle<int> size);

        // Each list is in call order, but nothing records how entries of different lists
        // interleave.
        std::vector<Fill> fills;
        std::vector<DrawnImage> images;
        std::vector<Glyph> glyphs;

        /** The pixels that were drawn. */
        juce::Image rendered;

        bool isVectorDevice() const override;
        void setOrigin (juce::Point<int> origin) override;
        void addTransform (const juce::AffineTransform& transform) override;
        float getPhysicalPixelScaleFactor() override;
        bool clipToRectangle (const juce::Rectangle<int>& area) override;
        bool clipToRectangleList (const juce::RectangleList<int>& areas) override;
        void excludeClipRectangle (const juce::Rectangle<int>& area) override;
        void clipToPath (const juce::Path& path, const juce::AffineTransform& transform) override;
        void clipToImageAlpha (const juce::Image& image, const juce::AffineTransform& transform) override;
        bool clipRegionIntersects (const juce::Rectangle<int>& area) override;
        juce::Rectangle<int> getClipBounds() const override;
        bool isClipEmpty() const override;
        void saveState() override;
        void restoreState() override;
        void beginTransparencyLayer (float opacity) override;
        void endTransparencyLayer() override;
        void setFill (const juce::FillType& fill) override;
        void setOpacity (float opacity) override;
        void setInterpolationQuality (juce::Graphics::ResamplingQuality quality) override;
        void fillRect (const juce::Rectangle<int>& area, bool replaceExistingContents) override;
        void fillRect (const juce::Rectangle<float>& area) override;
        void fillRectList (const juce::RectangleList<float>& areas) override;
        void fillPath (const juce::Path& path, const juce::AffineTransform& transform) override;
        void drawImage (const juce::Image& image, const juce::AffineTransform& transform) override;
        void drawLine (const juce::Line<float>& line) override;
        void setFont (const juce::Font& font) override;
        const juce::Font& getFont() override;
        void drawGlyph (int glyphNumber, const juce::AffineTransform& transform) override;

    private:
        // The part of the graphics state that recording needs, copied as a whole by saveState.
        struct State
        {
            juce::AffineTransform transform;
            juce::Colour colour;
        };

        void recordFill (juce::Path area, const juce::AffineTransform& transform);

        // Members are initialised in declaration order, so this has to stay below the image it
        // draws into.
        juce::LowLevelGraphicsSoftwareRenderer renderer;
        State state;
        // One entry for each saveState that has not been restored yet, the latest at the back.
        std::vector<State> savedStates;
    };
} // namespace EditorTestSupport
