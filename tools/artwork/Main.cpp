// Draws the editor's pictures and writes them as PNG files into the folder given on the command line:
//
//     vantrel_artwork <output folder> [--font <bold sans TTF>]
//
// The drawing uses no random generator and no system font lookup, so every run writes the same bytes.

#include "BackgroundArt.h"
#include "IconArt.h"

#include <iostream>
#include <vector>

namespace
{
    // The path is absolute, so getChildFile() in main() returns it unchanged whatever the working
    // directory is.
    const char* const defaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    // The name points at a string literal and is not owned; the image is a reference-counted
    // handle, so copying a Picture copies no pixels.
    struct Picture
    {
        const char* fileName;
        juce::Image image;
    };

    std::vector<Picture> paintPictures (const artwork::Lettering& lettering)
    {
        using namespace artwork;

        // The whole list is painted before main() writes its first file. The numbers are grey
        // levels from 0 to 255, and each Over picture is lighter than its Default one.
        return {
            { "VantrelUI.png", paintWindowFace (lettering) },
            { "VantrelUI_Title_Vantrel.png", icons::paintTitle (lettering, "Vantrel") },
            { "VantrelUI_Title_Reflective.png", icons::paintTitle (lettering, "Reflective") },
            { "VantrelUI_Title_Choral.png", icons::paintTitle (lettering, "Chorus") },
            { "VantrelUI_Title_Swirl.png", icons::paintTitle (lettering, "Swirl") },
            { "VantrelUIButtons_Save_Default.png", icons::paintSave (176.0f) },
            { "VantrelUIButtons_Save_Over.png", icons::paintSave (206.0f) },
            { "VantrelUIButtons_ScrollUp_Default.png", icons::paintScroll (true, 183.0f) },
            { "VantrelUIButtons_ScrollUp_Over.png", icons::paintScroll (true, 213.0f) },
            { "VantrelUIButtons_ScrollDown_Default.png", icons::paintScroll (false, 183.0f) },
            { "VantrelUIButtons_ScrollDown_Over.png", icons::paintScroll (false, 213.0f) },
            { "VantrelUIButtons_Vantrel_Default.png", icons::paintStar (44.0f) },
            { "VantrelUIButtons_Vantrel_Over.png", icons::paintStar (214.0f) },
            { "VantrelUIButtons_Vantrel_Down.png", icons::paintStar (244.0f) },
            { "VantrelUI_LatchBG_Off.png", icons::paintLatch (false) },
            { "VantrelUI_LatchBG_On.png", icons::paintLatch (true) },
            { "VantrelUIButtons_03.png", icons::paintBlank() },
        };
    }

    // Returns false when the old file cannot be deleted, the new one cannot be opened or the
    // encoder fails; main() turns that into exit code 1.
    bool writePng (const juce::Image& image, const juce::File& file)
    {
        // FileOutputStream appends to an existing file, so start from nothing
        if (file.existsAsFile() && ! file.deleteFile())
            return false;

        juce::FileOutputStream stream (file);

        if (! stream.openedOk())
            return false;

        juce::PNGImageFormat png;
        return png.writeImageToStream (image, stream);
    }

    // Exit code 2 marks a wrong command line, while failures during the work return 1.
    int usage()
    {
        std::cerr << "usage: vantrel_artwork <output folder> [--font <bold sans TTF file>]\n";
        return 2;
    }
} // namespace

int main (int argc, char* argv[])
{
    // Declared first so that it is destroyed last, after the typeface and images that rely on JUCE
    // being initialised.
    juce::ScopedJuceInitialiser_GUI juce;

    juce::StringArray args;

    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    juce::String fontPath (defaultFont);
    const auto fontFlag = args.indexOf ("--font");

    if (fontFlag >= 0)
    {
        // The flag was the last argument, so there is no path after it.
        if (fontFlag + 1 >= args.size())
            return usage();

        // The path has to be read before the pair is removed. With "out --font a.ttf" the flag is
        // at index 1, and removing two entries leaves just "out", so the option may stand before
        // or after the folder.
        fontPath = args[fontFlag + 1];
        args.removeRange (fontFlag, 2);
    }

    // Only the folder may be left. A second --font also ends here, because only the first pair was
    // removed.
    if (args.size() != 1)
        return usage();

    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (args[0]);
    const artwork::Lettering lettering (juce::File::getCurrentWorkingDirectory().getChildFile (fontPath));

    if (! lettering.isValid())
    {
        std::cerr << "cannot read the font " << fontPath << "\n";
        return 1;
    }

    // An existing folder counts as success.
    if (! folder.createDirectory())
    {
        std::cerr << "cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }

    // The first failure ends the run; files written before it stay in the folder.
    for (const auto& picture : paintPictures (lettering))
    {
        const auto file = folder.getChildFile (picture.fileName);

        if (! writePng (picture.image, file))
        {
            std::cerr << "cannot write " << file.getFullPathName() << "\n";
            return 1;
        }

        std::cout << file.getFullPathName() << "\n";
    }

    return 0;
}
