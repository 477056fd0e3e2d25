#include "Lettering.h"

namespace artwork
{
    Lettering::Lettering (const juce::File& fontFile)
    {
        juce::MemoryBlock data;

        if (fontFile.loadFileAsData (data))
            typeface = juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
    }

    juce::Path Lettering::makeLine (const juce::String& text,
                                    float capHeight,
                                    float centreX,
                                    float baselineY,
                                    float tracking) const
    {
        // measure the capital H once at a large size to find the font height that gives this cap height
        juce::Font probe (typeface);
        probe.setHeight (100.0f);
        juce::GlyphArrangement capital;
        capital.addLineOfText (probe, "H", 0.0f, 0.0f);
        juce::Path capitalOutline;
        capital.createPath (capitalOutline);
        const auto capAt100 = capitalOutline.getBounds().getHeight();

        juce::Font font (typeface);
        font.setHeight (100.0f * capHeight / capAt100);
        font.setExtraKerningFactor (tracking);

        juce::GlyphArrangement line;
        line.addLineOfText (font, text, 0.0f, 0.0f);

        juce::Path outline;
        line.createPath (outline);

        // centre on the inked width, so trailing tracking does not push the word to the left
        const auto inked = outline.getBounds();
        outline.applyTransform (juce::AffineTransform::translation (centreX - inked.getCentreX(), baselineY));
        return outline;
    }
} // namespace artwork
