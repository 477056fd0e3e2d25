// The editor as a host opens it: the built bundle's view in a real window on a virtual display, seen through a
// screenshot of the screen (a snapshot of the host's component does not contain the plug-in's own window).

#include <gtest/gtest.h>

#include "HostedPlugin.h"

namespace
{
    // Windows are put on the screen and the screen is grabbed, so these run only on a display of their own (see
    // tests/host/CMakeLists.txt), never on one that other tests share.
    bool hasOwnDisplay()
    {
        const auto* display = std::getenv ("DISPLAY");
        return std::getenv ("VANTREL_OWN_DISPLAY") != nullptr && display != nullptr && *display != 0;
    }

    void dispatchMessagesFor (int milliseconds)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    }

    juce::Image grabScreen (const juce::String& fileName)
    {
        const auto file = artefactsFolder().getChildFile (fileName);
        file.deleteFile();

        juce::ChildProcess grab;
        const auto command = "xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng > '" + file.getFullPathName() + "'";

        if (! grab.start (juce::StringArray { "sh", "-c", command }) || ! grab.waitForProcessToFinish (60000))
            return {};

        return juce::ImageFileFormat::loadFrom (file);
    }

    int brightness (juce::Colour colour) { return (colour.getRed() + colour.getGreen() + colour.getBlue()) / 3; }

    /** Checks the window's face on the screen at points placed as fractions of the window, and that the face stops
        at the window's right and bottom edges. */
    void expectWindowFace (const juce::Image& screen, juce::Rectangle<int> window)
    {
        ASSERT_TRUE (screen.isValid());
        ASSERT_TRUE (screen.getBounds().contains (window.expanded (4)));

        const auto at = [&] (float x, float y) {
            return screen.getPixelAt (window.getX() + (int) (x * (float) window.getWidth()),
                                      window.getY() + (int) (y * (float) window.getHeight()));
        };

        EXPECT_LT (brightness (at (0.23f, 0.12f)), 90) << "dark top bar";
        EXPECT_GT (brightness (at (0.02f, 0.42f)), 150) << "light metal panel";
        EXPECT_GT (brightness (at (0.02f, 0.88f)), 120) << "the panel reaches down to the footer";
        EXPECT_LT (brightness (at (0.6f, 0.97f)), 40) << "near-black footer";

        // Just inside the right edge the panel still shows; just outside lies the bare (black) screen.
        const auto panelY = window.getY() + (int) (0.42f * (float) window.getHeight());
        EXPECT_GT (brightness (screen.getPixelAt (window.getRight() - 3, panelY)), 150);
        EXPECT_LT (brightness (screen.getPixelAt (window.getRight() + 3, panelY)), 40);
        EXPECT_LT (brightness (screen.getPixelAt (window.getX() + 5, window.getBottom() + 3)), 40);
    }

    class HostedEditorTest : public HostedPluginTest
    {
    protected:
        void SetUp() override
        {
            if (! hasOwnDisplay())
                GTEST_SKIP() << "needs a display of its own: ctest's vantrel_host_tests_on_display runs it";

            HostedPluginTest::SetUp();
        }

        /** Opens the instance's editor in a window at (40, 40) and lets it draw. */
        static std::unique_ptr<juce::AudioProcessorEditor> openWindow (juce::AudioPluginInstance& instance)
        {
            std::unique_ptr<juce::AudioProcessorEditor> editor (instance.createEditorIfNeeded());

            if (editor != nullptr)
            {
                editor->setTopLeftPosition (40, 40);
                editor->addToDesktop (0);
                editor->setVisible (true);
                dispatchMessagesFor (1500);
            }

            return editor;
        }
    };
} // namespace

TEST_F (HostedEditorTest, OpensAtItsDefaultSizeAndReopensAtTheSizeItWasLeftAt)
{
    ASSERT_TRUE (plugin->hasEditor());

    auto editor = openWindow (*plugin);
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getWidth(), 283);
    EXPECT_EQ (editor->getHeight(), 173);
    expectWindowFace (grabScreen ("hosted-editor-283x173.png"), editor->getScreenBounds());

    // The host resizes the view; the plug-in stores the size in its state.
    editor->setSize (630, 385);
    dispatchMessagesFor (1000);
    EXPECT_EQ (editor->getWidth(), 630);
    EXPECT_EQ (editor->getHeight(), 385);
    expectWindowFace (grabScreen ("hosted-editor-630x385.png"), editor->getScreenBounds());

    // Closing deletes the view; the next one opens at the size the state holds.
    editor.reset();
    dispatchMessagesFor (300);

    auto reopened = openWindow (*plugin);
    ASSERT_NE (reopened, nullptr);
    EXPECT_EQ (reopened->getWidth(), 630);
    EXPECT_EQ (reopened->getHeight(), 385);
    expectWindowFace (grabScreen ("hosted-editor-reopened.png"), reopened->getScreenBounds());
}

TEST_F (HostedEditorTest, SizeTravelsWithTheSavedStateIntoANewInstance)
{
    {
        auto editor = openWindow (*plugin);
        ASSERT_NE (editor, nullptr);
        editor->setSize (1260, 770);
        dispatchMessagesFor (1000);
        ASSERT_EQ (editor->getWidth(), 1260);
    }
    dispatchMessagesFor (300);

    juce::MemoryBlock state;
    plugin->getStateInformation (state);

    auto restored = loadAnother();
    ASSERT_NE (restored, nullptr);
    restored->setStateInformation (state.getData(), (int) state.getSize());

    auto editor = openWindow (*restored);
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getWidth(), 1260);
    EXPECT_EQ (editor->getHeight(), 770);
    expectWindowFace (grabScreen ("hosted-editor-1260x770.png"), editor->getScreenBounds());

    editor.reset();
    dispatchMessagesFor (300);
    restored->releaseResources();
}
