#pragma once

#include <juce_graphics/juce_graphics.h>

namespace artwork
{
    /** Turns words into outlines of one typeface, read from a font file so that no font lookup can change them. */
    class Lettering
    {
    public:
        explicit Lettering (const juce::File& fontFile);

        bool isValid() const noexcept { return typeface != nullptr; }

        /** The outline of a line of text whose capitals are capHeight tall, centred on centreX, sitting on baselineY. */
        juce::Path makeLine (const juce::String& text,
                             float capHeight,
                             float centreX,
                             float baselineY,
                             float tracking = 0.0f) const;

    private:
        juce::Typeface::Ptr typeface;
    };
} // namespace artwork
