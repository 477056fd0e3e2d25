#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Compares pictures that the tests paint with reference pictures kept beside the tests (tests/editor/fixtures/).

    A picture is compared as it would be stored: encoded as PNG and read back, so that a reference written from
    a picture compares equal to it. With the environment variable VANTREL_WRITE_REFERENCE_PICTURES set to 1 the
    pictures are written as the new references instead of being compared.
*/
namespace PictureComparison
{
    /** How far one channel of a pixel may stray from the reference: not at all. JUCE's software renderer at scale
        1 paints the same pixels on every run, in the Release build and in the clang-built sanitizer build alike,
        so any difference is a change of the look. The text depends on the installed fonts: "Verdana" is missing
        and JUCE falls back to DejaVu Sans (fonts-dejavu-core, which tools/install-deps.sh installs). */
    inline constexpr int channelTolerance = 0;

    /** The environment variable that makes the tests write the references instead of comparing. */
    inline constexpr const char* writeReferencesVariable = "VANTREL_WRITE_REFERENCE_PICTURES";

    /** What differs between a picture and its reference of the same size. */
    struct Difference
    {
        int differingPixels = 0; // pixels with a channel beyond the tolerance
        int largestChannelDifference = 0; // over all pixels, in steps of 1/255
        juce::Rectangle<int> area; // the smallest rectangle that holds every differing pixel
        juce::Image picture; // the reference dimmed to grey, the differing pixels in red
    };

    /** Compares two pictures of the same size pixel by pixel (alpha, red, green and blue). */
    Difference compare (const juce::Image& picture, const juce::Image& reference, int tolerance);

    /** The picture as it reads back from a PNG file. */
    juce::Image throughPng (const juce::Image& picture);

    /** Compares the picture with the reference of that name, or writes it as the reference when asked to. On a
        difference it fails the running test, saying how many pixels differ, by how much and where, and writes
        the picture and a difference picture into the artefacts folder. */
    void expectMatchesReference (const juce::Image& picture, const juce::String& referenceName);
} // namespace PictureComparison
