// The built bundle's editor in a real window, driven with real X input (xdotool) as a person would drive it:
// the host sees the parameter changes, the help line shows in the footer, the preset bar loads preset files.
// Screenshots of every step are kept in the build tree's artefacts folder.

#include <gtest/gtest.h>

#include "HostedPlugin.h"
#include "helpers/TemporaryHome.h"
#include "helpers/UnusualPresetNames.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <thread>
#include <vector>

namespace
{
    constexpr int editorWidth = 1260;
    constexpr int editorHeight = 770;
    const juce::Point<int> windowOrigin { 40, 40 };

    // Where the controls lie in a 1260 x 770 window: the control panel starts 179 pixels down, the preset bar 13.
    constexpr int panelTop = 179;
    const juce::Rectangle<int> vantrelKnob { 557, panelTop + 208, 185, 191 };
    const juce::Rectangle<int> mixKnob { 942, panelTop + 208, 185, 191 };
    const juce::Rectangle<int> modeBox { 89, panelTop + 91, 293, 63 };
    const juce::Rectangle<int> titleArea { 467, panelTop + 62, 399, 60 };
    const juce::Rectangle<int> previousButton { 1115, 13 + 21, 98, 57 };
    const juce::Rectangle<int> nextButton { 1115, 13 + 78, 98, 57 };
    const juce::Rectangle<int> footer { 0, 699, 1260, 71 };
    const juce::Point<int> panelBackground { 700, panelTop + 450 };
    const juce::Point<int> offTheWindow { 1500, 950 };

    // The mode menu's fills behind the ticked and the highlighted entry.
    const juce::Colour tickedFill { 0xff303030 };
    const juce::Colour highlightFill { 0xffd4dada };

    bool pointerTestsWanted()
    {
        const auto* wanted = std::getenv ("VANTREL_OWN_DISPLAY");
        const auto* display = std::getenv ("DISPLAY");
        return wanted != nullptr && display != nullptr && *display != 0;
    }

    /** Runs the host's message loop (which also runs the plug-in's windows) until the condition holds. */
    bool runUntil (const std::function<bool()>& condition, int timeoutMilliseconds = 10000)
    {
        const auto deadline = juce::Time::getMillisecondCounterHiRes() + timeoutMilliseconds;

        while (! condition())
        {
            if (juce::Time::getMillisecondCounterHiRes() > deadline)
                return false;

            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        }

        return true;
    }

    void runFor (int milliseconds)
    {
        runUntil ([] { return false; }, milliseconds);
    }

    /** Runs a program to its end while the message loop keeps running, so the windows answer its input. */
    bool runProgram (const juce::StringArray& arguments, int timeoutMilliseconds = 15000)
    {
        juce::ChildProcess process;

        if (! process.start (arguments, 0))
            return false;

        if (! runUntil ([&] { return ! process.isRunning(); }, timeoutMilliseconds))
        {
            process.kill();
            return false;
        }

        return process.getExitCode() == 0;
    }

    juce::Image grabScreen (const juce::String& artefactName)
    {
        const auto file = artefactsFolder().getChildFile (artefactName + ".png");
        const auto command = "xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng > '" + file.getFullPathName() + "'";

        if (! runProgram ({ "sh", "-c", command }))
            return {};

        return juce::ImageFileFormat::loadFrom (file);
    }

    /** The pixels of the region that differ between the two pictures by more than the threshold in any channel. */
    juce::Rectangle<int> changedArea (const juce::Image& before,
                                      const juce::Image& after,
                                      const juce::Rectangle<int>& region,
                                      int threshold = 24)
    {
        juce::Rectangle<int> changed;

        for (int y = region.getY(); y < region.getBottom(); ++y)
        {
            for (int x = region.getX(); x < region.getRight(); ++x)
            {
                const auto a = before.getPixelAt (x, y);
                const auto b = after.getPixelAt (x, y);
                const auto difference = juce::jmax (std::abs (a.getRed() - b.getRed()),
                                                    std::abs (a.getGreen() - b.getGreen()),
                                                    std::abs (a.getBlue() - b.getBlue()));

                if (difference > threshold)
                    changed = changed.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : changed.getUnion ({ x, y, 1, 1 });
            }
        }

        return changed;
    }

    /** The rows of the region that hold a run of at least `minimumRun` pixels of exactly that colour, as a
        filled menu entry does; scattered pixels of the colour elsewhere in the picture do not count. */
    juce::Rectangle<int> areaFilledWith (const juce::Image& image,
                                         const juce::Rectangle<int>& region,
                                         juce::Colour colour,
                                         int minimumRun = 100)
    {
        juce::Rectangle<int> found;
        const auto area = region.getIntersection (image.getBounds());

        for (int y = area.getY(); y < area.getBottom(); ++y)
        {
            int run = 0;

            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                run = image.getPixelAt (x, y).withAlpha ((juce::uint8) 0xff) == colour ? run + 1 : 0;

                if (run == minimumRun)
                {
                    const juce::Rectangle<int> row (x - run + 1, y, run, 1);
                    found = found.isEmpty() ? row : found.getUnion (row);
                }
            }
        }

        return found;
    }

    /** A preset file with one parameter set; loading it moves only that parameter. */
    using StoredValue = std::pair<const char*, double>;

    /** A preset file with the given parameters set (values as the state stores them); the others keep theirs. */
    void writePreset (const juce::File& file, std::initializer_list<StoredValue> values)
    {
        juce::XmlElement root ("valuetree");

        for (const auto& [id, value] : values)
        {
            auto* parameter = root.createNewChildElement ("PARAM");
            parameter->setAttribute ("id", id);
            parameter->setAttribute ("value", value);
        }

        file.getParentDirectory().createDirectory();
        ASSERT_TRUE (root.writeTo (file));
    }

    void writePreset (const juce::File& file, const char* parameterId, double value)
    {
        writePreset (file, { { parameterId, value } });
    }

    class HostedEditorOnDisplay : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            if (! pointerTestsWanted())
                GTEST_SKIP() << "drives the real pointer: ctest runs it alone on a display of its own";

            const auto presets = home.music().getChildFile ("Zorvi/Ombrix/Vantrel/PluginPresets/Hosted");
            writePreset (presets.getChildFile ("First.zor"), "VOLUME", 0.5);
            writePreset (presets.getChildFile ("Second.zor"), "VOLUME", -0.5);

            juce::String error;
            plugin = loader.load (builtBundle(), 48000.0, 512, error);
            ASSERT_NE (plugin, nullptr) << error;

            editor.reset (plugin->createEditorIfNeeded());
            ASSERT_NE (editor, nullptr);
            editor->setTopLeftPosition (windowOrigin);
            editor->addToDesktop (0);
            editor->setVisible (true);
            editor->setSize (editorWidth, editorHeight);

            ASSERT_TRUE (
                runProgram ({ "xdotool", "mousemove", juce::String (offTheWindow.x), juce::String (offTheWindow.y) }));
            runFor (500);
            ASSERT_EQ (editor->getBounds(),
                       juce::Rectangle<int> (windowOrigin.x, windowOrigin.y, editorWidth, editorHeight));
        }

        void TearDown() override
        {
            // The hosted view is deleted while it is still on the desktop; taking it off first upsets X.
            editor.reset();

            if (plugin != nullptr)
                plugin->releaseResources();

            plugin.reset();
        }

        juce::Point<int> onScreen (juce::Point<int> inEditor) const { return editor->getScreenPosition() + inEditor; }

        bool xdotool (juce::StringArray arguments)
        {
            arguments.insert (0, "xdotool");
            return runProgram (arguments);
        }

        bool moveTo (juce::Point<int> inEditor)
        {
            const auto target = onScreen (inEditor);
            return xdotool ({ "mousemove", juce::String (target.x), juce::String (target.y) });
        }

        bool clickAt (juce::Point<int> inEditor) { return moveTo (inEditor) && xdotool ({ "click", "1" }); }

        juce::Rectangle<int> onScreen (const juce::Rectangle<int>& inEditor) const
        {
            return inEditor + editor->getScreenPosition();
        }

        float hostValue (const char* name) const
        {
            auto* parameter = findParameter (*plugin, name);
            return parameter != nullptr ? parameter->getValue() : -1.0f;
        }

        /** The host's value once the window has handled every event of a gesture: unchanged for a while. */
        float settledHostValue (const char* name)
        {
            auto last = hostValue (name);
            auto stableSince = juce::Time::getMillisecondCounterHiRes();

            runUntil ([&] {
                const auto now = hostValue (name);

                if (now != last)
                {
                    last = now;
                    stableSince = juce::Time::getMillisecondCounterHiRes();
                }

                return juce::Time::getMillisecondCounterHiRes() - stableSince > 300.0;
            });

            return last;
        }

        /** Opens the mode box and clicks "Swirl", two entries below the ticked "Reflective". */
        void chooseSwirl()
        {
            ASSERT_TRUE (clickAt (modeBox.getCentre()));

            const juce::Rectangle<int> belowTheBox (onScreen (modeBox).getX() - 20,
                                                    onScreen (modeBox).getBottom(),
                                                    modeBox.getWidth() + 200,
                                                    400);
            juce::Rectangle<int> ticked;
            ASSERT_TRUE (runUntil ([&] {
                ticked = areaFilledWith (grabScreen ("hosted-editor-mode-menu"), belowTheBox, tickedFill);
                return ticked.getHeight() > 10;
            })) << "the mode menu did not open";

            // The menu takes a click only on the entry that it has highlighted under the pointer, and only once it
            // has been open for a moment.
            const auto itemHeight = ticked.getHeight() + 1;
            const juce::Point<int> swirl (ticked.getCentreX(), ticked.getCentreY() + 2 * itemHeight);
            ASSERT_TRUE (xdotool ({ "mousemove", juce::String (swirl.x), juce::String (swirl.y) }));

            const juce::Rectangle<int> swirlRow (belowTheBox.getX(), swirl.y - 2, belowTheBox.getWidth(), 5);
            ASSERT_TRUE (runUntil ([&] {
                return ! areaFilledWith (grabScreen ("hosted-editor-mode-menu-swirl"), swirlRow, highlightFill)
                             .isEmpty();
            })) << "Swirl is not highlighted";
            runFor (300);
            ASSERT_TRUE (xdotool ({ "click", "1" }));
            ASSERT_TRUE (runUntil ([&] { return hostValue ("Mode") == 1.0f; })) << "MODE is " << hostValue ("Mode");
        }

        void dragUp (juce::Point<int> inEditor, int pixels)
        {
            const auto start = onScreen (inEditor);
            juce::StringArray arguments { "mousemove",
                                          juce::String (start.x),
                                          juce::String (start.y),
                                          "mousedown",
                                          "1" };

            for (int step = 1; step <= 10; ++step)
                arguments.addArray ({ "sleep",
                                      "0.03",
                                      "mousemove",
                                      juce::String (start.x),
                                      juce::String (start.y - pixels * step / 10) });

            arguments.addArray ({ "sleep", "0.03", "mouseup", "1" });
            ASSERT_TRUE (xdotool (arguments));
        }

        /** The footer's text pixels: the label draws faint white on the near-black strip (its right end, where the
            window's resize corner lies, is left out). */
        juce::Rectangle<int> footerInk (const juce::Image& screen) const
        {
            const auto region = onScreen (footer).withTrimmedRight (40).withTrimmedTop (6);
            juce::Rectangle<int> ink;

            for (int y = region.getY(); y < region.getBottom(); ++y)
                for (int x = region.getX(); x < region.getRight(); ++x)
                    if (screen.getPixelAt (x, y).getBrightness() > 0.2f)
                        ink = ink.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : ink.getUnion ({ x, y, 1, 1 });

            return ink;
        }

        /** Waits until the footer shows a text as wide as `text` is in the footer's font. */
        void expectFooterShows (const juce::String& text, const juce::String& artefactName)
        {
            // The label draws in the default typeface at 0.8 of the footer's height, starting 10 pixels in.
            const auto fontHeight = (float) (int) ((float) footer.getHeight() * 0.8f);
            const auto expectedWidth = juce::Font (fontHeight).getStringWidthFloat (text);
            juce::Rectangle<int> ink;

            EXPECT_TRUE (runUntil ([&] {
                ink = footerInk (grabScreen (artefactName));
                return std::abs ((float) ink.getWidth() - expectedWidth) < 0.05f * expectedWidth + 4.0f;
            })) << "ink "
                << ink.toString() << " for \"" << text << "\", " << expectedWidth << " wide";

            EXPECT_LT (ink.getX() - onScreen (footer).getX(), 30) << "the text starts at the label's left edge";
        }

        void expectFooterEmpty (const juce::String& artefactName)
        {
            juce::Rectangle<int> ink;
            EXPECT_TRUE (runUntil ([&] {
                ink = footerInk (grabScreen (artefactName));
                return ink.isEmpty();
            })) << "ink "
                << ink.toString();
        }

        TestHelpers::TemporaryHome home;
        PluginLoader loader;
        std::unique_ptr<juce::AudioPluginInstance> plugin;
        std::unique_ptr<juce::AudioProcessorEditor> editor;
    };
} // namespace

TEST_F (HostedEditorOnDisplay, DraggingTheVantrelKnobChangesTheParameterTheHostSees)
{
    const auto before = hostValue ("Vantrel-Swirl");
    grabScreen ("hosted-editor-opened");

    ASSERT_NO_FATAL_FAILURE (dragUp (vantrelKnob.getCentre(), 200));

    EXPECT_TRUE (runUntil ([&] { return hostValue ("Vantrel-Swirl") > before + 0.05f; }))
        << "VANTREL stayed at " << hostValue ("Vantrel-Swirl");
    grabScreen ("hosted-editor-vantrel-dragged");
}

TEST_F (HostedEditorOnDisplay, ChoosingSwirlSetsModeAndChangesTheTitle)
{
    const auto before = grabScreen ("hosted-editor-before-swirl");
    ASSERT_NEAR (hostValue ("Mode"), 1.0f / 3.0f, 1.0e-6f) << "Reflective";

    ASSERT_NO_FATAL_FAILURE (chooseSwirl());

    juce::Image after;
    EXPECT_TRUE (runUntil ([&] {
        after = grabScreen ("hosted-editor-swirl");
        return ! changedArea (before, after, onScreen (titleArea)).isEmpty();
    })) << "the title did not change";
    EXPECT_TRUE (changedArea (before, after, onScreen (mixKnob)).isEmpty()) << "only the title and the box change";
}

TEST_F (HostedEditorOnDisplay, CtrlZUndoesTheLastChange)
{
    const auto vantrelBefore = hostValue ("Vantrel-Swirl");
    ASSERT_NO_FATAL_FAILURE (dragUp (vantrelKnob.getCentre(), 200));
    ASSERT_TRUE (runUntil ([&] { return hostValue ("Vantrel-Swirl") > vantrelBefore + 0.05f; }));
    const auto vantrelDragged = settledHostValue ("Vantrel-Swirl");

    ASSERT_NO_FATAL_FAILURE (chooseSwirl());

    // The parameter tree records a change in the undo history on its timer, at most half a second later.
    runFor (1500);
    ASSERT_TRUE (clickAt (panelBackground));
    runFor (300);
    ASSERT_TRUE (xdotool ({ "key", "ctrl+z" }));

    EXPECT_TRUE (runUntil ([&] { return std::abs (hostValue ("Mode") - 1.0f / 3.0f) < 1.0e-6f; }))
        << "MODE is " << hostValue ("Mode");
    runFor (300);
    EXPECT_EQ (hostValue ("Vantrel-Swirl"), vantrelDragged) << "only the last change is undone";
    grabScreen ("hosted-editor-undone");
}

TEST_F (HostedEditorOnDisplay, HoveringMixShowsItsHelpInTheFooter)
{
    ASSERT_TRUE (moveTo (mixKnob.getCentre()));
    expectFooterShows ("Mix the signal.", "hosted-editor-mix-help");

    ASSERT_TRUE (moveTo (panelBackground));
    expectFooterEmpty ("hosted-editor-footer-cleared");

    ASSERT_TRUE (moveTo (vantrelKnob.getCentre()));
    expectFooterShows ("Add reflections to the signal.", "hosted-editor-vantrel-help");
}

TEST_F (HostedEditorOnDisplay, TheNextButtonLoadsTheNextPresetFile)
{
    ASSERT_NEAR (hostValue ("Volume"), 0.5f, 1.0e-6f);

    ASSERT_TRUE (clickAt (nextButton.getCentre()));
    EXPECT_TRUE (runUntil ([&] { return std::abs (hostValue ("Volume") - 0.75f) < 1.0e-6f; }))
        << "First not loaded: " << hostValue ("Volume");

    ASSERT_TRUE (clickAt (nextButton.getCentre()));
    EXPECT_TRUE (runUntil ([&] { return std::abs (hostValue ("Volume") - 0.25f) < 1.0e-6f; }))
        << "Second not loaded: " << hostValue ("Volume");
    grabScreen ("hosted-editor-second-preset");
}

// Presets written by hand: well-formed XML beyond what the plug-in writes itself. Each sets its own volume, so
// stepping through the whole list with the next button shows every one of them loaded.
TEST_F (HostedEditorOnDisplay, TheNextButtonLoadsHandWrittenPresets)
{
    struct HandWritten
    {
        const char* name;
        const char* text;
        float hostVolume; // the normalised value of the file's VOLUME
    };

    const HandWritten handWritten[] = {
        { "Comment",
          "<valuetree>\n  <!-- pads & strings -->\n  <PARAM id=\"VOLUME\" value=\"-0.8\"/>\n</valuetree>\n",
          0.1f },
        { "Doctype", "<!DOCTYPE valuetree>\n<valuetree><PARAM id=\"VOLUME\" value=\"-0.4\"/></valuetree>\n", 0.3f },
        { "After", "<valuetree><PARAM id=\"VOLUME\" value=\"0.2\"/></valuetree>\n<!-- <?xml ?> -->\n", 0.6f },
        { "Cdata", "<valuetree><![CDATA[ a & b < c ]]><PARAM id=\"VOLUME\" value=\"0.4\"/></valuetree>\n", 0.7f },
    };

    const auto folder = home.music().getChildFile ("Zorvi/Ombrix/Vantrel/PluginPresets/By hand");
    ASSERT_TRUE (folder.createDirectory());

    for (const auto& preset : handWritten)
        ASSERT_TRUE (folder.getChildFile (juce::String (preset.name) + ".zor").replaceWithText (preset.text));

    // The two presets of the fixture and the four above, each once: every click loads a new volume.
    std::vector<float> loaded;

    for (int click = 0; click < 6; ++click)
    {
        const auto before = hostValue ("Volume");
        ASSERT_TRUE (clickAt (nextButton.getCentre()));
        runUntil ([&] { return hostValue ("Volume") != before; });
        loaded.push_back (hostValue ("Volume"));
    }

    for (const auto& preset : handWritten)
        EXPECT_TRUE (std::any_of (loaded.begin(),
                                  loaded.end(),
                                  [&] (float value) { return std::abs (value - preset.hostVolume) < 1.0e-6f; }))
            << preset.name << " was not loaded";
}

// A category of readable presets followed by two damaged ones (an entity declaration, an instruction inside the
// root element): the buttons step past the damaged ones in both directions, and every click loads a preset, also
// with links in the preset folder that lead back to it.
TEST_F (HostedEditorOnDisplay, TheButtonsStepPastPresetsThatDoNotLoad)
{
    const auto presets = home.music().getChildFile ("Zorvi/Ombrix/Vantrel/PluginPresets");
    ASSERT_TRUE (presets.getChildFile ("Hosted").deleteRecursively()) << "the fixture's presets";
    // Links back to the preset folder itself: each click's search for the file must still end. They hold no
    // presets of their own, so the list stays the same.
    ASSERT_TRUE (presets.createSymbolicLink (presets.getChildFile ("Again"), false));
    ASSERT_TRUE (juce::File::createSymbolicLink (presets.getChildFile ("Here"), ".", false));
    const auto folder = presets.getChildFile ("Stepping");
    const float mixes[] = { 0.3f, 0.6f, 0.45f, 0.15f, 0.55f, 0.65f, 0.35f };

    for (size_t i = 0; i < std::size (mixes); ++i)
        writePreset (folder.getChildFile ("Preset " + juce::String (i + 1) + ".zor"), "MIX", mixes[i]);

    ASSERT_TRUE (folder.getChildFile ("Preset 8.zor")
                     .replaceWithText ("<!DOCTYPE valuetree [<!ENTITY e \"x\">]>"
                                       "<valuetree><PARAM id=\"MIX\" value=\"0.9\"/></valuetree>"));
    ASSERT_TRUE (folder.getChildFile ("Preset 9.zor")
                     .replaceWithText ("<valuetree><?damaged?><PARAM id=\"MIX\" value=\"0.95\"/></valuetree>"));

    const auto clickAndRead = [this] (const juce::Rectangle<int>& button) {
        const auto before = hostValue ("Mix");
        EXPECT_TRUE (clickAt (button.getCentre()));
        // Every click loads another MIX; a busy machine may take a while to deliver it.
        runUntil ([&] { return hostValue ("Mix") != before; });
        return std::round (settledHostValue ("Mix") * 100.0f) / 100.0f;
    };

    std::vector<float> afterNext, afterPrevious;

    for (int click = 0; click < 11; ++click)
        afterNext.push_back (clickAndRead (nextButton));

    for (int click = 0; click < 5; ++click)
        afterPrevious.push_back (clickAndRead (previousButton));

    EXPECT_EQ (afterNext,
               (std::vector<float> { 0.3f, 0.6f, 0.45f, 0.15f, 0.55f, 0.65f, 0.35f, 0.3f, 0.6f, 0.45f, 0.15f }))
        << "MIX after each click on next: " << ::testing::PrintToString (afterNext);
    EXPECT_EQ (afterPrevious, (std::vector<float> { 0.45f, 0.6f, 0.3f, 0.35f, 0.65f }))
        << "MIX after each click on previous: " << ::testing::PrintToString (afterPrevious);
}

// A host keeps processing while the user opens and closes the window; every window shows and goes again while
// the audio keeps flowing, and the windows leave no memory behind.
TEST_F (HostedEditorOnDisplay, OpeningAndClosingWhileTheHostProcessesKeepsTheAudioGoingAndLeavesNothingBehind)
{
    editor.reset();
    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };

    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;

        while (running)
        {
            buffer.clear();
            plugin->processBlock (buffer, midi);
            ++blocks;
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
    });

    const auto openAndClose = [&] {
        std::unique_ptr<juce::AudioProcessorEditor> window (plugin->createEditorIfNeeded());
        ASSERT_NE (window, nullptr);
        window->setTopLeftPosition (windowOrigin);
        window->addToDesktop (0);
        window->setVisible (true);

        const auto blocksAtOpening = blocks.load();
        EXPECT_TRUE (runUntil ([&] { return blocks.load() > blocksAtOpening + 20; })) << "the audio stalled";
        window.reset();
        runFor (20);
    };

    for (int i = 0; i < 3; ++i)
        openAndClose();

    const auto heapBefore = mallinfo2().uordblks;

    for (int i = 0; i < 20; ++i)
        openAndClose();

    runFor (200);
    const auto growth = (std::ptrdiff_t) mallinfo2().uordblks - (std::ptrdiff_t) heapBefore;

    running = false;
    audio.join();

    // One window holds several hundred kilobytes of decoded pictures.
    EXPECT_LT (growth, 256 * 1024) << "bytes still allocated after 20 windows";
}

namespace
{
    // What a preset file of the unusual names' table sets, different for each entry and from every default: the
    // host's normalised values, in the order of hostParameterNames.
    const char* const hostParameterNames[] = { "Vantrel-Swirl", "Mix", "Sparkle", "Mode", "Volume", "Stereo" };
    using HostValues = std::array<float, 6>;

    HostValues hostValuesOfEntry (int index)
    {
        const auto i = (float) index;
        const float modes[] = { 0.0f, 2.0f, 3.0f };
        return {
            0.05f + 0.1f * i, 0.1f + 0.05f * i, 1.0f, modes[index % 3] / 3.0f, 0.075f + 0.1f * i, 0.9f - 0.075f * i
        };
    }

    // The same values as the state stores them (VANTREL's range is skewed by 0.5).
    void writePresetOf (const juce::File& file, const HostValues& values)
    {
        const auto twoWay = [] (float normalised) {
            return 2.0 * normalised - 1.0;
        };
        writePreset (file,
                     { { "VANTREL", (double) values[0] * values[0] },
                       { "MIX", values[1] },
                       { "SPARKLE", values[2] },
                       { "MODE", values[3] * 3.0 },
                       { "VOLUME", twoWay (values[4]) },
                       { "STEREO", twoWay (values[5]) } });
    }

    HostValues hostValuesOf (juce::AudioPluginInstance& instance)
    {
        HostValues values {};

        for (size_t i = 0; i < values.size(); ++i)
        {
            auto* parameter = findParameter (instance, hostParameterNames[i]);
            values[i] = parameter != nullptr ? parameter->getValue() : -1.0f;
        }

        return values;
    }

    bool isNear (const HostValues& a, const HostValues& b)
    {
        for (size_t i = 0; i < a.size(); ++i)
            if (std::abs (a[i] - b[i]) > 1.0e-5f)
                return false;

        return true;
    }

    // The plug-in's own state inside the host's: JUCE's VST3 hosting keeps the component's state as base64 text,
    // and the plug-in's binary XML block leads it.
    std::unique_ptr<juce::XmlElement> pluginStateOf (juce::AudioPluginInstance& instance)
    {
        juce::MemoryBlock hostState;
        instance.getStateInformation (hostState);
        const auto host = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
        const auto* component = host != nullptr ? host->getChildByName ("IComponent") : nullptr;
        juce::MemoryBlock componentState;

        if (component == nullptr || ! componentState.fromBase64Encoding (component->getAllSubText()))
            return {};

        return juce::AudioProcessor::getXmlFromBinary (componentState.getData(), (int) componentState.getSize());
    }

    juce::String currentPresetIn (juce::AudioPluginInstance& instance)
    {
        const auto state = pluginStateOf (instance);
        const auto* presetState = state != nullptr ? state->getChildByName ("preset_state") : nullptr;
        return presetState != nullptr ? presetState->getStringAttribute ("CurrentPreset", "<none>") : "<no state>";
    }
} // namespace

// A preset's name lands in every state saved after it was loaded, spelled as JUCE's XML writer spells it: names
// that XML 1.0 cannot hold as characters are written as character references. The state still restores in a new
// instance, every parameter and the name with it.
TEST_F (HostedEditorOnDisplay, StatesSavedAfterLoadingPresetsOfUnusualNamesRestoreInANewInstance)
{
    const auto names = TestHelpers::unusualPresetNames();
    const auto folder = home.music().getChildFile ("Zorvi/Ombrix/Vantrel/PluginPresets/Names");
    ASSERT_TRUE (folder.createDirectory());

    for (size_t i = 0; i < names.size(); ++i)
        ASSERT_NO_FATAL_FAILURE (
            writePresetOf (folder.getChildFile (names[i].name + ".zor"), hostValuesOfEntry ((int) i)));

    // The file system keeps each name byte for byte (a lone surrogate as its three-byte form), and JUCE reads
    // it back as the same string.
    juce::StringArray namesOnDisk;

    for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "*.zor"))
        namesOnDisk.add (file.getFileNameWithoutExtension());

    for (const auto& entry : names)
        EXPECT_TRUE (namesOnDisk.contains (entry.name)) << entry.label << " does not read back from its file name";

    // The fixture's two presets come first; the next button then loads each of the table's once.
    std::vector<bool> restored (names.size(), false);

    for (size_t click = 0; click < names.size() + 2; ++click)
    {
        const auto before = hostValuesOf (*plugin);
        ASSERT_TRUE (clickAt (nextButton.getCentre()));
        runUntil ([&] { return ! isNear (hostValuesOf (*plugin), before); });

        for (size_t i = 0; i < names.size(); ++i)
        {
            const auto expected = hostValuesOfEntry ((int) i);

            if (std::abs (hostValuesOf (*plugin)[4] - expected[4]) > 1.0e-5f)
                continue;

            SCOPED_TRACE (names[i].label);
            ASSERT_TRUE (runUntil ([&] { return isNear (hostValuesOf (*plugin), expected); }))
                << "the preset did not load in the hosted instance";
            ASSERT_EQ (currentPresetIn (*plugin), names[i].name);

            juce::MemoryBlock state;
            plugin->getStateInformation (state);
            juce::String error;
            const auto fresh = loader.load (builtBundle(), 48000.0, 512, error);
            ASSERT_NE (fresh, nullptr) << error;
            fresh->setStateInformation (state.getData(), (int) state.getSize());

            const auto values = hostValuesOf (*fresh);

            for (size_t p = 0; p < values.size(); ++p)
                EXPECT_NEAR (values[p], expected[p], 1.0e-5f) << hostParameterNames[p];

            EXPECT_EQ (currentPresetIn (*fresh), names[i].name) << "the name did not come back";
            restored[i] = isNear (values, expected) && currentPresetIn (*fresh) == names[i].name;
            fresh->releaseResources();
        }
    }

    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_TRUE (restored[i]) << names[i].label << ": not loaded, or its state did not restore";
}
