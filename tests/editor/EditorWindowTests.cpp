/*
 * Opens the editor on a real processor and checks its size rules, the stacking of its containers,
 * its undo and redo keys and what it paints. The window size travels through a child of the
 * processor's state: tests write it there before opening an editor and read it back after opening
 * or resizing. Tables of rows drive the layout, size correction and key tests, and each row gets a
 * fresh fixture with its own processor. Storing a size must stay out of the undo history, which
 * belongs to the parameter changes that the key tests undo and redo.
 */
#include <gtest/gtest.h>

#include <BinaryData.h>

#include "EditorTestSupport.h"
#include "editor/FooterContainerComponent.h"
#include "editor/TemplateProcessorEditor.h"
#include "helpers/TemporaryHome.h"
#include "processor/ParameterIds.h"
#include "processor/TemplateProcessor.h"

namespace
{
    // Looks at direct children only and returns the first match in child order, or nullptr. The
    // pointer does not own the child.
    template <typename ComponentType>
    ComponentType* findChild (juce::Component& parent)
    {
        for (auto* child : parent.getChildren())
            if (auto* found = dynamic_cast<ComponentType*> (child))
                return found;

        return nullptr;
    }

    // Gives an invalid tree when no size is stored; its properties then read as void, which
    // converts to 0.
    juce::ValueTree lastSizeOf (TemplateProcessor& processor)
    {
        return processor.apvts.state.getChildWithName (StateIds::lastSize);
    }

    // Takes vars so that a row can store text or a fraction unconverted. The null undo manager
    // keeps this setup out of the history that some tests expect to be empty.
    void storeSize (TemplateProcessor& processor, const juce::var& width, const juce::var& height)
    {
        auto lastSize = processor.apvts.state.getOrCreateChildWithName (StateIds::lastSize, nullptr);
        lastSize.setProperty (StateIds::width, width, nullptr);
        lastSize.setProperty (StateIds::height, height, nullptr);
    }

    class EditorTest : public TestHelpers::TemporaryHomeTest
    {
    protected:
        // createEditor hands ownership to the caller, hence the unique_ptr. A failed cast is
        // recorded as a test failure but still returns null, because an ASSERT cannot be used in a
        // function that returns a value.
        std::unique_ptr<TemplateProcessorEditor> openEditor()
        {
            auto* editor = dynamic_cast<TemplateProcessorEditor*> (processor.createEditor());
            EXPECT_NE (editor, nullptr);
            return std::unique_ptr<TemplateProcessorEditor> (editor);
        }

        // Outlives the editors, which are locals of the test bodies and refer to its state. As a
        // member it is also created after the temporary home of the base class and destroyed
        // before it.
        TemplateProcessor processor;
    };

    struct LayoutCase
    {
        const char* name;
        // Empty means that nothing is written to the state, so the editor opens at its default
        // size.
        std::optional<std::pair<int, int>> storedSize;
        juce::Rectangle<int> window;
        juce::Rectangle<int> header, panel, footer;
    };

    // Names the row in test output instead of dumping its bytes.
    void PrintTo (const LayoutCase& row, std::ostream* out) { *out << row.name; }

    // The panel ends a little above the footer, so the footer's top cannot be worked out by adding
    // up the heights: at 173 the panel ends at 40 + 116 = 156 and the footer starts at 157, and at
    // 770 they are at 697 and 699. The footer always ends at the window's bottom edge in these
    // rows, as in 157 + 16 = 173.
    const LayoutCase layoutCases[] = {
        { "NothingStored",
          std::nullopt,
          { 0, 0, 283, 173 },
          { 0, 0, 283, 40 },
          { 0, 40, 283, 116 },
          { 0, 157, 283, 16 } },
        { "Largest",
          std::pair (1260, 770),
          { 0, 0, 1260, 770 },
          { 0, 0, 1260, 179 },
          { 0, 179, 1260, 518 },
          { 0, 699, 1260, 71 } },
        { "Smallest",
          std::pair (157, 96),
          { 0, 0, 157, 96 },
          { 0, 0, 157, 22 },
          { 0, 22, 157, 64 },
          { 0, 87, 157, 9 } },
    };

    class EditorLayout
        : public EditorTest
        , public ::testing::WithParamInterface<LayoutCase>
    {};
} // namespace

TEST_P (EditorLayout, OpensAtTheStoredSizeWithItsContainersStacked)
{
    const auto& row = GetParam();

    // Has to come before openEditor, because the stored size is taken when the editor is created.
    if (row.storedSize.has_value())
        storeSize (processor, row.storedSize->first, row.storedSize->second);

    const auto editor = openEditor();
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getLocalBounds(), row.window);

    auto* footer = findChild<Halvoran::FooterContainerComponent> (*editor);
    ASSERT_NE (footer, nullptr);
    EXPECT_EQ (footer->getBounds(), row.footer);
    EXPECT_TRUE (footer->isVisible());

    // The containers stack from the top in child order (header, control panel, footer), the corner resizer last.
    juce::Array<juce::Rectangle<int>> containers;

    for (auto* child : editor->getChildren())
        if (dynamic_cast<juce::ResizableCornerComponent*> (child) == nullptr)
            containers.add (child->getBounds());

    const juce::Array<juce::Rectangle<int>> expected { row.header, row.panel, row.footer };
    ASSERT_LE (containers.size(), expected.size());

    // Lines the lists up at their ends, so the last container is always compared with the footer.
    // With three containers, index 0 meets the header; with two, it meets expected[3 - 2 + 0], the
    // panel.
    for (int i = 0; i < containers.size(); ++i)
        EXPECT_EQ (containers[i], expected[expected.size() - containers.size() + i]) << "container " << i;

    // The size is in the state as soon as the window is open.
    EXPECT_EQ ((int) lastSizeOf (processor)[StateIds::width], row.window.getWidth());
    EXPECT_EQ ((int) lastSizeOf (processor)[StateIds::height], row.window.getHeight());
}

INSTANTIATE_TEST_SUITE_P (EditorWindow, EditorLayout, ::testing::ValuesIn (layoutCases), [] (const auto& info) {
    return std::string (info.param.name);
});

namespace
{
    struct CorrectionCase
    {
        const char* name;
        // Kept as vars, so the type that reaches the state is the one written in the row: int,
        // double or text.
        juce::var storedWidth, storedHeight;
        int expectedWidth, expectedHeight;
    };

    // Names the row in test output instead of dumping its bytes.
    void PrintTo (const CorrectionCase& row, std::ostream* out) { *out << row.name; }

    // The width decides and the height follows from the ratio: 400 / 1.63636 is 244.4, so 400 x
    // 173 becomes 400 x 244, and 283 x 500 becomes 283 x 173. Widths outside 157 to 1260 are
    // brought to the nearer limit first. Text that is no number ends at the minimum, like 0, while
    // digits too large for an int must still end at the maximum. Fractions are cut off, not
    // rounded: 630.9 gives 630.
    const CorrectionCase correctionCases[] = {
        { "OffTheRatioTooWide", 400, 173, 400, 244 },
        { "OffTheRatioTooTall", 283, 500, 283, 173 },
        { "AboveTheLimits", 2000, 1000, 1260, 770 },
        { "BelowTheLimits", 100, 50, 157, 96 },
        { "Zero", 0, 0, 157, 96 },
        { "Negative", -300, -200, 157, 96 },
        { "Huge", 99999999, 99999999, 1260, 770 },
        { "HugeText", "99999999999", "99999999999", 1260, 770 },
        { "NotANumber", "wide", "tall", 157, 96 },
        { "EmptyText", "", "", 157, 96 },
        { "NumberAsText", "630", "385", 630, 385 },
        { "Fractional", 630.9, 385.9, 630, 385 },
    };

    class EditorSizeCorrection
        : public EditorTest
        , public ::testing::WithParamInterface<CorrectionCase>
    {};
} // namespace

TEST_P (EditorSizeCorrection, StoredSizeIsCorrectedIntoTheLimitsAndRatioAndStoredAtOnce)
{
    const auto& row = GetParam();
    storeSize (processor, row.storedWidth, row.storedHeight);

    const auto editor = openEditor();
    ASSERT_NE (editor, nullptr);

    EXPECT_EQ (editor->getWidth(), row.expectedWidth);
    EXPECT_EQ (editor->getHeight(), row.expectedHeight);
    // The casts below would also accept the text "630", so the type is checked on its own to show
    // that the stored value was replaced by an integer.
    EXPECT_TRUE (lastSizeOf (processor)[StateIds::width].isInt());
    EXPECT_EQ ((int) lastSizeOf (processor)[StateIds::width], row.expectedWidth);
    EXPECT_EQ ((int) lastSizeOf (processor)[StateIds::height], row.expectedHeight);

    // The containers were laid out for the corrected size.
    auto* footer = findChild<Halvoran::FooterContainerComponent> (*editor);
    ASSERT_NE (footer, nullptr);
    // Top and height are rounded separately before they are added: at height 244, 221.43 gives 221
    // and 22.57 gives 23, which together reach 244 again.
    EXPECT_EQ (footer->getBottom(),
               juce::roundToInt ((float) row.expectedHeight * 0.9075f)
                   + juce::roundToInt ((float) row.expectedHeight * 0.0925f));
    EXPECT_EQ (footer->getWidth(), row.expectedWidth);
}

INSTANTIATE_TEST_SUITE_P (EditorWindow,
                          EditorSizeCorrection,
                          ::testing::ValuesIn (correctionCases),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST_F (EditorTest, ResizingStoresTheSizeOutsideTheUndoHistory)
{
    const auto editor = openEditor();
    ASSERT_NE (editor, nullptr);
    // Opening has already stored a size by now, so this covers that first write as well as the
    // later resizes.
    EXPECT_FALSE (processor.undoManager.canUndo());

    editor->setSize (630, 385);
    EXPECT_EQ ((int) lastSizeOf (processor)[StateIds::width], 630);
    EXPECT_EQ ((int) lastSizeOf (processor)[StateIds::height], 385);

    // A resize through the constrainer, as the corner resizer or the host makes it.
    editor->setBoundsConstrained ({ 0, 0, 5000, 385 });
    // The request for 5000 x 385 breaks both the width limit and the ratio. The width wins again:
    // it is cut to 1260 and the height grows from 385 to 770 to match.
    EXPECT_EQ (editor->getLocalBounds(), juce::Rectangle<int> (0, 0, 1260, 770));
    EXPECT_EQ ((int) lastSizeOf (processor)[StateIds::width], 1260);

    EXPECT_FALSE (processor.undoManager.canUndo());
    // A write through the undo manager would add its action to the current transaction, so the
    // count has to stay at 0.
    EXPECT_EQ (processor.undoManager.getNumActionsInCurrentTransaction(), 0);
}

TEST_F (EditorTest, IsResizableWithinFixedLimitsAndRatio)
{
    const auto editor = openEditor();
    ASSERT_NE (editor, nullptr);

    auto* constrainer = editor->getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    // This is 1260 / 770. The smallest size meets it only after rounding to whole pixels: 157 /
    // 1.63636 is 95.9, hence 96.
    EXPECT_DOUBLE_EQ (constrainer->getFixedAspectRatio(), 1.6363636363636365);
    EXPECT_EQ (constrainer->getMinimumWidth(), 157);
    EXPECT_EQ (constrainer->getMinimumHeight(), 96);
    EXPECT_EQ (constrainer->getMaximumWidth(), 1260);
    EXPECT_EQ (constrainer->getMaximumHeight(), 770);
    EXPECT_TRUE (editor->isResizable());
    EXPECT_NE (findChild<juce::ResizableCornerComponent> (*editor), nullptr);
    EXPECT_FALSE (editor->getWantsKeyboardFocus());
    EXPECT_FALSE (editor->isOpaque());
}

TEST_F (EditorTest, OpeningAgainTakesTheLastStoredSize)
{
    {
        // The inner scope destroys this editor before the next one opens, so the size can only
        // pass between them through the processor's state.
        const auto editor = openEditor();
        editor->setSize (630, 385);
    }

    const auto reopened = openEditor();
    EXPECT_EQ (reopened->getLocalBounds(), juce::Rectangle<int> (0, 0, 630, 385));
}

namespace
{
    struct KeyCase
    {
        const char* name;
        juce::KeyPress key;
        // The expected result of keyPressed; false leaves the key for other handlers.
        bool consumed;
        float mixAfterwards;
    };

    // Names the row in test output instead of dumping its bytes.
    void PrintTo (const KeyCase& row, std::ostream* out) { *out << row.name; }

    const auto ctrl = juce::ModifierKeys::ctrlModifier;
    const auto ctrlShift = juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier;

    // MIX starts at 0.8, is changed to 0.3 (undoable) and then back to 0.8 by the first Ctrl+Z of each row.
    const KeyCase keyCases[] = {
        { "CtrlZ", juce::KeyPress ('z', ctrl, 'z'), true, 0.8f },
        { "CtrlUpperZ", juce::KeyPress ('Z', ctrl, 0), true, 0.8f },
        { "CtrlShiftZ", juce::KeyPress ('z', ctrlShift, 'Z'), false, 0.3f },
        { "CtrlY", juce::KeyPress ('y', ctrl, 'y'), true, 0.3f },
        { "CtrlShiftY", juce::KeyPress ('y', ctrlShift, 'Y'), false, 0.3f },
        { "CtrlM", juce::KeyPress ('m', ctrl, 'm'), false, 0.3f },
        { "CtrlShiftM", juce::KeyPress ('m', ctrlShift, 'M'), true, 0.3f },
        { "CtrlShiftC", juce::KeyPress ('c', ctrlShift, 'C'), false, 0.3f },
        { "PlainZ", juce::KeyPress ('z', 0, 'z'), false, 0.3f },
        { "AltZ", juce::KeyPress ('z', juce::ModifierKeys::altModifier, 'z'), false, 0.3f },
    };

    class EditorKeys
        : public EditorTest
        , public ::testing::WithParamInterface<KeyCase>
    {
    protected:
        // Reads the parameter's live value and not the tree, so an undo counts only once it has
        // reached the parameter.
        float mix() const { return processor.apvts.getRawParameterValue (ParameterIds::mix)->load(); }

        // Leaves the change as a transaction of its own, so that a single undo takes back this
        // change and nothing else.
        void changeMixUndoably (float value)
        {
            processor.undoManager.beginNewTransaction();
            auto* parameter = processor.apvts.getParameter (ParameterIds::mix);
            parameter->beginChangeGesture();
            // The host-facing setter expects a normalised value from 0 to 1, so the plain value is
            // converted through the parameter's range first.
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
            parameter->endChangeGesture();

            // Copying the state writes the pending value into the tree, through the undo manager.
            processor.apvts.copyState();
            // Closes the transaction, so that later actions cannot join the one that the test is
            // about to undo.
            processor.undoManager.beginNewTransaction();
        }
    };
} // namespace

TEST_P (EditorKeys, UndoAndRedoKeysActOnTheProcessorsHistory)
{
    const auto& row = GetParam();
    const auto editor = openEditor();
    ASSERT_NE (editor, nullptr);

    changeMixUndoably (0.3f);
    ASSERT_NEAR (mix(), 0.3f, 1.0e-6f);
    ASSERT_TRUE (processor.undoManager.canUndo());

    // The row's name selects this setup, so renaming the row changes what it tests. CtrlShiftY
    // does not match the prefix and keeps MIX at 0.3, while CtrlY goes from 0.3 to 0.8 here and
    // back to 0.3 by the redo.
    if (juce::String (row.name).startsWith ("CtrlY"))
    {
        // Redo needs something undone first.
        ASSERT_TRUE (editor->keyPressed (juce::KeyPress ('z', ctrl, 'z')));
        ASSERT_NEAR (mix(), 0.8f, 1.0e-6f);
    }

    // Starts from a different cursor, so the check at the end can only pass if keyPressed itself
    // has reset it.
    editor->setMouseCursor (juce::MouseCursor::WaitCursor);
    EXPECT_EQ (editor->keyPressed (row.key), row.consumed);
    EXPECT_NEAR (mix(), row.mixAfterwards, 1.0e-6f);

    // Every key that reaches the window puts the normal arrow back, consumed or not.
    EXPECT_EQ (editor->getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));
}

INSTANTIATE_TEST_SUITE_P (EditorWindow, EditorKeys, ::testing::ValuesIn (keyCases), [] (const auto& info) {
    return std::string (info.param.name);
});

TEST_F (EditorTest, UndoWithAnEmptyHistoryIsStillConsumed)
{
    const auto editor = openEditor();
    ASSERT_NE (editor, nullptr);
    ASSERT_FALSE (processor.undoManager.canUndo());

    // The result says that the window handles this key, not that anything was undone, so it has to
    // be true even with nothing to undo or redo.
    EXPECT_TRUE (editor->keyPressed (juce::KeyPress ('z', ctrl, 'z')));
    EXPECT_TRUE (editor->keyPressed (juce::KeyPress ('y', ctrl, 'y')));
    EXPECT_EQ ((int) lastSizeOf (processor)[StateIds::width], 283) << "the stored size is not part of the history";
}

TEST_F (EditorTest, PaintStretchesAFreshlyDecodedBackgroundOverTheWholeWindow)
{
    const auto editor = openEditor();
    ASSERT_NE (editor, nullptr);
    editor->setSize (630, 385);

    // Both recordings live to the end of the test and hold on to their images, so the pixel
    // addresses compared below cannot match merely because freed memory was used again.
    EditorTestSupport::RecordingGraphicsContext first ({ 630, 385 });
    EditorTestSupport::RecordingGraphicsContext second ({ 630, 385 });
    {
        juce::Graphics g (first);
        editor->paint (g);
    }
    {
        juce::Graphics g (second);
        editor->paint (g);
    }

    ASSERT_EQ (first.images.size(), 1u);
    ASSERT_EQ (second.images.size(), 1u);
    // The picture is all that paint draws, with no fill beneath it and no text.
    EXPECT_TRUE (first.fills.empty());
    EXPECT_TRUE (first.glyphs.empty());

    const auto& background = first.images.front();
    // The picture is one pixel wider than the 630 pixel window, so its own bounds and the area it
    // is drawn into are checked separately.
    EXPECT_EQ (background.image.getBounds(), juce::Rectangle<int> (0, 0, 631, 385));
    EXPECT_TRUE (EditorTestSupport::haveSamePixels (
        background.image,
        EditorTestSupport::decodePicture (BinaryData::VantrelUI_png, BinaryData::VantrelUI_pngSize)));

    EditorTestSupport::expectRectangleNear (background.getTargetArea(), { 0.0f, 0.0f, 630.0f, 385.0f });

    // No decoded copy is kept from one paint to the next.
    EXPECT_NE (first.images.front().image.getPixelData(), second.images.front().image.getPixelData());

    EditorTestSupport::RecordingGraphicsContext over ({ 630, 385 });
    juce::Graphics g (over);
    editor->paintOverChildren (g);
    // An empty recording shows that the editor puts nothing on top of its controls.
    EXPECT_TRUE (over.fills.empty() && over.images.empty() && over.glyphs.empty());
}
