/*
 * Forwards drawing calls to a software renderer that paints an image, and notes fills, images and
 * glyphs in lists on the way. To know where and in which colour something lands, it mirrors the
 * renderer's transform and fill colour in its own state, so a call that changes, saves or restores
 * these has to update both sides together. The recording methods join the call's own transform
 * with the mirrored one before they store an entry. Clip calls go to the renderer alone, so a
 * recorded shape keeps its full outline even where the clip region hides pixels.
 */
#include "RecordingGraphicsContext.h"

namespace EditorTestSupport
{
    // Only the width and height of the rectangle count; its position is ignored. The image starts
    // fully transparent, and the renderer shares its pixels because juce::Image is a
    // reference-counted handle.
    RecordingGraphicsContext::RecordingGraphicsContext (juce::Rectangle<int> size)
        : rendered (juce::Image::ARGB, size.getWidth(), size.getHeight(), true)
        , renderer (rendered)
    {
    }

    bool RecordingGraphicsContext::isVectorDevice() const { return false; }

    void RecordingGraphicsContext::setOrigin (juce::Point<int> origin)
    {
        // The new offset applies first and the existing transform after it, since the origin is
        // given in current local units. With a scale of 2 in force, an origin of (10, 5) puts
        // local (0, 0) at pixel (20, 10); the reverse order would give (10, 5).
        state.transform = juce::AffineTransform::translation (origin).followedBy (state.transform);
        renderer.setOrigin (origin);
    }

    void RecordingGraphicsContext::addTransform (const juce::AffineTransform& transform)
    {
        // Same order as in setOrigin: the newest transform is the innermost one.
        state.transform = transform.followedBy (state.transform);
        renderer.addTransform (transform);
    }

    float RecordingGraphicsContext::getPhysicalPixelScaleFactor() { return renderer.getPhysicalPixelScaleFactor(); }
    bool RecordingGraphicsContext::clipToRectangle (const juce::Rectangle<int>& area)
    {
        return renderer.clipToRectangle (area);
    }
    bool RecordingGraphicsContext::clipToRectangleList (const juce::RectangleList<int>& areas)
    {
        return renderer.clipToRectangleList (areas);
    }
    void RecordingGraphicsContext::excludeClipRectangle (const juce::Rectangle<int>& area)
    {
        renderer.excludeClipRectangle (area);
    }
    void RecordingGraphicsContext::clipToPath (const juce::Path& path, const juce::AffineTransform& transform)
    {
        renderer.clipToPath (path, transform);
    }
    void RecordingGraphicsContext::clipToImageAlpha (const juce::Image& image, const juce::AffineTransform& transform)
    {
        renderer.clipToImageAlpha (image, transform);
    }
    bool RecordingGraphicsContext::clipRegionIntersects (const juce::Rectangle<int>& area)
    {
        return renderer.clipRegionIntersects (area);
    }
    juce::Rectangle<int> RecordingGraphicsContext::getClipBounds() const { return renderer.getClipBounds(); }
    bool RecordingGraphicsContext::isClipEmpty() const { return renderer.isClipEmpty(); }

    void RecordingGraphicsContext::saveState()
    {
        savedStates.push_back (state);
        renderer.saveState();
    }

    void RecordingGraphicsContext::restoreState()
    {
        // An unmatched restore leaves the mirrored state as it is, because back() and pop_back()
        // on an empty vector are undefined behaviour.
        if (! savedStates.empty())
        {
            state = savedStates.back();
            savedStates.pop_back();
        }

        renderer.restoreState();
    }

    void RecordingGraphicsContext::beginTransparencyLayer (float opacity) { renderer.beginTransparencyLayer (opacity); }
    void RecordingGraphicsContext::endTransparencyLayer() { renderer.endTransparencyLayer(); }

    void RecordingGraphicsContext::setFill (const juce::FillType& fill)
    {
        // Only the colour member is kept, so a gradient or image fill is recorded without its
        // gradient or image.
        state.colour = fill.colour;
        renderer.setFill (fill);
    }

    void RecordingGraphicsContext::setOpacity (float opacity) { renderer.setOpacity (opacity); }
    void RecordingGraphicsContext::setInterpolationQuality (juce::Graphics::ResamplingQuality quality)
    {
        renderer.setInterpolationQuality (quality);
    }

    void RecordingGraphicsContext::fillRect (const juce::Rectangle<int>& area, bool replaceExistingContents)
    {
        juce::Path path;
        path.addRectangle (area);
        // The rectangle is still in local coordinates here; the empty braces give an identity
        // transform, and recordFill adds the mirrored one.
        recordFill (path, {});
        renderer.fillRect (area, replaceExistingContents);
    }

    void RecordingGraphicsContext::fillRect (const juce::Rectangle<float>& area)
    {
        juce::Path path;
        path.addRectangle (area);
        recordFill (path, {});
        renderer.fillRect (area);
    }

    void RecordingGraphicsContext::fillRectList (const juce::RectangleList<float>& areas)
    {
        // The whole list becomes one Fill: three rectangles give one entry whose path has three
        // sub-paths, and an empty list gives an entry with an empty path.
        juce::Path path;

        for (const auto& area : areas)
            path.addRectangle (area);

        recordFill (path, {});
        renderer.fillRectList (areas);
    }

    void RecordingGraphicsContext::fillPath (const juce::Path& path, const juce::AffineTransform& transform)
    {
        recordFill (path, transform);
        renderer.fillPath (path, transform);
    }

    void RecordingGraphicsContext::drawImage (const juce::Image& image, const juce::AffineTransform& transform)
    {
        images.push_back ({ image, transform.followedBy (state.transform) });
        renderer.drawImage (image, transform);
    }

    void RecordingGraphicsContext::drawLine (const juce::Line<float>& line) { renderer.drawLine (line); }
    void RecordingGraphicsContext::setFont (const juce::Font& font) { renderer.setFont (font); }
    const juce::Font& RecordingGraphicsContext::getFont() { return renderer.getFont(); }

    void RecordingGraphicsContext::drawGlyph (int glyphNumber, const juce::AffineTransform& transform)
    {
        // The recorded position is where the glyph's own (0, 0) lands: a translation of (30, 40)
        // under a scale of 2 gives (60, 80). The font comes from the renderer, as the mirrored
        // state holds none.
        glyphs.push_back ({ glyphNumber,
                            renderer.getFont(),
                            juce::Point<float>().transformedBy (transform.followedBy (state.transform)),
                            state.colour });
        renderer.drawGlyph (glyphNumber, transform);
    }

    // Takes the path by value, so it can be transformed in place and moved into the list without
    // touching the caller's path.
    void RecordingGraphicsContext::recordFill (juce::Path area, const juce::AffineTransform& transform)
    {
        area.applyTransform (transform.followedBy (state.transform));
        fills.push_back ({ std::move (area), state.colour });
    }
} // namespace EditorTestSupport
