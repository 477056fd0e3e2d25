/*
 * Draws a combo box and the parts of its popup menu through Combobox_white_lnf into recording
 * contexts, then checks the recorded fills, images and glyphs instead of pixels. Order matters:
 * the popup font, the section header and the item text offset follow the size the box was last
 * painted at, so tests of these call paintBox before they draw menu parts. Colours and the picture
 * path are plain members of the look, which the tests change between drawing calls. The last tests
 * build their own look and box to try picture files.
 */
#include <gtest/gtest.h>

#include "EditorTestSupport.h"
#include "editor/lookandfeel/Combobox_white_lnf.h"

using EditorTestSupport::RecordingGraphicsContext;

namespace
{
    // Searches the direct children and returns null when none is a label. The box owns the label
    // and replaces it when a look is attached, so a pointer taken before that would dangle.
    juce::Label* findTextLabel (juce::ComboBox& box)
    {
        for (auto* child : box.getChildren())
            if (auto* label = dynamic_cast<juce::Label*> (child))
                return label;

        return nullptr;
    }

    /** A box with the look attached, as the preset bar and the control panel hold theirs. */
    class ComboBoxLookTest : public ::testing::Test
    {
    protected:
        // Item ids run from 1 in list order, so 2 is Reflective; id 0 is what the framework reads
        // as no selection. The look is attached last, so the label it creates takes over a box
        // that already has text.
        ComboBoxLookTest()
        {
            box.addItemList ({ "Vantrel", "Reflective", "Choral", "Swirl" }, 1);
            box.setSelectedId (2, juce::dontSendNotification);
            box.setLookAndFeel (&look);
        }

        // Detached while both still exist: the framework expects no component to refer to a look
        // that is being destroyed.
        ~ComboBoxLookTest() override { box.setLookAndFeel (nullptr); }

        // Sets the size before painting, because the look takes its measures from it. The children
        // are painted too, so text drawn by the label on top of the look's own would be recorded
        // as well.
        std::unique_ptr<RecordingGraphicsContext> paintBox (int width, int height)
        {
            box.setSize (width, height);
            auto context = std::make_unique<RecordingGraphicsContext> (juce::Rectangle<int> (width, height));
            juce::Graphics g (*context);
            box.paintEntireComponent (g, false);
            return context;
        }

        std::unique_ptr<RecordingGraphicsContext> drawItem (juce::Rectangle<int> area,
                                                            bool isHighlighted,
                                                            bool isTicked,
                                                            const juce::String& text = "Reflective",
                                                            bool isActive = true,
                                                            bool hasSubMenu = false,
                                                            const juce::String& shortcut = {})
        {
            auto context = std::make_unique<RecordingGraphicsContext> (juce::Rectangle<int> (400, 100));
            juce::Graphics g (*context);
            // The framework's order puts isActive before isHighlighted and isTicked, unlike this
            // helper's parameters. All of them are bools, so a swap would compile without a word.
            // The two nulls mean no icon and no text colour of the item's own.
            look.drawPopupMenuItem (g,
                                    area,
                                    false,
                                    isActive,
                                    isHighlighted,
                                    isTicked,
                                    hasSubMenu,
                                    text,
                                    shortcut,
                                    nullptr,
                                    nullptr);
            return context;
        }

        Halvoran::Combobox_white_lnf look;
        juce::ComboBox box;
    };
} // namespace

TEST_F (ComboBoxLookTest, StartsWithTheDocumentedColoursAndNoArea)
{
    EXPECT_EQ (look.boxArea, juce::Rectangle<int>());
    EXPECT_TRUE (look.imageFile.isEmpty());
    // The first two digits are alpha: b2 is about 70 percent and 33 is 20 percent. Ticked and
    // highlighted items start with the same fill and text colours, so a test that has to tell them
    // apart sets its own.
    EXPECT_EQ (look.boxTextColour, juce::Colour (0xb2f5f5f5));
    EXPECT_EQ (look.menuBackgroundColour, juce::Colour (0xfff5f5f5));
    EXPECT_EQ (look.itemTextColour, juce::Colour (0xff262626));
    EXPECT_EQ (look.tickedTextColour, juce::Colour (0xff262626));
    EXPECT_EQ (look.tickedFillColour, juce::Colour (0x330000ff));
    EXPECT_EQ (look.highlightFillColour, juce::Colour (0x330000ff));
}

TEST_F (ComboBoxLookTest, BoxShowsOnlyItsTextCentredInBoldVerdana)
{
    const auto context = paintBox (173, 22);

    EXPECT_EQ (look.boxArea, juce::Rectangle<int> (0, 0, 173, 22));
    EXPECT_TRUE (context->fills.empty()) << "no outline, arrow or background";
    EXPECT_TRUE (context->images.empty());

    ASSERT_FALSE (context->glyphs.empty());
    const auto& font = context->glyphs.front().font;
    EXPECT_EQ (font.getTypefaceName(), "Verdana");
    EXPECT_TRUE (font.isBold());
    EXPECT_FLOAT_EQ (font.getHeight(), 15.4f);
    EXPECT_EQ (context->glyphs.front().colour, look.boxTextColour);
    EXPECT_EQ (EditorTestSupport::glyphNumbersOf (context->glyphs),
               EditorTestSupport::glyphNumbersOf ("Reflective", font));
    EXPECT_NEAR (EditorTestSupport::horizontalCentreOf (context->glyphs, "Reflective"), 86.5f, 1.0f);
}

TEST_F (ComboBoxLookTest, TextLabelGetsNoBoundsSoTheMenuSizesItsItemsFromTheFont)
{
    paintBox (173, 22);

    auto* label = findTextLabel (box);
    ASSERT_NE (label, nullptr);
    EXPECT_TRUE (label->getBounds().isEmpty());
    EXPECT_EQ (label->getJustificationType(), juce::Justification (juce::Justification::right));
    EXPECT_EQ (label->getName(), "Reflective") << "the new label is named after the box's text";
    EXPECT_TRUE (label->getText().isNotEmpty()) << "the box keeps its text across the label's replacement";

    // The framework takes the label's height as the standard item height. With empty bounds that
    // is 0, which makes the size call below work from the popup font instead.
    const auto options = look.getOptionsForComboBoxPopupMenu (box, *label);
    EXPECT_EQ (options.getStandardItemHeight(), 0);
    EXPECT_EQ (options.getMinimumWidth(), 173);

    EXPECT_FLOAT_EQ (look.getPopupMenuFont().getHeight(), 15.0f);
    EXPECT_EQ (look.getPopupMenuFont().getTypefaceName(), "Verdana");
    EXPECT_FALSE (look.getPopupMenuFont().isBold());

    int idealWidth = 0, idealHeight = 0;
    look.getIdealPopupMenuItemSize ("Reflective", false, options.getStandardItemHeight(), idealWidth, idealHeight);
    EXPECT_EQ (idealHeight, 20) << "15 x 1.3 = 19.5, rounded to even";
}

TEST_F (ComboBoxLookTest, FontsFollowTheBoxHeight)
{
    struct FontCase
    {
        int boxHeight;
        float boxFont, popupFont, headerFont;
    };

    // The rows fit three rules: the box font is 0.7 of the height, the popup font the same cut to
    // a whole number, and the header 0.8 of the height, also cut. For 22 that is 15.4, 15 and 17
    // (from 17.6); for 25 it is 17.5, 17 and 20.
    const FontCase cases[] = { { 22, 15.4f, 15.0f, 17.0f }, { 40, 28.0f, 28.0f, 32.0f }, { 25, 17.5f, 17.0f, 20.0f } };

    for (const auto& row : cases)
    {
        SCOPED_TRACE (row.boxHeight);
        // Here box is the recorded painting and hides the fixture's combo box of that name.
        const auto box = paintBox (173, row.boxHeight);
        ASSERT_FALSE (box->glyphs.empty());
        EXPECT_FLOAT_EQ (box->glyphs.front().font.getHeight(), row.boxFont);
        EXPECT_FLOAT_EQ (look.getPopupMenuFont().getHeight(), row.popupFont);

        RecordingGraphicsContext header ({ 400, 100 });
        juce::Graphics g (header);
        look.drawPopupMenuSectionHeader (g, { 0, 50, 173, 20 }, "Factory");
        ASSERT_FALSE (header.glyphs.empty());
        EXPECT_FLOAT_EQ (header.glyphs.front().font.getHeight(), row.headerFont);
        EXPECT_EQ (header.glyphs.front().font.getTypefaceName(), "Verdana");
        EXPECT_EQ (header.glyphs.front().colour, juce::Colour (0xff262626));

        // Centred in a box-sized rectangle at the origin, not in the header's own area.
        EXPECT_NEAR (EditorTestSupport::horizontalCentreOf (header.glyphs, "Factory"), 86.5f, 1.0f);
        // The header area starts at y 50 and the tallest box here is 40, so text drawn in the
        // header's own area would fail.
        EXPECT_LT (header.glyphs.front().position.y, (float) row.boxHeight);
    }
}

TEST_F (ComboBoxLookTest, EmptyBoxShowsDefaultRatherThanTheNothingSelectedText)
{
    box.setSelectedId (0, juce::dontSendNotification);
    // The framework has its own way of painting this text; comparing the full list of glyphs
    // rejects it both in place of Default and next to it.
    box.setTextWhenNothingSelected ("Pick a mode");

    const auto context = paintBox (173, 22);

    ASSERT_FALSE (context->glyphs.empty());
    EXPECT_EQ (EditorTestSupport::glyphNumbersOf (context->glyphs),
               EditorTestSupport::glyphNumbersOf ("Default", context->glyphs.front().font));

    box.clear (juce::dontSendNotification);
    const auto emptyList = paintBox (173, 22);
    ASSERT_FALSE (emptyList->glyphs.empty());
    EXPECT_EQ (EditorTestSupport::glyphNumbersOf (emptyList->glyphs),
               EditorTestSupport::glyphNumbersOf ("Default", emptyList->glyphs.front().font));
}

TEST_F (ComboBoxLookTest, TickedItemGetsARoundedDarkFillInsetFromTheItemsSides)
{
    paintBox (173, 22);
    look.tickedFillColour = juce::Colour (0xff303030);
    look.tickedTextColour = juce::Colour (0xffdee4e4);

    const auto item = drawItem ({ 0, 0, 173, 20 }, false, true);

    ASSERT_EQ (item->fills.size(), 1u);
    const auto& fill = item->fills.front();
    EXPECT_EQ (fill.colour, juce::Colour (0xff303030));
    // The inset fits a fortieth of the item width, cut to whole pixels: 173 / 40 = 4.325 gives 4
    // on either side, leaving 165.
    EXPECT_EQ (fill.area.getBounds(), juce::Rectangle<float> (4.0f, 0.0f, 165.0f, 20.0f));

    // Corner size 3: just inside and just outside a radius of 3 around the corner's centre (7, 3).
    EXPECT_TRUE (fill.area.contains (7.0f - 2.05f, 3.0f - 2.05f, 0.01f));
    // Diagonal offsets of 2.05 and 2.2 lie 2.90 and 3.11 from the centre, on either side of the
    // radius 3.
    EXPECT_FALSE (fill.area.contains (7.0f - 2.2f, 3.0f - 2.2f, 0.01f));
    EXPECT_TRUE (fill.area.contains (4.5f, 10.0f, 0.01f));

    ASSERT_FALSE (item->glyphs.empty());
    EXPECT_EQ (item->glyphs.front().colour, juce::Colour (0xffdee4e4));
    EXPECT_FLOAT_EQ (item->glyphs.front().position.x, 17.0f) << "text starts at a tenth of the box width";
    EXPECT_FLOAT_EQ (item->glyphs.front().font.getHeight(), 15.0f);
    EXPECT_FALSE (item->glyphs.front().font.isBold());
}

TEST_F (ComboBoxLookTest, ItemFillsAndColoursByState)
{
    paintBox (173, 22);
    look.highlightFillColour = juce::Colour (0xffd4dada);
    look.tickedFillColour = juce::Colour (0xff303030);
    look.itemTextColour = juce::Colour (0xff111111);
    look.tickedTextColour = juce::Colour (0xffeeeeee);

    struct StateCase
    {
        const char* name;
        bool highlighted, ticked;
        std::optional<juce::Colour> fill;
        juce::Colour text;
    };

    // The last row settles precedence: ticked wins over highlighted in both fill and text.
    const StateCase cases[] = {
        { "plain", false, false, std::nullopt, juce::Colour (0xff111111) },
        { "highlighted", true, false, juce::Colour (0xffd4dada), juce::Colour (0xff111111) },
        { "ticked", false, true, juce::Colour (0xff303030), juce::Colour (0xffeeeeee) },
        { "tickedAndHighlighted", true, true, juce::Colour (0xff303030), juce::Colour (0xffeeeeee) },
    };

    for (const auto& row : cases)
    {
        SCOPED_TRACE (row.name);
        const auto item = drawItem ({ 0, 0, 173, 20 }, row.highlighted, row.ticked);

        ASSERT_EQ (item->fills.size(), row.fill.has_value() ? 1u : 0u);
        if (row.fill.has_value())
        {
            EXPECT_EQ (item->fills.front().colour, *row.fill);
        }

        ASSERT_FALSE (item->glyphs.empty());
        EXPECT_EQ (item->glyphs.front().colour, row.text);
    }
}

TEST_F (ComboBoxLookTest, WideItemInsetIsTruncatedAndTextOffsetIsFromTheItemsOwnEdge)
{
    paintBox (173, 22);

    const auto wide = drawItem ({ 0, 0, 300, 20 }, true, false);
    ASSERT_EQ (wide->fills.size(), 1u);
    // 300 / 40 = 7.5 is cut to 7, and 300 - 14 = 286. The box is still 173 wide, which would give
    // an inset of 4, so the inset follows the item.
    EXPECT_EQ (wide->fills.front().area.getBounds(), juce::Rectangle<float> (7.0f, 0.0f, 286.0f, 20.0f));

    // An item lower in the menu keeps its y, and its text x is measured from the left edge alone.
    const auto lower = drawItem ({ 0, 40, 173, 20 }, false, false);
    ASSERT_FALSE (lower->glyphs.empty());
    EXPECT_FLOAT_EQ (lower->glyphs.front().position.x, 17.0f);
    EXPECT_GT (lower->glyphs.front().position.y, 40.0f);
    EXPECT_LT (lower->glyphs.front().position.y, 60.0f);
}

TEST_F (ComboBoxLookTest, DisabledSubMenuAndShortcutItemsLookLikePlainOnes)
{
    paintBox (173, 22);

    const auto plain = drawItem ({ 0, 0, 173, 20 }, false, false, "(no choices)");
    // Inactive, with a sub-menu and a shortcut. Equal glyphs then mean that the shortcut text is
    // not drawn, and the equal colour that an inactive item is not dimmed.
    const auto unusual = drawItem ({ 0, 0, 173, 20 }, false, false, "(no choices)", false, true, "Ctrl+X");

    EXPECT_TRUE (unusual->fills.empty()) << "no sub-menu arrow";
    EXPECT_TRUE (unusual->images.empty()) << "no icon";
    EXPECT_EQ (EditorTestSupport::glyphNumbersOf (unusual->glyphs), EditorTestSupport::glyphNumbersOf (plain->glyphs));
    ASSERT_FALSE (unusual->glyphs.empty());
    EXPECT_EQ (unusual->glyphs.front().colour, plain->glyphs.front().colour);
}

TEST_F (ComboBoxLookTest, MenuBackgroundIsOneFlatFill)
{
    look.menuBackgroundColour = juce::Colour (0xffdee4e4);
    RecordingGraphicsContext context ({ 200, 100 });
    juce::Graphics g (context);
    // Smaller than the context, so the fill must keep to the given size and not cover the whole
    // clip.
    look.drawPopupMenuBackground (g, 180, 90);

    ASSERT_EQ (context.fills.size(), 1u);
    EXPECT_EQ (context.fills.front().colour, juce::Colour (0xffdee4e4));
    EXPECT_EQ (context.fills.front().area.getBounds(), juce::Rectangle<float> (0.0f, 0.0f, 180.0f, 90.0f));
}

TEST_F (ComboBoxLookTest, MenuBeforeTheFirstPaintUsesFontsOfHeightZero)
{
    // Height 0 is asked for; the framework's fonts are never smaller than a tenth of a pixel.
    EXPECT_LE (look.getPopupMenuFont().getHeight(), 0.1f);

    int idealWidth = 0, idealHeight = 0;
    // Even a font of 0.1 gives 0.1 x 1.3 = 0.13, which rounds to 0.
    look.getIdealPopupMenuItemSize ("Reflective", false, 0, idealWidth, idealHeight);
    EXPECT_EQ (idealHeight, 0);
}

TEST_F (ComboBoxLookTest, ResizingSelectsTheFirstItemWithTheSameTextWithoutNotifying)
{
    box.clear (juce::dontSendNotification);
    box.addItem ("Twin", 1);
    box.addItem ("Twin", 2);
    box.setSelectedId (2, juce::dontSendNotification);

    int notifications = 0;
    box.onChange = [&] {
        ++notifications;
    };

    box.setSize (173, 22);
    box.setSize (180, 22);
    // The box can deliver its change notice through the message loop, so messages have to run
    // before the count means anything.
    EditorTestSupport::dispatchMessagesFor (50);

    // The selection is carried over by its text, and the search from the top finds id 1 before id
    // 2.
    EXPECT_EQ (box.getSelectedId(), 1);
    EXPECT_EQ (notifications, 0);
}

// Builds a fresh look and box for each painting, with the picture path set before the look is
// attached, and returns the recorded context after both are gone.
class ComboBoxPictureTest : public ::testing::Test
{
protected:
    std::unique_ptr<RecordingGraphicsContext> paintWithPicture (const juce::String& path)
    {
        Halvoran::Combobox_white_lnf look;
        look.imageFile = path;

        juce::ComboBox box;
        box.addItem ("Swirl", 1);
        box.setSelectedId (1, juce::dontSendNotification);
        box.setLookAndFeel (&look);
        box.setSize (120, 30);

        auto context = std::make_unique<RecordingGraphicsContext> (juce::Rectangle<int> (120, 30));
        juce::Graphics g (*context);
        box.paintEntireComponent (g, false);
        box.setLookAndFeel (nullptr);
        return context;
    }
};

TEST_F (ComboBoxPictureTest, PictureFileIsStretchedBehindTheText)
{
    juce::Image picture (juce::Image::ARGB, 10, 5, true);
    picture.clear (picture.getBounds(), juce::Colours::red);
    const juce::TemporaryFile file (".png");
    {
        // The inner scope closes the stream, so the file is complete on disk before the look reads
        // it.
        juce::FileOutputStream stream (file.getFile());
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (picture, stream));
    }

    const auto context = paintWithPicture (file.getFile().getFullPathName());

    ASSERT_EQ (context->images.size(), 1u);
    // 10 x 5 is twice as wide as high and 120 x 30 four times, so a picture that kept its
    // proportions would not fill this area.
    EXPECT_EQ (context->images.front().getTargetArea(), juce::Rectangle<float> (0.0f, 0.0f, 120.0f, 30.0f));
    EXPECT_FALSE (context->glyphs.empty());
}

TEST_F (ComboBoxPictureTest, PictureThatCannotBeDecodedIsSkippedAndTheTextStillDrawn)
{
    const juce::TemporaryFile garbage (".png");
    ASSERT_TRUE (garbage.getFile().replaceWithText ("this is not a picture"));
    const juce::TemporaryFile missing (".png");

    // Three different failures: a file that is no picture, a temporary name for which no file was
    // created, and a path that is not absolute.
    const juce::String paths[] = { garbage.getFile().getFullPathName(),
                                   missing.getFile().getFullPathName(),
                                   "relative/box.png" };

    for (const auto& path : paths)
    {
        SCOPED_TRACE (path);
        const auto context = paintWithPicture (path);
        EXPECT_TRUE (context->images.empty());
        EXPECT_FALSE (context->glyphs.empty());
    }
}
