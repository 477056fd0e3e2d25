/*
 * Checks the needle that a rotary slider look draws: its shape, direction and colours, and that
 * nothing else is drawn. Most tests go through drawNeedle(), which calls the look's drawing method
 * directly with a chosen area, position and angle range and returns what a recording context saw.
 * The last test paints a real slider instead, to show that the same drawing is reached through the
 * component. The needle is expected as exactly two fills, the body first and its outline second.
 */
#include <gtest/gtest.h>

#include "EditorTestSupport.h"
#include "editor/lookandfeel/LNF_BoundRotaryWhiteSlider.h"

using EditorTestSupport::expectRectangleNear;
using EditorTestSupport::RecordingGraphicsContext;

namespace
{
    // The first fields are input to the look; radius, needle width and centre are the results
    // expected from them.
    struct NeedleCase
    {
        const char* name;
        juce::Rectangle<int> area;
        float pointerWidthFactor;
        float radius;
        float needleWidth;
        juce::Point<float> centre;
    };

    // Names the row in test output instead of dumping its bytes.
    void PrintTo (const NeedleCase& row, std::ostream* out) { *out << row.name; }

    // The radius is half the smaller side, in whole numbers, less a tenth of the height. For
    // OddArea that is 59 - 11.9 = 47.1; a margin taken from the width would give 46.7. The needle
    // width is twice the radius times the factor, here 94.2 * 0.175 = 16.485. The centre keeps its
    // fraction and includes the area's offset, so OffsetArea gives 30 + 93 = 123 and 40 + 93 =
    // 133.
    const NeedleCase needleCases[] = {
        { "LargeKnob", { 0, 0, 186, 186 }, 0.175f, 74.4f, 26.04f, { 93.0f, 93.0f } },
        { "SmallKnob", { 0, 0, 120, 120 }, 0.2175f, 48.0f, 20.88f, { 60.0f, 60.0f } },
        // The halves are whole numbers, the centre is not; the margin follows the height.
        { "OddArea", { 0, 0, 123, 119 }, 0.175f, 47.1f, 16.485f, { 61.5f, 59.5f } },
        { "WideArea", { 0, 0, 200, 100 }, 0.175f, 40.0f, 14.0f, { 100.0f, 50.0f } },
        { "OffsetArea", { 30, 40, 186, 186 }, 0.175f, 74.4f, 26.04f, { 123.0f, 133.0f } },
    };

    struct DrawnNeedle
    {
        // Copies, because the recording context is gone once drawNeedle() returns.
        RecordingGraphicsContext::Fill fill, outline;
        size_t numFills = 0;
        size_t numImages = 0;
        size_t numGlyphs = 0;
    };

    DrawnNeedle drawNeedle (Halvoran::LNF_BoundRotaryWhiteSlider& look,
                            juce::Rectangle<int> area,
                            float position,
                            float startAngle,
                            float endAngle)
    {
        // Larger than any area in the table; OffsetArea reaches furthest, to x 216 and y 226.
        RecordingGraphicsContext context ({ 0, 0, 400, 400 });
        juce::Graphics g (context);
        juce::Slider slider;

        look.drawRotarySlider (g,
                               area.getX(),
                               area.getY(),
                               area.getWidth(),
                               area.getHeight(),
                               position,
                               startAngle,
                               endAngle,
                               slider);

        DrawnNeedle needle;
        needle.numFills = context.fills.size();
        needle.numImages = context.images.size();
        needle.numGlyphs = context.glyphs.size();

        // With fewer than two fills both stay at their defaults, and numFills is what tells the
        // caller so.
        if (context.fills.size() >= 2)
        {
            needle.fill = context.fills[0];
            needle.outline = context.fills[1];
        }

        return needle;
    }

    class NeedleGeometry : public ::testing::TestWithParam<NeedleCase>
    {};
} // namespace

TEST_P (NeedleGeometry, UprightNeedleRunsFromNearTheCentreToTheRadius)
{
    const auto& row = GetParam();
    Halvoran::LNF_BoundRotaryWhiteSlider look;
    look.pointerWidthFactor = row.pointerWidthFactor;

    // With start and end angle both 0 the needle points straight up whatever the position, so its
    // bounding box is its true size.
    const auto needle = drawNeedle (look, row.area, 0.0f, 0.0f, 0.0f);

    // Only the needle: its fill and its outline, no dial, track, picture or text.
    ASSERT_EQ (needle.numFills, 2u);
    EXPECT_EQ (needle.numImages, 0u);
    EXPECT_EQ (needle.numGlyphs, 0u);

    // For LargeKnob the box starts at x 93 - 13.02 = 79.98 and y 93 - 74.4 = 18.6 and is 70.68
    // high. It ends at y 89.28, leaving a gap of 5 percent of the radius below it.
    const juce::Rectangle<float> expected (row.centre.x - row.needleWidth * 0.5f,
                                           row.centre.y - row.radius,
                                           row.needleWidth,
                                           row.radius * 0.95f);
    expectRectangleNear (needle.fill.area.getBounds(), expected);

    // A one-pixel outline with mitred corners lies half a pixel outside the fill all round.
    expectRectangleNear (needle.outline.area.getBounds(), expected.expanded (0.5f));
}

INSTANTIATE_TEST_SUITE_P (KnobLook, NeedleGeometry, ::testing::ValuesIn (needleCases), [] (const auto& info) {
    return std::string (info.param.name);
});

TEST (KnobLook, NeedleTurnsClockwiseFromStartToEndAngle)
{
    struct AngleCase
    {
        float position;
        float expectedAngle;
    };

    const float startAngle = -2.5f;
    const float endAngle = 2.5f;
    // The angle is interpolated linearly: position 0.75 gives -2.5 + 0.75 * 5 = 1.25.
    const AngleCase cases[] = { { 0.0f, startAngle }, { 1.0f, endAngle }, { 0.5f, 0.0f }, { 0.75f, 1.25f } };

    Halvoran::LNF_BoundRotaryWhiteSlider look;
    const juce::Point<float> centre (93.0f, 93.0f);
    const auto radius = 74.4f;

    for (const auto& row : cases)
    {
        SCOPED_TRACE (row.position);
        const auto needle = drawNeedle (look, { 0, 0, 186, 186 }, row.position, startAngle, endAngle);

        // Angle 0 points straight up; positive angles turn clockwise on screen (y grows downwards).
        const juce::Point<float> direction (std::sin (row.expectedAngle), -std::cos (row.expectedAngle));
        // The needle spans 0.05 to 1 times the radius. Points at 0.98 and 0.10 must therefore be
        // inside and those at 1.02 and 0.03 outside, which pins both ends. The last check looks on
        // the opposite side, where a needle turned by half a circle would lie.
        EXPECT_TRUE (needle.fill.area.contains (centre + direction * (radius * 0.98f), 0.01f));
        EXPECT_TRUE (needle.fill.area.contains (centre + direction * (radius * 0.10f), 0.01f));
        EXPECT_FALSE (needle.fill.area.contains (centre + direction * (radius * 1.02f), 0.01f));
        EXPECT_FALSE (needle.fill.area.contains (centre + direction * (radius * 0.03f), 0.01f));
        EXPECT_FALSE (needle.fill.area.contains (centre - direction * (radius * 0.5f), 0.01f));
    }
}

TEST (KnobLook, NeedleColoursIgnoreThePointerColoursAlpha)
{
    Halvoran::LNF_BoundRotaryWhiteSlider look;
    // The defaults are checked before the colour is changed below.
    EXPECT_EQ (look.pointerColour, juce::Colour (0xffafafaf));
    EXPECT_FLOAT_EQ (look.pointerWidthFactor, 0.175f);

    const auto defaultNeedle = drawNeedle (look, { 0, 0, 120, 120 }, 0.3f, -2.0f, 2.0f);
    EXPECT_EQ (defaultNeedle.fill.colour, juce::Colour (0xb2afafaf));
    EXPECT_EQ (defaultNeedle.outline.colour, juce::Colour (0xff060606));

    look.pointerColour = juce::Colour (0x10123456);
    const auto tintedNeedle = drawNeedle (look, { 0, 0, 120, 120 }, 0.3f, -2.0f, 2.0f);
    // The given alpha 0x10 is replaced by 0xb2, not multiplied with it, which would leave about
    // 0x0b.
    EXPECT_EQ (tintedNeedle.fill.colour, juce::Colour (0xb2123456));
}

TEST (KnobLook, SliderPaintingDrawsOnlyTheNeedle)
{
    Halvoran::LNF_BoundRotaryWhiteSlider look;
    juce::Slider knob (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    knob.setLookAndFeel (&look);
    knob.setBounds (0, 0, 120, 120);
    knob.setRange (0.0, 1.0);
    // The lowest value of the range puts the needle at its start angle.
    knob.setValue (0.0);

    RecordingGraphicsContext context ({ 0, 0, 120, 120 });
    juce::Graphics g (context);
    knob.paintEntireComponent (g, false);
    // Detached before the first ASSERT, since a failing one leaves the test at once.
    knob.setLookAndFeel (nullptr);

    ASSERT_EQ (context.fills.size(), 2u);
    EXPECT_TRUE (context.images.empty());
    EXPECT_TRUE (context.glyphs.empty());

    // At its minimum the needle points along the slider's rotary start angle.
    const auto startAngle = knob.getRotaryParameters().startAngleRadians;
    const juce::Point<float> direction (std::sin (startAngle), -std::cos (startAngle));
    // At a size of 120 the radius is 48, so a point 45 pixels from the centre lies just inside the
    // tip.
    EXPECT_TRUE (context.fills[0].area.contains (juce::Point<float> (60.0f, 60.0f) + direction * 45.0f, 0.01f));
    // This corner pixel is about 82 pixels from the centre, far beyond the needle's reach at any
    // angle.
    EXPECT_EQ (context.rendered.getPixelAt (2, 2).getAlpha(), 0) << "no dial is drawn";
}
