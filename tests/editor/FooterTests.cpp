/*
 * Checks how a help string shared by pointer reaches the label inside the footer. A test writes
 * the string, lets a timer tick happen and then reads the label. Ticks come either from calling
 * timerCallback() directly, which needs no waiting, or from the real timer while messages are
 * dispatched. Two small counting classes record repaints and label changes, so that a tick without
 * new text can be shown to cost nothing. Both have to be attached after any earlier change has
 * settled, or they would count that one too.
 */
#include <gtest/gtest.h>

#include "EditorTestSupport.h"
#include "editor/FooterContainerComponent.h"
#include "helpers/TemporaryHome.h"
#include "processor/TemplateProcessor.h"

namespace
{
    /** Counts the footer's invalidations in place of the image the framework buffers it in. */
    class CountingCachedImage : public juce::CachedComponentImage
    {
    public:
        void paint (juce::Graphics&) override {}
        bool invalidateAll() override
        {
            // Returning true lets the repaint travel on to the parent or window, as it would with
            // a real buffer.
            ++wholeRepaints;
            return true;
        }
        bool invalidate (const juce::Rectangle<int>&) override
        {
            ++partRepaints;
            return true;
        }
        void releaseResources() override {}

        int wholeRepaints = 0;
        int partRepaints = 0;
    };

    class CountingLabelListener : public juce::Label::Listener
    {
    public:
        // Records the text of each notification, so a test can tell one change from several that
        // end in the same text.
        void labelTextChanged (juce::Label* label) override { shownTexts.add (label->getText()); }

        juce::StringArray shownTexts;
    };

    class FooterTest : public TestHelpers::TemporaryHomeTest
    {
    protected:
        FooterTest()
        {
            // Shown, as in the editor: an invisible component ignores repaints.
            footer.setVisible (true);
            footer.setSize (283, 16);

            // If several labels existed the last would win; with none the pointer stays null,
            // which is why the tests begin by asserting it.
            for (auto* child : footer.getChildren())
                if (auto* found = dynamic_cast<juce::Label*> (child))
                    label = found;
        }

        /** Takes over the footer's buffered image to count repaints. */
        CountingCachedImage& countRepaints()
        {
            // The footer takes ownership of the raw pointer and deletes it. The returned reference
            // is valid until another image is installed or the footer is destroyed.
            auto* counter = new CountingCachedImage();
            footer.setCachedComponentImage (counter);

            // Installing the image repaints the footer once.
            counter->wholeRepaints = counter->partRepaints = 0;
            return *counter;
        }

        TemplateProcessor processor;
        juce::String helpText;
        // Declared after the processor and the string because it is built from both. Members are
        // destroyed in reverse order, so the footer and its timer go before the string they point
        // to.
        Halvoran::FooterContainerComponent footer { "C", processor.apvts, &helpText, {} };
        juce::Label* label = nullptr;
    };
} // namespace

TEST_F (FooterTest, StartsEmptyPollingEveryFiftyMillisecondsFromABufferedImage)
{
    ASSERT_NE (label, nullptr);
    EXPECT_TRUE (label->getText().isEmpty());
    EXPECT_TRUE (label->isVisible());
    EXPECT_TRUE (footer.isTimerRunning());
    EXPECT_EQ (footer.getTimerInterval(), 50);
    EXPECT_NE (footer.getCachedComponentImage(), nullptr);
    // White at alpha 0x40, which is 64 of 255 or about a quarter opaque.
    EXPECT_EQ (label->findColour (juce::Label::textColourId), juce::Colour (0x40ffffff));
    EXPECT_EQ (label->getJustificationType(), juce::Justification (juce::Justification::centredLeft));
}

TEST_F (FooterTest, TextWrittenIsShownByTheNextTick)
{
    ASSERT_NE (label, nullptr);
    helpText = "Mix the signal.";
    footer.timerCallback();
    EXPECT_EQ (label->getText(), "Mix the signal.");

    // The real timer does the same, and an empty text clears the line again.
    helpText = "";
    EXPECT_TRUE (EditorTestSupport::dispatchMessagesUntil ([&] { return label->getText().isEmpty(); }));
    helpText = "Volume of the effect.";
    EXPECT_TRUE (EditorTestSupport::dispatchMessagesUntil ([&] { return label->getText() == helpText; }));
}

TEST_F (FooterTest, UnchangedTextCausesNoLabelChangeAndNoRepaint)
{
    ASSERT_NE (label, nullptr);
    helpText = "Mix the signal.";
    footer.timerCallback();
    // Handles messages still queued from the first change before counting begins.
    EditorTestSupport::dispatchMessagesFor (20);

    CountingLabelListener listener;
    label->addListener (&listener);
    auto& repaints = countRepaints();

    // Builds equal text in separate storage, so the footer has to compare contents; comparing
    // addresses would report a change here.
    helpText = juce::String ("Mix the ") + "signal.";
    footer.timerCallback();
    footer.timerCallback();
    EditorTestSupport::dispatchMessagesFor (20);

    EXPECT_EQ (repaints.wholeRepaints + repaints.partRepaints, 0);
    EXPECT_TRUE (listener.shownTexts.isEmpty());

    helpText = "mix the signal.";
    footer.timerCallback();
    // The label's own repaint reaches its parent as a partial one, so just the whole-footer count
    // is pinned to 1.
    EXPECT_EQ (repaints.wholeRepaints, 1) << "the comparison is case-sensitive";
    EXPECT_EQ (label->getText(), "mix the signal.");
    // The label belongs to the fixture and outlives this local listener, so it must not keep a
    // pointer to it.
    label->removeListener (&listener);
}

TEST_F (FooterTest, OnlyTheLastOfSeveralWritesBetweenTicksIsShown)
{
    ASSERT_NE (label, nullptr);
    CountingLabelListener listener;
    label->addListener (&listener);

    helpText = "Mix the signal.";
    helpText = "0.42";
    helpText = "Sparkle on or off.";
    footer.timerCallback();
    EditorTestSupport::dispatchMessagesFor (20);

    EXPECT_EQ (label->getText(), "Sparkle on or off.");
    // A list of exactly one entry proves that the two earlier writes were never announced, not
    // merely overwritten.
    EXPECT_EQ (listener.shownTexts, juce::StringArray ("Sparkle on or off."));
    label->removeListener (&listener);
}

TEST_F (FooterTest, ShownTextStaysUntilTheNextWrite)
{
    ASSERT_NE (label, nullptr);
    helpText = "0.42";
    footer.timerCallback();
    // At 50 ms per tick, 120 ms leaves room for two more ticks, at about 50 and 100 ms, neither of
    // which may clear the text.
    EditorTestSupport::dispatchMessagesFor (120);
    EXPECT_EQ (label->getText(), "0.42");
}

TEST_F (FooterTest, LabelFontAndBoundsFollowTheFootersSize)
{
    ASSERT_NE (label, nullptr);

    struct SizeCase
    {
        int width, height;
        float fontHeight;
    };

    // The font heights equal 0.8 of the footer height with the fraction dropped: 16 gives 12.8 and
    // so 12, 71 gives 56.8 and so 56, 9 gives 7.2 and so 7.
    const SizeCase cases[] = { { 283, 16, 12.0f }, { 1260, 71, 56.0f }, { 157, 9, 7.0f } };

    for (const auto& row : cases)
    {
        SCOPED_TRACE (row.height);
        footer.setSize (row.width, row.height);

        EXPECT_FLOAT_EQ (label->getFont().getHeight(), row.fontHeight);
        EXPECT_EQ (label->getFont().getTypefaceName(), juce::Font::getDefaultSansSerifFontName());
        EXPECT_FALSE (label->getFont().isBold());
        EXPECT_FALSE (label->getFont().isItalic());

        // As wide as the footer although it starts 10 pixels in.
        EXPECT_EQ (label->getBounds(), juce::Rectangle<int> (10, 0, row.width, row.height));
    }
}

TEST_F (FooterTest, VeryLongTextIsShownAsOneLine)
{
    ASSERT_NE (label, nullptr);
    // Five characters repeated 2000 times make 10000, far more than fits into 283 pixels; the
    // label must still hold the text uncut.
    helpText = juce::String::repeatedString ("long ", 2000);
    footer.timerCallback();
    EXPECT_EQ (label->getText(), helpText);

    juce::Image image (juce::Image::ARGB, 283, 16, true);
    juce::Graphics g (image);
    // Nothing is asserted about the pixels: this step passes if painting the overlong line returns
    // normally.
    footer.paintEntireComponent (g, false);
}
