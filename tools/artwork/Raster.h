#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace artwork
{
    /** A colour with straight (not premultiplied) channels, each 0 to 255. */
    struct Tone
    {
        float red = 0.0f, green = 0.0f, blue = 0.0f, alpha = 255.0f;

        static Tone grey (float level, float alpha = 255.0f) { return { level, level, level, alpha }; }
        Tone withAlpha (float newAlpha) const { return { red, green, blue, newAlpha }; }
        Tone scaled (float factor) const { return { red * factor, green * factor, blue * factor, alpha }; }
    };

    /** A grey that runs from topGrey at row top to bottomGrey at row bottom, held beyond them. */
    std::function<Tone (float, float)> verticalRamp (float top, float bottom, float topGrey, float bottomGrey);

    /** Deterministic noise: the same seed and position give the same value on every machine and run. */
    float hashNoise (std::uint32_t seed, int x, int y);

    /** A coverage value per pixel, 0 (outside) to 1 (inside). */
    class Mask
    {
    public:
        Mask (int width, int height, float value = 0.0f);

        /** Rasterises a path with the renderer's anti-aliasing. */
        static Mask fromPath (const juce::Path& path, int width, int height);

        /** Rasterises an implicit shape (inside where the function is >= 0), supersampled. */
        static Mask fromField (int width,
                               int height,
                               int samplesPerAxis,
                               const std::function<float (float, float)>& field);

        int getWidth() const noexcept { return width; }
        int getHeight() const noexcept { return height; }

        float at (int x, int y) const noexcept;
        float& operator() (int x, int y) { return values[(size_t) (y * width + x)]; }

        Mask blurred (float radius) const;

        /** Three box passes with separate horizontal and vertical radii (0 leaves that axis alone). */
        Mask smeared (int horizontalRadius, int verticalRadius) const;

        /** Scales the values so that their root mean square becomes the given level. */
        Mask normalisedTo (float rootMeanSquare) const;
        Mask shifted (float dx, float dy) const;
        Mask inverted() const;
        Mask times (const Mask& other) const;
        Mask minus (const Mask& other) const;
        Mask scaledBy (float factor) const;

    private:
        void boxBlur (int radius, bool horizontal);

        int width, height;
        std::vector<float> values;
    };

    /** A picture under construction: premultiplied float channels, composited source-over. */
    class Canvas
    {
    public:
        using ToneAt = std::function<Tone (float x, float y)>;

        Canvas (int width, int height, Tone fill = Tone::grey (0.0f, 0.0f));

        int getWidth() const noexcept { return width; }
        int getHeight() const noexcept { return height; }

        /** Paints the tone given per pixel centre through the coverage mask. */
        void paint (const Mask& coverage, const ToneAt& toneAt);
        void paint (const Mask& coverage, Tone tone);

        /** Multiplies the colour (not the alpha) of every pixel by the given factor. */
        void shade (const std::function<float (float x, float y)>& factorAt);

        /** Rounds into a JUCE image, with a deterministic dither of the given size in levels; RGB drops the alpha. */
        juce::Image toImage (juce::Image::PixelFormat format,
                             float ditherAmount = 0.0f,
                             std::uint32_t ditherSeed = 1) const;

    private:
        struct Pixel
        {
            float red, green, blue, alpha;
        };

        int width, height;
        std::vector<Pixel> pixels;
    };
} // namespace artwork
