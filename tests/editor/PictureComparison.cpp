/*
 * Checks a painted picture against a stored PNG, or stores it as the new PNG when the environment
 * asks for that. The picture first takes a round trip through PNG, then the reference has to
 * exist, decode and have the same size before the pixels are compared. Each of these checks ends
 * the comparison with a test failure that names the files involved and says how to write new
 * references. Artefacts are written only on failure, while the message is being put together.
 */
#include "PictureComparison.h"

#include <gtest/gtest.h>

#include "EditorTestSupport.h"

#include <iostream>

namespace PictureComparison
{
    namespace
    {
        juce::File getReferenceFolder() { return juce::File (VANTREL_PICTURE_FIXTURES_DIR); }

        bool isWritingReferences()
        {
            // Only the exact value 1 switches to writing; unset, empty or any other value
            // compares.
            return juce::SystemStats::getEnvironmentVariable (writeReferencesVariable, {}) == "1";
        }

        juce::MemoryBlock encodeAsPng (const juce::Image& picture)
        {
            juce::MemoryOutputStream stream;
            juce::PNGImageFormat().writeImageToStream (picture, stream);
            return stream.getMemoryBlock();
        }

        int channelDifference (juce::Colour a, juce::Colour b)
        {
            const auto distance = [] (juce::uint8 x, juce::uint8 y) {
                return std::abs ((int) x - (int) y);
            };

            // The largest of the four distances counts, not their sum: red off by 4 and green off
            // by 7 give 7. A difference in alpha alone is enough to make pixels differ.
            return juce::jmax (distance (a.getAlpha(), b.getAlpha()),
                               distance (a.getRed(), b.getRed()),
                               distance (a.getGreen(), b.getGreen()),
                               distance (a.getBlue(), b.getBlue()));
        }

        juce::Colour dimmed (juce::Colour colour)
        {
            // At most 30 percent grey, so the red of differing pixels stands out: opaque white
            // becomes a grey level of 0.3, and a fully transparent pixel becomes black.
            return juce::Colour::greyLevel (colour.getPerceivedBrightness() * colour.getFloatAlpha() * 0.3f);
        }

        juce::String describe (juce::Rectangle<int> area)
        {
            return "(" + juce::String (area.getX()) + ", " + juce::String (area.getY()) + ", "
                   + juce::String (area.getWidth()) + " x " + juce::String (area.getHeight()) + ")";
        }

        juce::String describeSize (const juce::Image& picture)
        {
            return juce::String (picture.getWidth()) + " x " + juce::String (picture.getHeight());
        }

        juce::String howToWriteReferences()
        {
            return juce::String ("after a deliberate change of the look, write new references with ")
                   + writeReferencesVariable + "=1 tools/with-display.sh ctest --test-dir build -R EditorPicture";
        }

        juce::String writeArtefact (const juce::Image& picture, const juce::String& fileName)
        {
            // The result is text for the failure message either way, so a failed write is reported
            // there and does not hide the difference itself.
            if (! EditorTestSupport::writeArtefact (picture, fileName))
                return "(could not be written to " + EditorTestSupport::getArtefactsFolder().getFullPathName() + ")";

            return EditorTestSupport::getArtefactsFolder().getChildFile (fileName).getFullPathName();
        }
    } // namespace

    Difference compare (const juce::Image& picture, const juce::Image& reference, int tolerance)
    {
        // The loops below take their range from the reference and read the picture at the same
        // coordinates, so callers must rule out a difference in size first.
        jassert (picture.getBounds() == reference.getBounds());

        Difference difference;
        // The image is created without being cleared, because each pass of the loop writes its
        // pixel, either dimmed or red.
        difference.picture = juce::Image (juce::Image::RGB, reference.getWidth(), reference.getHeight(), false);

        const juce::Image::BitmapData actualPixels (picture, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData referencePixels (reference, juce::Image::BitmapData::readOnly);
        juce::Image::BitmapData differencePixels (difference.picture, juce::Image::BitmapData::writeOnly);

        for (int y = 0; y < reference.getHeight(); ++y)
        {
            for (int x = 0; x < reference.getWidth(); ++x)
            {
                const auto expected = referencePixels.getPixelColour (x, y);
                const auto channels = channelDifference (actualPixels.getPixelColour (x, y), expected);
                // Updated before the tolerance is applied, so it also covers accepted pixels: with
                // a tolerance of 2, a pixel that is off by 2 is not counted as differing but still
                // raises this to 2.
                difference.largestChannelDifference = juce::jmax (difference.largestChannelDifference, channels);

                if (channels <= tolerance)
                {
                    differencePixels.setPixelColour (x, y, dimmed (expected));
                    continue;
                }

                const juce::Rectangle<int> pixel (x, y, 1, 1);
                // The first differing pixel starts the area and later ones stretch it: (3, 5)
                // followed by (7, 6) gives x 3, y 5, width 5, height 2.
                difference.area = difference.differingPixels == 0 ? pixel : difference.area.getUnion (pixel);
                ++difference.differingPixels;
                differencePixels.setPixelColour (x, y, juce::Colours::red);
            }
        }

        return difference;
    }

    juce::Image throughPng (const juce::Image& picture)
    {
        // PNG stores colours without premultiplied alpha while JUCE's ARGB images hold them
        // premultiplied, so translucent pixels can change slightly on the way. Sending the picture
        // through the same conversion as its reference keeps that rounding from showing up as a
        // difference.
        const auto png = encodeAsPng (picture);
        return juce::ImageFileFormat::loadFrom (png.getData(), png.getSize());
    }

    void expectMatchesReference (const juce::Image& picture, const juce::String& referenceName)
    {
        const auto referenceFile = getReferenceFolder().getChildFile (referenceName + ".png");

        // Handled before any reading, so references can be written where none exist yet or the old
        // ones no longer match. The test then passes if the file was written, without any
        // comparison.
        if (isWritingReferences())
        {
            const auto png = encodeAsPng (picture);
            referenceFile.getParentDirectory().createDirectory();
            EXPECT_TRUE (referenceFile.replaceWithData (png.getData(), png.getSize()))
                << "could not write " << referenceFile.getFullPathName();
            std::cout << "wrote the reference " << referenceFile.getFullPathName() << std::endl;
            return;
        }

        const auto stored = throughPng (picture);
        const auto actualName = "picture-" + referenceName + "-actual.png";

        // A missing reference fails the test and is not created here, so a new case needs a
        // deliberate run in writing mode.
        if (! referenceFile.existsAsFile())
        {
            ADD_FAILURE() << "no reference picture " << referenceFile.getFullPathName() << "; the picture is in "
                          << writeArtefact (stored, actualName) << "; " << howToWriteReferences();
            return;
        }

        const auto reference = juce::ImageFileFormat::loadFrom (referenceFile);

        // A file that cannot be decoded gives an invalid image, which is told apart here so that
        // it is not reported as a difference in size.
        if (! reference.isValid())
        {
            ADD_FAILURE() << "the reference picture " << referenceFile.getFullPathName() << " cannot be read"
                          << "; the picture is in " << writeArtefact (stored, actualName) << "; "
                          << howToWriteReferences();
            return;
        }

        // Establishes the equal sizes that the pixel comparison relies on.
        if (reference.getBounds() != stored.getBounds())
        {
            ADD_FAILURE() << "the picture is " << describeSize (stored) << ", its reference "
                          << referenceFile.getFullPathName() << " is " << describeSize (reference)
                          << "; the picture is in " << writeArtefact (stored, actualName) << "; "
                          << howToWriteReferences();
            return;
        }

        const auto difference = compare (stored, reference, channelTolerance);

        if (difference.differingPixels == 0)
            return;

        // Both artefacts are written while this message is streamed. The picture saved is the one
        // that went through PNG, so the file shows the pixels that were compared.
        ADD_FAILURE() << difference.differingPixels << " of " << reference.getWidth() * reference.getHeight()
                      << " pixels differ from the reference by more than " << channelTolerance
                      << " in a channel (by up to " << difference.largestChannelDifference << " of 255), within "
                      << describe (difference.area) << ".\n  reference:  " << referenceFile.getFullPathName()
                      << "\n  picture:    " << writeArtefact (stored, actualName) << "\n  difference: "
                      << writeArtefact (difference.picture, "picture-" + referenceName + "-difference.png")
                      << " (differing pixels in red)\n  " << howToWriteReferences();
    }
} // namespace PictureComparison
