/*
 * Paints a slider that uses the look under test into a recording graphics context and checks which
 * images come out. A table row pairs a value with the picture expected for it, or with null where
 * no image may be drawn. The parameterized test runs once per row and takes its name from that
 * row.
 */
#include <gtest/gtest.h>

#include <BinaryData.h>

#include "EditorTestSupport.h"
#include "editor/lookandfeel/LNF_HorizontalWhiteSlider.h"

using EditorTestSupport::RecordingGraphicsContext;

namespace
{
    struct LatchCase
    {
        const char* name;
        double value;
        const char* picture;
        int pictureSize;
    };

    // Names the row in test output instead of dumping its bytes.
    void PrintTo (const LatchCase& row, std::ostream* out) { *out << row.name; }

    const LatchCase latchCases[] = {
        { "Off", 0.0, BinaryData::VantrelUI_LatchBG_Off_png, BinaryData::VantrelUI_LatchBG_Off_pngSize },
        { "On", 1.0, BinaryData::VantrelUI_LatchBG_On_png, BinaryData::VantrelUI_LatchBG_On_pngSize },
        { "Between", 0.5, nullptr, 0 },
        { "JustAboveOff", 1.0e-9, nullptr, 0 },
    };

    class LatchValues : public ::testing::TestWithParam<LatchCase>
    {};
} // namespace

TEST_P (LatchValues, ExactlyZeroOrOneDrawsItsPictureOverTheWholeSlider)
{
    const auto& row = GetParam();

    Halvoran::LNF_HorizontalWhiteSlider look;
    juce::Slider latch (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    latch.setLookAndFeel (&look);
    // With no interval given the range is continuous, so 1.0e-9 reaches the look unsnapped and
    // would expose a comparison with a tolerance.
    latch.setRange (0.0, 1.0);
    latch.setValue (row.value, juce::dontSendNotification);
    // The position differs from the origin, so a picture placed in parent coordinates would start
    // at 30, 40 and miss the expected 0, 0.
    latch.setBounds (30, 40, 50, 30);

    RecordingGraphicsContext context ({ 50, 30 });
    juce::Graphics g (context);
    latch.paintEntireComponent (g, false);
    latch.setLookAndFeel (nullptr);

    // No track, thumb or text of the framework's.
    EXPECT_TRUE (context.fills.empty());
    EXPECT_TRUE (context.glyphs.empty());

    if (row.picture == nullptr)
    {
        EXPECT_TRUE (context.images.empty());
        return;
    }

    // Fatal, because front() on an empty list is undefined.
    ASSERT_EQ (context.images.size(), 1u);
    EXPECT_TRUE (EditorTestSupport::haveSamePixels (context.images.front().image,
                                                    EditorTestSupport::decodePicture (row.picture, row.pictureSize)));

    // The slider's own local area, not the track area that the framework hands in.
    EditorTestSupport::expectRectangleNear (context.images.front().getTargetArea(), { 0.0f, 0.0f, 50.0f, 30.0f });
}

INSTANTIATE_TEST_SUITE_P (LatchLook, LatchValues, ::testing::ValuesIn (latchCases), [] (const auto& info) {
    return std::string (info.param.name);
});
