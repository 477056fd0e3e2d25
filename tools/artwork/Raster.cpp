/*
 * Software drawing in two stages. Shapes become coverage masks, from a path or a sampled function,
 * and the mask operations return changed copies, so they can be chained without altering their
 * source. A canvas then blends tones through such masks in premultiplied floats, and toImage()
 * rounds the result to bytes once at the end. Masks that are combined with each other or painted
 * on a canvas must have the same size. Painting and shading act on what the canvas already holds,
 * so the order of those calls shapes the picture.
 */
#include "Raster.h"

#include <algorithm>
#include <cmath>

namespace artwork
{
    // The four values are captured by copy, so the returned function may outlive this call. top
    // and bottom must differ because their difference is the divisor. With rows 0 to 10 and greys
    // 100 to 200, y = 2.5 gives t = 0.25 and grey 125.
    std::function<Tone (float, float)> verticalRamp (float top, float bottom, float topGrey, float bottomGrey)
    {
        return [=] (float, float y) {
            const auto t = juce::jlimit (0.0f, 1.0f, (y - top) / (bottom - top));
            return Tone::grey (topGrey + (bottomGrey - topGrey) * t);
        };
    }

    float hashNoise (std::uint32_t seed, int x, int y)
    {
        // splitmix-style mixing of seed and position, independent of any library's random generator
        auto h = (std::uint64_t) seed * 0x9e3779b97f4a7c15ull;
        // Going through uint32 first keeps a negative coordinate from being sign-extended over the
        // upper half of the hash.
        h ^= (std::uint64_t) (std::uint32_t) x * 0xbf58476d1ce4e5b9ull;
        h ^= (std::uint64_t) (std::uint32_t) y * 0x94d049bb133111ebull;
        h ^= h >> 31;
        h *= 0xbf58476d1ce4e5b9ull;
        h ^= h >> 27;
        h *= 0x94d049bb133111ebull;
        h ^= h >> 31;
        // The top 24 bits fit a float exactly. Dividing by 2^24 gives 0 up to just below 1, so the
        // result lies from -1 to just below 1.
        return (float) (h >> 40) / (float) (1u << 24) * 2.0f - 1.0f;
    }

    //==============================================================================
    Mask::Mask (int w, int h, float value)
        : width (w)
        , height (h)
        , values ((size_t) (w * h), value)
    {
    }

    Mask Mask::fromPath (const juce::Path& path, int w, int h)
    {
        // A single-channel image stores only alpha, so filling with opaque white leaves the path's
        // coverage in each byte, 0 to 255.
        juce::Image image (juce::Image::SingleChannel, w, h, true, juce::SoftwareImageType());

        {
            // The inner scope ends the Graphics object before the pixels are read below.
            juce::Graphics g (image);
            g.setColour (juce::Colours::white);
            g.fillPath (path);
        }

        Mask mask (w, h);
        const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);

        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                mask (x, y) = (float) *data.getPixelPointer (x, y) / 255.0f;

        return mask;
    }

    // Counts the sample points of a regular grid inside each pixel where the field is not
    // negative. With 4 samples per axis the points sit at 0.125, 0.375, 0.625 and 0.875, each hit
    // adds 1/16, and 8 hits give 0.5. samplesPerAxis must be at least 1, and the cost grows with
    // its square.
    Mask Mask::fromField (int w, int h, int samplesPerAxis, const std::function<float (float, float)>& field)
    {
        Mask mask (w, h);
        const auto step = 1.0f / (float) samplesPerAxis;
        const auto share = 1.0f / (float) (samplesPerAxis * samplesPerAxis);

        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                auto covered = 0.0f;

                for (int sy = 0; sy < samplesPerAxis; ++sy)
                    for (int sx = 0; sx < samplesPerAxis; ++sx)
                        if (field ((float) x + ((float) sx + 0.5f) * step, (float) y + ((float) sy + 0.5f) * step)
                            >= 0.0f)
                            covered += share;

                mask (x, y) = covered;
            }

        return mask;
    }

    // Reading outside the mask is allowed and gives 0, which boxBlur() and shifted() rely on at
    // the edges. operator() has no such check.
    float Mask::at (int x, int y) const noexcept
    {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return 0.0f;

        return values[(size_t) (y * width + x)];
    }

    void Mask::boxBlur (int radius, bool horizontal)
    {
        // a running sum along each row (or column); samples outside the mask count as 0
        const auto lines = horizontal ? height : width;
        const auto length = horizontal ? width : height;
        const auto norm = 1.0f / (float) (radius * 2 + 1);
        // Results are collected here first, because the sliding window still has to subtract
        // original samples that writing in place would have replaced.
        std::vector<float> line ((size_t) length);

        for (int l = 0; l < lines; ++l)
        {
            const auto sample = [&] (int i) {
                return horizontal ? at (i, l) : at (l, i);
            };
            auto sum = 0.0f;

            for (int i = -radius; i <= radius; ++i)
                sum += sample (i);

            for (int i = 0; i < length; ++i)
            {
                line[(size_t) i] = sum * norm;
                // Moves the window one step, so the cost per pixel does not depend on the radius.
                // With radius 1, the row 0 3 0 becomes 1 1 1, while 1 1 1 becomes 2/3 1 2/3
                // because the edges fade towards the outside.
                sum += sample (i + radius + 1) - sample (i - radius);
            }

            for (int i = 0; i < length; ++i)
                (horizontal ? (*this) (i, l) : (*this) (l, i)) = line[(size_t) i];
        }
    }

    Mask Mask::blurred (float radius) const
    {
        // three box passes approximate a gaussian whose standard deviation is about the radius
        Mask result (*this);
        // A radius of 4 gives 3, a box 7 pixels wide. Small positive radii are raised to 1 so that
        // they still blur; zero or less returns a plain copy below.
        const auto box = std::max (1, juce::roundToInt (radius * 0.8f));

        if (radius <= 0.0f)
            return result;

        for (int pass = 0; pass < 3; ++pass)
        {
            result.boxBlur (box, true);
            result.boxBlur (box, false);
        }

        return result;
    }

    // The radii are box radii in whole pixels, used without the 0.8 factor of blurred(). Unequal
    // values draw the mask out into streaks, and three passes reach up to three times the radius.
    Mask Mask::smeared (int horizontalRadius, int verticalRadius) const
    {
        Mask result (*this);

        for (int pass = 0; pass < 3; ++pass)
        {
            if (horizontalRadius > 0)
                result.boxBlur (horizontalRadius, true);

            if (verticalRadius > 0)
                result.boxBlur (verticalRadius, false);
        }

        return result;
    }

    Mask Mask::normalisedTo (float rootMeanSquare) const
    {
        auto sum = 0.0;

        for (auto v : values)
            sum += (double) v * (double) v;

        // The lower bound of 1 avoids dividing by zero for an empty mask. A mask of zeros is
        // returned unchanged, since no factor could raise its level.
        const auto current = (float) std::sqrt (sum / (double) std::max<size_t> (1, values.size()));
        Mask result (*this);

        if (current > 0.0f)
            for (auto& v : result.values)
                v *= rootMeanSquare / current;

        return result;
    }

    // Positive offsets move the content right and down, with zeros entering at the edges.
    // Fractions are blended: dx = 1.25 gives ix = 1 and fx = 0.25, so pixel 5 takes 0.75 of pixel
    // 4 and 0.25 of pixel 3. floor() keeps the weights between 0 and 1 for negative offsets too.
    Mask Mask::shifted (float dx, float dy) const
    {
        Mask result (width, height);
        const auto ix = (int) std::floor (dx), iy = (int) std::floor (dy);
        const auto fx = dx - (float) ix, fy = dy - (float) iy;

        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const auto sx = x - ix, sy = y - iy;
                const auto top = at (sx, sy) * (1.0f - fx) + at (sx - 1, sy) * fx;
                const auto bottom = at (sx, sy - 1) * (1.0f - fx) + at (sx - 1, sy - 1) * fx;
                result (x, y) = top * (1.0f - fy) + bottom * fy;
            }

        return result;
    }

    Mask Mask::inverted() const
    {
        Mask result (*this);

        for (auto& v : result.values)
            v = 1.0f - v;

        return result;
    }

    Mask Mask::times (const Mask& other) const
    {
        Mask result (*this);

        for (size_t i = 0; i < values.size(); ++i)
            result.values[i] *= other.values[i];

        return result;
    }

    Mask Mask::minus (const Mask& other) const
    {
        Mask result (*this);

        // Clamped at 0, so removing more than is there leaves no negative coverage.
        for (size_t i = 0; i < values.size(); ++i)
            result.values[i] = std::max (0.0f, values[i] - other.values[i]);

        return result;
    }

    // Clamping makes factors above 1 harden a soft edge: with factor 4, 0.3 becomes 1 while 0.1
    // becomes 0.4.
    Mask Mask::scaledBy (float factor) const
    {
        Mask result (*this);

        for (auto& v : result.values)
            v = juce::jlimit (0.0f, 1.0f, v * factor);

        return result;
    }

    //==============================================================================
    Canvas::Canvas (int w, int h, Tone fill)
        : width (w)
        , height (h)
    {
        // The tone arrives with straight channels but pixels are stored premultiplied: grey 200 at
        // alpha 127.5 is kept as 100.
        const auto a = fill.alpha / 255.0f;
        pixels.assign ((size_t) (w * h), Pixel { fill.red * a, fill.green * a, fill.blue * a, fill.alpha });
    }

    void Canvas::paint (const Mask& coverage, const ToneAt& toneAt)
    {
        jassert (coverage.getWidth() == width && coverage.getHeight() == height);

        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const auto cover = coverage.at (x, y);

                // Uncovered pixels are skipped before toneAt is called, so the tone function runs
                // only where it can show.
                if (cover <= 0.0f)
                    continue;

                const auto tone = toneAt ((float) x + 0.5f, (float) y + 0.5f);
                // Coverage and the tone's own alpha multiply into one opacity. Opaque grey 200 at
                // coverage 0.25 over opaque grey 100 gives 50 + 75 = 125, and alpha stays 255.
                const auto a = juce::jlimit (0.0f, 1.0f, cover * tone.alpha / 255.0f);
                auto& p = pixels[(size_t) (y * width + x)];
                p.red = tone.red * a + p.red * (1.0f - a);
                p.green = tone.green * a + p.green * (1.0f - a);
                p.blue = tone.blue * a + p.blue * (1.0f - a);
                p.alpha = 255.0f * a + p.alpha * (1.0f - a);
            }
    }

    void Canvas::paint (const Mask& coverage, Tone tone)
    {
        const auto flat = [tone] (float, float) {
            return tone;
        };
        paint (coverage, flat);
    }

    // Factors above 1 are not clamped here; toImage() limits the channels when it rounds.
    void Canvas::shade (const std::function<float (float, float)>& factorAt)
    {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const auto f = factorAt ((float) x + 0.5f, (float) y + 0.5f);
                auto& p = pixels[(size_t) (y * width + x)];
                p.red *= f;
                p.green *= f;
                p.blue *= f;
            }
    }

    juce::Image Canvas::toImage (juce::Image::PixelFormat format, float ditherAmount, std::uint32_t ditherSeed) const
    {
        juce::Image image (format, width, height, true, juce::SoftwareImageType());
        juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);

        const auto toByte = [] (float v) {
            return (juce::uint8) juce::jlimit (0, 255, (int) std::floor (v + 0.5f));
        };

        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const auto& p = pixels[(size_t) (y * width + x)];

                // Nothing was painted here, and the division by alpha below would be by zero.
                if (p.alpha <= 0.0f)
                {
                    data.setPixelColour (x,
                                         y,
                                         format == juce::Image::RGB ? juce::Colours::black
                                                                    : juce::Colours::transparentBlack);
                    continue;
                }

                // straight colour for the file; an ARGB image stores it premultiplied again
                const auto alpha = p.alpha / 255.0f;
                // One value serves all three channels, so dithering keeps a grey neutral. It is
                // added before rounding, and an amount of 0 leaves plain rounding.
                const auto dither = hashNoise (ditherSeed, x, y) * ditherAmount;
                const auto straight = [&] (float channel) {
                    // Dividing by alpha undoes the premultiplying: a stored 100 at alpha 127.5
                    // becomes 200 again. This also happens for RGB, so a half-transparent pixel
                    // keeps its full colour there instead of darkening.
                    return toByte (channel / alpha + dither);
                };
                const auto opacity = format == juce::Image::RGB ? (juce::uint8) 255 : toByte (p.alpha);
                data.setPixelColour (x,
                                     y,
                                     juce::Colour (straight (p.red), straight (p.green), straight (p.blue), opacity));
            }

        return image;
    }
} // namespace artwork
