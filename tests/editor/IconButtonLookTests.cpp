/*
 * Checks which embedded picture a button look draws for each icon set, toggle state and hover
 * state, and how the picture and text are placed. A table of rows drives two parameterized suites:
 * one paints the rows without hover off screen, the other runs all rows with a real window and
 * pointer. Each test builds a button with the look attached, paints it into a recording context
 * and compares the recorded images, fills and glyphs with the expectation. Pictures are compared
 * by pixels, because the look decodes its own copies.
 */
#include <gtest/gtest.h>

#include <BinaryData.h>

#include "EditorTestSupport.h"
#include "editor/lookandfeel/Textbutton_white_lnf.h"

using EditorTestSupport::RecordingGraphicsContext;

namespace
{
    // Named values keep the hover column of the table from being mixed up with the bool for the
    // toggle state beside it.
    enum class Hover
    {
        no,
        yes
    };

    // Refers to encoded bytes that it does not own; they are part of the program and live as long
    // as it runs.
    struct Picture
    {
        const char* data;
        int size;
    };

    // Null data tells expectPicture() that no image at all may be drawn.
    const Picture noPicture { nullptr, 0 };

    struct IconCase
    {
        const char* name;
        int iconType;
        Hover hover;
        bool toggledOn;
        Picture picture;
    };

    // Names the row in test output instead of dumping its bytes.
    void PrintTo (const IconCase& row, std::ostream* out) { *out << row.name; }

    // The pictures are copied into iconCases, and objects in one source file are initialised in
    // order of declaration, so they have to stand above the table.
    const Picture save { BinaryData::VantrelUIButtons_Save_Default_png,
                         BinaryData::VantrelUIButtons_Save_Default_pngSize };
    const Picture saveOver { BinaryData::VantrelUIButtons_Save_Over_png,
                             BinaryData::VantrelUIButtons_Save_Over_pngSize };
    const Picture up { BinaryData::VantrelUIButtons_ScrollUp_Default_png,
                       BinaryData::VantrelUIButtons_ScrollUp_Default_pngSize };
    const Picture upOver { BinaryData::VantrelUIButtons_ScrollUp_Over_png,
                           BinaryData::VantrelUIButtons_ScrollUp_Over_pngSize };
    const Picture down { BinaryData::VantrelUIButtons_ScrollDown_Default_png,
                         BinaryData::VantrelUIButtons_ScrollDown_Default_pngSize };
    const Picture downOver { BinaryData::VantrelUIButtons_ScrollDown_Over_png,
                             BinaryData::VantrelUIButtons_ScrollDown_Over_pngSize };
    const Picture star { BinaryData::VantrelUIButtons_Vantrel_Default_png,
                         BinaryData::VantrelUIButtons_Vantrel_Default_pngSize };
    const Picture starOver { BinaryData::VantrelUIButtons_Vantrel_Over_png,
                             BinaryData::VantrelUIButtons_Vantrel_Over_pngSize };
    const Picture starDown { BinaryData::VantrelUIButtons_Vantrel_Down_png,
                             BinaryData::VantrelUIButtons_Vantrel_Down_pngSize };

    // In sets 0 to 2 the toggle state makes no difference. Set 3 has a separate picture for being
    // on, but hover wins over it: on without hover gives starDown, on with hover gives starOver.
    // The values -1 and 4 lie just outside the valid range on either side and give no picture.
    // Names become part of the test names, so they must be unique and consist of letters, digits
    // or underscores.
    const IconCase iconCases[] = {
        { "SaveOff", 0, Hover::no, false, save },
        { "SaveOn", 0, Hover::no, true, save },
        { "SaveHovered", 0, Hover::yes, false, saveOver },
        { "SaveHoveredOn", 0, Hover::yes, true, saveOver },
        { "Previous", 1, Hover::no, false, up },
        { "PreviousOn", 1, Hover::no, true, up },
        { "PreviousHovered", 1, Hover::yes, true, upOver },
        { "Next", 2, Hover::no, false, down },
        { "NextOn", 2, Hover::no, true, down },
        { "NextHovered", 2, Hover::yes, false, downOver },
        { "ToggleOff", 3, Hover::no, false, star },
        { "ToggleOn", 3, Hover::no, true, starDown },
        { "ToggleHoveredOff", 3, Hover::yes, false, starOver },
        { "ToggleHoveredOn", 3, Hover::yes, true, starOver },
        { "NeverSet", -1, Hover::no, false, noPicture },
        { "NeverSetHovered", -1, Hover::yes, true, noPicture },
        { "OutOfRange", 4, Hover::no, true, noPicture },
        { "OutOfRangeHovered", 4, Hover::yes, false, noPicture },
    };

    std::vector<IconCase> notHoveredRows()
    {
        std::vector<IconCase> rows;

        // Keeps 10 of the 18 rows, those that can be painted without moving a pointer.
        for (const auto& row : iconCases)
            if (row.hover == Hover::no)
                rows.push_back (row);

        return rows;
    }

    std::unique_ptr<RecordingGraphicsContext> paintButton (juce::TextButton& button)
    {
        // Lives on the heap so that its address stays the same when ownership passes to the caller
        // while the Graphics object still refers to it.
        auto context = std::make_unique<RecordingGraphicsContext> (button.getLocalBounds());
        juce::Graphics g (*context);
        button.paintEntireComponent (g, false);
        return context;
    }

    // Returns void because ASSERT_EQ needs that. A failed assertion leaves just this function, and
    // the calling test carries on.
    void expectPicture (const RecordingGraphicsContext& context, const Picture& picture, juce::Rectangle<float> target)
    {
        if (picture.data == nullptr)
        {
            EXPECT_TRUE (context.images.empty());
            return;
        }

        // Must come before front(), which is undefined on an empty list; it also rules out a
        // second picture drawn over the first.
        ASSERT_EQ (context.images.size(), 1u);
        EXPECT_TRUE (EditorTestSupport::haveSamePixels (context.images.front().image,
                                                        EditorTestSupport::decodePicture (picture.data, picture.size)));

        // Stretched over the whole button, its proportions not kept.
        EditorTestSupport::expectRectangleNear (context.images.front().getTargetArea(), target);
    }

    /** A button with the look attached, sized as the preset bar's and the panel's buttons are. */
    class IconButton
    {
    public:
        IconButton (int iconType, bool toggledOn)
        {
            look.iconType = iconType;
            button.setLookAndFeel (&look);
            button.setClickingTogglesState (true);
            // Sets the state silently, without a click and without notifying listeners.
            button.setToggleState (toggledOn, juce::dontSendNotification);
            button.setSize (53, 40);
        }

        // Detaches the look while both objects still exist, since JUCE expects no component to be
        // using a look that is being destroyed.
        ~IconButton() { button.setLookAndFeel (nullptr); }

        Halvoran::Textbutton_white_lnf look;
        juce::TextButton button;
    };

    class IconTable : public ::testing::TestWithParam<IconCase>
    {};

    // The pointer is moved for real, so these run only on a display of their own (see tests/editor/CMakeLists.txt),
    // never on one that other tests share.
    bool hasOwnDisplay()
    {
        const auto* display = std::getenv ("DISPLAY");
        // Evaluated from left to right, so the desktop is not asked until the environment names a
        // display. The first variable merely has to exist, even with an empty value, whereas an
        // empty DISPLAY counts as none.
        return std::getenv ("VANTREL_OWN_DISPLAY") != nullptr && display != nullptr && *display != 0
               && juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr;
    }
} // namespace

TEST_P (IconTable, NotHoveredButtonShowsThePictureOfItsSetAndState)
{
    const auto& row = GetParam();
    IconButton icon (row.iconType, row.toggledOn);
    const auto context = paintButton (icon.button);

    expectPicture (*context, row.picture, { 0.0f, 0.0f, 53.0f, 40.0f });
    EXPECT_TRUE (context->fills.empty()) << "no button background";
    EXPECT_TRUE (context->glyphs.empty()) << "the button's text is empty";
}

// The hovered rows need a real pointer: IconButtonLookOnDisplay runs them.
INSTANTIATE_TEST_SUITE_P (IconButtonLook, IconTable, ::testing::ValuesIn (notHoveredRows()), [] (const auto& info) {
    return std::string (info.param.name);
});

TEST (IconButtonLook, PicturesAreSqueezedIntoSmallButtons)
{
    IconButton saveButton (0, false);
    saveButton.button.setSize (24, 24);
    // The temporary context lives until the end of the full expression, so passing it by reference
    // is fine.
    expectPicture (*paintButton (saveButton.button), save, { 0.0f, 0.0f, 24.0f, 24.0f });

    IconButton nextButton (2, false);
    nextButton.button.setSize (22, 12);
    expectPicture (*paintButton (nextButton.button), down, { 0.0f, 0.0f, 22.0f, 12.0f });
}

TEST (IconButtonLook, PressedButtonHasNoPictureOfItsOwn)
{
    // The expected pictures are the same as for an unpressed button without hover; set 3 is not
    // covered here.
    const std::pair<int, Picture> cases[] = { { 0, save }, { 1, up }, { 2, down } };

    for (const auto& [iconType, picture] : cases)
    {
        SCOPED_TRACE (iconType);
        IconButton icon (iconType, false);
        // Sets the pressed state directly, so no pointer or display is needed.
        icon.button.setState (juce::Button::buttonDown);

        expectPicture (*paintButton (icon.button), picture, { 0.0f, 0.0f, 53.0f, 40.0f });
    }
}

TEST (IconButtonLook, TextIsCentredOverThePictureInFaintWhitesmoke)
{
    IconButton icon (3, true);
    icon.button.setButtonText ("Go");
    icon.button.setSize (100, 40);

    const auto context = paintButton (icon.button);

    ASSERT_EQ (context->images.size(), 1u);
    // One glyph for each letter of "Go"; this also guards the call to front() below.
    ASSERT_EQ (context->glyphs.size(), 2u);
    const auto& glyph = context->glyphs.front();
    EXPECT_EQ (glyph.colour, juce::Colour (0xe6f5f5f5));
    EXPECT_EQ (glyph.font.getTypefaceName(), "Verdana");
    EXPECT_FALSE (glyph.font.isBold());
    EXPECT_FLOAT_EQ (glyph.font.getHeight(), 24.0f);
    // Half of the button's width of 100, with a pixel of tolerance for the rounding of glyph
    // positions.
    EXPECT_NEAR (EditorTestSupport::horizontalCentreOf (context->glyphs, "Go"), 50.0f, 1.0f);
}

TEST (IconButtonLook, ButtonWithoutIconSetOrTextDrawsNothingAtAll)
{
    IconButton icon (-1, false);
    const auto context = paintButton (icon.button);

    EXPECT_TRUE (context->fills.empty());
    EXPECT_TRUE (context->images.empty());
    EXPECT_TRUE (context->glyphs.empty());

    // Looks at the finished pixels as well, which catches drawing that appears in none of the
    // three lists. The assertion stops at the first pixel that is not fully transparent.
    for (int y = 0; y < context->rendered.getHeight(); ++y)
        for (int x = 0; x < context->rendered.getWidth(); ++x)
            ASSERT_EQ (context->rendered.getPixelAt (x, y).getAlpha(), 0) << x << ", " << y;
}

TEST (IconButtonLook, EveryInstanceDecodesItsOwnPictures)
{
    IconButton first (0, false);
    IconButton second (0, false);

    const auto firstContext = paintButton (first.button);
    const auto secondContext = paintButton (second.button);

    ASSERT_EQ (firstContext->images.size(), 1u);
    ASSERT_EQ (secondContext->images.size(), 1u);
    // Different addresses show separate storage. Both contexts are still alive here and hold their
    // images, so an address cannot have been freed and used again.
    EXPECT_NE (firstContext->images.front().image.getPixelData(), secondContext->images.front().image.getPixelData());

    // Painting again draws the very picture decoded at construction: nothing is decoded while painting.
    const auto again = paintButton (first.button);
    ASSERT_EQ (again->images.size(), 1u);
    EXPECT_EQ (again->images.front().image.getPixelData(), firstContext->images.front().image.getPixelData());
}

// Hover is the real pointer over the button: these rows need a window on a display and the pointer moved onto it.
class IconButtonLookOnDisplay : public ::testing::TestWithParam<IconCase>
{};

TEST_P (IconButtonLookOnDisplay, PointerOverTheButtonChoosesThePicture)
{
    // The skip returns from the test before any window is opened or the pointer is moved.
    if (! hasOwnDisplay())
        GTEST_SKIP() << "needs a display of its own: ctest's vantrel_tests_on_display runs it";

    const auto& row = GetParam();
    IconButton icon (row.iconType, row.toggledOn);
    icon.button.setTopLeftPosition (200, 200);
    icon.button.addToDesktop (0);
    icon.button.setVisible (true);

    const auto wantHover = row.hover == Hover::yes;
    // The button covers x 200 to 252 and y 200 to 239, so (226, 220) is near its middle and (20,
    // 20) well outside. Rows without hover move the pointer too, as an earlier row may have left
    // it over the button.
    const auto pointer = wantHover ? juce::Point<int> (226, 220) : juce::Point<int> (20, 20);
    ASSERT_TRUE (EditorTestSupport::dispatchMessagesUntil ([&] {
        // Repeated on each poll until the button reports the wanted state, so a move made before
        // the window is ready does not decide the result.
        juce::Desktop::setMousePosition (pointer);
        return icon.button.isMouseOver (false) == wantHover;
    }));

    expectPicture (*paintButton (icon.button), row.picture, { 0.0f, 0.0f, 53.0f, 40.0f });
}

// Takes the whole table, so the rows without hover are checked here a second time, now in a real
// window.
INSTANTIATE_TEST_SUITE_P (IconButtonLook,
                          IconButtonLookOnDisplay,
                          ::testing::ValuesIn (iconCases),
                          [] (const auto& info) { return std::string (info.param.name); });
