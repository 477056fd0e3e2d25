/*
 * Draws a text button as one icon stretched over its whole area, with the button's text on top.
 * The pictures are decoded once in the constructor and kept as members. On a paint, the hover and
 * toggle states go through drawButtonIcon to pickIcon, which combines them with iconType to select
 * a member picture. The background hook paints nothing, so icon and text both come from the text
 * hook.
 */
#include "Textbutton_white_lnf.h"

#include <BinaryData.h>

namespace Halvoran
{
    namespace
    {
        juce::Image decodePicture (const char* data, int size)
        {
            return juce::ImageFileFormat::loadFrom (data, (size_t) size);
        }
    } // namespace

    // All nine pictures are decoded whatever iconType is, so each instance pays for the full set
    // in time and memory. In return iconType can be changed without loading anything, and painting
    // does no decoding.
    Textbutton_white_lnf::Textbutton_white_lnf()
        : saveImage (decodePicture (BinaryData::VantrelUIButtons_Save_Default_png,
                                    BinaryData::VantrelUIButtons_Save_Default_pngSize))
        , saveOverImage (decodePicture (BinaryData::VantrelUIButtons_Save_Over_png,
                                        BinaryData::VantrelUIButtons_Save_Over_pngSize))
        , scrollUpImage (decodePicture (BinaryData::VantrelUIButtons_ScrollUp_Default_png,
                                        BinaryData::VantrelUIButtons_ScrollUp_Default_pngSize))
        , scrollUpOverImage (decodePicture (BinaryData::VantrelUIButtons_ScrollUp_Over_png,
                                            BinaryData::VantrelUIButtons_ScrollUp_Over_pngSize))
        , scrollDownImage (decodePicture (BinaryData::VantrelUIButtons_ScrollDown_Default_png,
                                          BinaryData::VantrelUIButtons_ScrollDown_Default_pngSize))
        , scrollDownOverImage (decodePicture (BinaryData::VantrelUIButtons_ScrollDown_Over_png,
                                              BinaryData::VantrelUIButtons_ScrollDown_Over_pngSize))
        , toggleImage (decodePicture (BinaryData::VantrelUIButtons_Vantrel_Default_png,
                                      BinaryData::VantrelUIButtons_Vantrel_Default_pngSize))
        , toggleOverImage (decodePicture (BinaryData::VantrelUIButtons_Vantrel_Over_png,
                                          BinaryData::VantrelUIButtons_Vantrel_Over_pngSize))
        , toggleDownImage (decodePicture (BinaryData::VantrelUIButtons_Vantrel_Down_png,
                                          BinaryData::VantrelUIButtons_Vantrel_Down_pngSize))
    {
    }

    Textbutton_white_lnf::~Textbutton_white_lnf() = default;

    void Textbutton_white_lnf::drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool)
    {
        // The icon is the whole button; the picture behind the control shows around it.
    }

    void Textbutton_white_lnf::drawButtonText (juce::Graphics& g,
                                               juce::TextButton& button,
                                               bool /*shouldDrawButtonAsHighlighted*/,
                                               bool /*shouldDrawButtonAsDown*/)
    {
        // Hover is the pointer being over the button itself, so a press dragged outside shows the plain icon.
        const auto width = (float) button.getWidth();
        const auto height = (float) button.getHeight();
        // Drawing is relative to the button's own corner, so the area starts at 0, 0 whatever the
        // button's position in its parent. Icon and text share it, which centres the text on the
        // icon.
        const juce::Rectangle<float> target (0.0f, 0.0f, width, height);

        // Must precede the text, which the icon would otherwise cover.
        drawButtonIcon (g, button.isMouseOver (false), button.getToggleState(), target);

        g.setColour (juce::Colours::whitesmoke.withAlpha (0.9f));
        // The font follows the button's height: 30 pixels give a size of 18. A button with empty
        // text shows just its icon.
        g.setFont (juce::Font ("Verdana", height * 0.6f, juce::Font::plain));
        g.drawText (button.getButtonText(), target, juce::Justification::centred, true);
    }

    void Textbutton_white_lnf::drawButtonIcon (juce::Graphics& g,
                                               bool isHovered,
                                               bool isToggledOn,
                                               juce::Rectangle<float> target) const
    {
        // A null icon skips only the picture; the caller still draws the text.
        if (const auto* icon = pickIcon (isHovered, isToggledOn))
            g.drawImage (*icon, target, juce::RectanglePlacement::stretchToFit);
    }

    // The result points at a member picture, so it is valid only while this object lives and must
    // not be deleted by the caller.
    const juce::Image* Textbutton_white_lnf::pickIcon (bool isHovered, bool isToggledOn) const
    {
        // Types 0 to 2 have two pictures and ignore the toggle state; only type 3 has a third one
        // for being switched on.
        switch (iconType)
        {
            case 0:
                return isHovered ? &saveOverImage : &saveImage;
            case 1:
                return isHovered ? &scrollUpOverImage : &scrollUpImage;
            case 2:
                return isHovered ? &scrollDownOverImage : &scrollDownImage;
            case 3:
                // Hovering wins over the toggle state.
                if (isHovered)
                    return &toggleOverImage;

                // A button that is switched on shows the down picture only once the pointer has
                // left it; while hovered it looks the same as one that is off.
                return isToggledOn ? &toggleDownImage : &toggleImage;
            // An iconType outside 0 to 3 is accepted and gives a button with text alone.
            default:
                return nullptr;
        }
    }
} // namespace Halvoran
