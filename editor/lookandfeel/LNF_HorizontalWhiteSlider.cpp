/*
 * Chooses one of two embedded latch pictures from the slider's value and stretches it over the
 * slider.
 */
#include "LNF_HorizontalWhiteSlider.h"

#include <BinaryData.h>

namespace Halvoran
{
    LNF_HorizontalWhiteSlider::LNF_HorizontalWhiteSlider() = default;
    LNF_HorizontalWhiteSlider::~LNF_HorizontalWhiteSlider() = default;

    void LNF_HorizontalWhiteSlider::drawLinearSlider (juce::Graphics& g,
                                                      int /*x*/,
                                                      int /*y*/,
                                                      int /*width*/,
                                                      int /*height*/,
                                                      float /*sliderPos*/,
                                                      float /*minSliderPos*/,
                                                      float /*maxSliderPos*/,
                                                      juce::Slider::SliderStyle /*style*/,
                                                      juce::Slider& slider)
    {
        // The value decides the picture, not the pixel positions passed in, so the choice does not
        // depend on the slider's size or track layout.
        const auto value = slider.getValue();
        juce::Image picture;

        // Exact comparison is sound here because 0 and 1 have exact double representations, but it
        // needs a slider that lands on them, for instance one with a step of 1. A value such as
        // 0.5 returns early, which leaves the background showing and ensures that the drawing
        // below has a picture assigned.
        if (value == 0.0)
            picture = juce::ImageFileFormat::loadFrom (BinaryData::VantrelUI_LatchBG_Off_png,
                                                       (size_t) BinaryData::VantrelUI_LatchBG_Off_pngSize);
        else if (value == 1.0)
            picture = juce::ImageFileFormat::loadFrom (BinaryData::VantrelUI_LatchBG_On_png,
                                                       (size_t) BinaryData::VantrelUI_LatchBG_On_pngSize);
        else
            return;

        // The slider's own area, whatever area the framework lays out for the track.
        g.drawImage (picture, slider.getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
    }
} // namespace Halvoran
