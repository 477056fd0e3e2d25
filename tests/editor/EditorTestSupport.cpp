/*
 * Pumps the message queue by hand and measures images and recorded text for the editor tests.
 * Waiting runs through one loop that alternates between testing a condition and dispatching a
 * single message, and the timed wait reuses it. Text is checked as plain lists of glyph numbers,
 * so what a font lays out can be compared directly with what a recording context received.
 */
#include "EditorTestSupport.h"

#include <gtest/gtest.h>

namespace juce
{
    // JUCE's own message pump on Linux (runDispatchLoopUntil needs modal loops, which the plug-in does not enable).
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace EditorTestSupport
{
    bool dispatchMessagesUntil (const std::function<bool()>& condition, int timeoutMilliseconds)
    {
        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMilliseconds;

        while (! condition())
        {
            // The deadline is looked at only after the condition has failed, so a condition that
            // already holds succeeds even with a timeout of 0.
            if (juce::Time::getMillisecondCounter() >= deadline)
                return false;

            // Sleeps only when the queue was empty: pending messages run without a pause, and an
            // idle wait does not spin.
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);
        }

        return true;
    }

    void dispatchMessagesFor (int milliseconds)
    {
        // A condition that never holds leaves the deadline as the only way out of the loop.
        dispatchMessagesUntil ([] { return false; }, milliseconds);
    }

    bool hasDisplay()
    {
        const auto* display = std::getenv ("DISPLAY");
        return display != nullptr && *display != 0
               && juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
    }

    juce::Image decodePicture (const char* data, int size)
    {
        return juce::ImageFileFormat::loadFrom (data, (size_t) size);
    }

    bool haveSamePixels (const juce::Image& a, const juce::Image& b)
    {
        // Two invalid images count as different, so a picture that failed to decode cannot pass as
        // a match.
        if (! a.isValid() || ! b.isValid() || a.getBounds() != b.getBounds())
            return false;

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;

        return true;
    }

    juce::Array<int> glyphNumbersOf (const juce::String& text, const juce::Font& font)
    {
        juce::Array<int> all;
        juce::Array<float> offsets;
        font.getTypefacePtr()->getGlyphPositions (text, all, offsets);

        // The renderer is handed no glyph for a blank.
        juce::Array<int> numbers;

        // Glyph i is paired with character i, which needs a font that lays out one glyph per
        // character. "A B" yields three glyphs, of which two are kept.
        for (int i = 0; i < all.size(); ++i)
            if (! juce::CharacterFunctions::isWhitespace (text[i]))
                numbers.add (all[i]);

        return numbers;
    }

    juce::Array<int> glyphNumbersOf (const std::vector<RecordingGraphicsContext::Glyph>& glyphs)
    {
        juce::Array<int> numbers;

        for (const auto& glyph : glyphs)
            numbers.add (glyph.glyphNumber);

        return numbers;
    }

    float horizontalCentreOf (const std::vector<RecordingGraphicsContext::Glyph>& glyphs, const juce::String& text)
    {
        if (glyphs.empty() || text.isEmpty())
            return 0.0f;

        // A glyph's position is its origin, so the last one's advance is added to reach the right
        // end. Origins 10 and 30 with an advance of 6 give (10 + 30 + 6) / 2 = 23. The text must
        // be the one the glyphs were drawn from.
        const auto lastAdvance = glyphs.back().font.getStringWidthFloat (text.getLastCharacters (1));
        return (glyphs.front().position.x + glyphs.back().position.x + lastAdvance) * 0.5f;
    }

    void expectRectangleNear (juce::Rectangle<float> actual, juce::Rectangle<float> expected, float tolerance)
    {
        EXPECT_NEAR (actual.getX(), expected.getX(), tolerance);
        EXPECT_NEAR (actual.getY(), expected.getY(), tolerance);
        EXPECT_NEAR (actual.getWidth(), expected.getWidth(), tolerance);
        EXPECT_NEAR (actual.getHeight(), expected.getHeight(), tolerance);
    }

    juce::File getArtefactsFolder() { return juce::File (VANTREL_ARTEFACTS_DIR); }

    bool writeArtefact (const juce::Image& image, const juce::String& fileName)
    {
        const auto folder = getArtefactsFolder();
        folder.createDirectory();

        const auto file = folder.getChildFile (fileName);
        // A JUCE file stream appends to an existing file, so a picture from an earlier run has to
        // go first.
        file.deleteFile();

        juce::FileOutputStream stream (file);
        juce::PNGImageFormat png;
        return stream.openedOk() && png.writeImageToStream (image, stream);
    }
} // namespace EditorTestSupport
