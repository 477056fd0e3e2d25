// The control panel: layout, value texts, help sentences, mouse routing and the title picture of the mode.

#include <gtest/gtest.h>

#include <BinaryData.h>

#include "ControlTestSupport.h"
#include "EditorTestSupport.h"
#include "editor/ComponentModule.h"
#include "helpers/ProcessorHarness.h"
#include "helpers/TemporaryHome.h"

#include <cstdlib>
#include <thread>

using ControlTesting::childWithId;
using ControlTesting::mouseEventOn;

namespace
{
    struct Bounds
    {
        // Plain aggregate, so that the layout table below can write each rectangle as { x, y,
        // width, height }. The values are pixels in the panel's own coordinates, as getBounds of a
        // direct child returns them.
        int x, y, width, height;
    };

    // `what` names the control in the failure message, since several rectangles are checked in a
    // row and the numbers alone would not tell which control is misplaced.
    void expectBounds (const juce::Rectangle<int>& actual, const Bounds& expected, const char* what)
    {
        EXPECT_EQ (actual, juce::Rectangle<int> (expected.x, expected.y, expected.width, expected.height)) << what;
    }

    // Takes the ID of an item in the mode box, which counts from 1, not the MODE parameter's
    // choice, which counts from 0: choice 3 is ID 4, the Swirl title. ID 1 and the box's "nothing
    // selected" ID 0 both fall to the default branch.
    juce::Image titleImage (int modeId)
    {
        switch (modeId)
        {
            case 2:
                return juce::ImageFileFormat::loadFrom (BinaryData::VantrelUI_Title_Reflective_png,
                                                        BinaryData::VantrelUI_Title_Reflective_pngSize);
            case 3:
                return juce::ImageFileFormat::loadFrom (BinaryData::VantrelUI_Title_Choral_png,
                                                        BinaryData::VantrelUI_Title_Choral_pngSize);
            case 4:
                return juce::ImageFileFormat::loadFrom (BinaryData::VantrelUI_Title_Swirl_png,
                                                        BinaryData::VantrelUI_Title_Swirl_pngSize);
            default:
                return juce::ImageFileFormat::loadFrom (BinaryData::VantrelUI_Title_Vantrel_png,
                                                        BinaryData::VantrelUI_Title_Vantrel_pngSize);
        }
    }

    /** What a picture of the given size looks like with only `title` stretched into `area`. */
    juce::Image expectedPainting (int width, int height, const juce::Image& title, const juce::Rectangle<int>& area)
    {
        // The image starts cleared to transparent, as the one in paintPanel does. A pixel that the
        // panel paints outside the title therefore shows up as a difference.
        juce::Image image (juce::Image::ARGB, width, height, true);
        juce::Graphics g (image);
        g.drawImage (title, area.toFloat(), juce::RectanglePlacement::stretchToFit);
        return image;
    }

    // Holds a panel on a real processor, with helpText as the string that the panel writes into.
    // Tests open the panel themselves, so that they can first give the parameters values that it
    // must pick up on opening.
    class ControlPanelTest : public TestHelpers::TemporaryHomeTest
    {
    protected:
        void openPanel()
        {
            // The panel gets a pointer to helpText, not a copy, so each test can read what was
            // written and can plant a text of its own to see whether it is replaced.
            panel = std::make_unique<Halvoran::ComponentModule> (processor.apvts, &helpText, juce::StringPairArray());
            panel->setBounds (0, 0, 1262, 502);
        }

        // The component IDs do not all match the parameter names: the VANTREL knob is found as
        // "FREQ.ID".
        juce::Slider& knob (const char* componentId) { return childWithId<juce::Slider> (*panel, componentId); }
        juce::ComboBox& modeBox() { return childWithId<juce::ComboBox> (*panel, "MODE.ID"); }
        juce::Button& sparkleButton() { return childWithId<juce::Button> (*panel, "SPARKLE.ID"); }

        // Calls paint directly, which leaves out the child components. The picture holds what the
        // panel itself draws, without knobs, button or mode box, and so can be compared with a
        // title on an empty image.
        juce::Image paintPanel()
        {
            juce::Image image (juce::Image::ARGB, panel->getWidth(), panel->getHeight(), true);
            juce::Graphics g (image);
            panel->paint (g);
            return image;
        }

        // The order of these members matters. They are destroyed in reverse, so the panel goes
        // first, while the parameter tree it is attached to and the string it points to still
        // exist.
        TemplateProcessor processor;
        juce::String helpText;
        std::unique_ptr<Halvoran::ComponentModule> panel;
    };

    //==============================================================================
    struct LayoutCase
    {
        const char* name;
        int width, height;
        Bounds vantrel, mix, sparkle, mode, stereo, volume, title;
    };

    // GoogleTest finds this overload by the argument's type and prints the row's name in messages;
    // without it, it would dump the bytes of the struct.
    void PrintTo (const LayoutCase& row, std::ostream* out) { *out << row.name; }

    // The smaller and larger rows scale the design grid by width/1262 and height/502. Positions of
    // controls and sizes of knobs and mode box drop the fraction: at 283 x 116 the MIX knob's x is
    // 944 * 283 / 1262 = 211.7, so 211. The title rounds to nearest: 468 * 283 / 1262 = 104.9
    // gives 105. SPARKLE stays square, its side following the height, also to nearest: 62 * 518 /
    // 502 = 63.98 gives 64, while the knobs there become 185 x 191.
    const LayoutCase layoutCases[] = {
        { "DesignGrid",
          1262,
          502,
          { 558, 202, 186, 186 },
          { 944, 202, 186, 186 },
          { 418, 22, 62, 62 },
          { 90, 89, 294, 62 },
          { 80, 269, 120, 120 },
          { 288, 269, 120, 120 },
          { 468, 60, 400, 58 } },
        { "OpeningSize",
          283,
          116,
          { 125, 46, 41, 42 },
          { 211, 46, 41, 42 },
          { 93, 5, 14, 14 },
          { 20, 20, 65, 14 },
          { 17, 62, 26, 27 },
          { 64, 62, 26, 27 },
          { 105, 14, 90, 13 } },
        { "LargestWindow",
          1260,
          518,
          { 557, 208, 185, 191 },
          { 942, 208, 185, 191 },
          { 417, 22, 64, 64 },
          { 89, 91, 293, 63 },
          { 79, 277, 119, 123 },
          { 287, 277, 119, 123 },
          { 467, 62, 399, 60 } },
    };

    // WithParamInterface adds the row to a fixture that is already a GoogleTest test class.
    // TestWithParam would bring in a second ::testing::Test base.
    class ControlPanelLayout
        : public ControlPanelTest
        , public ::testing::WithParamInterface<LayoutCase>
    {};

    TEST_P (ControlPanelLayout, PlacesTheControlsAndTheTitleOnTheDesignGrid)
    {
        const auto& layout = GetParam();
        openPanel();
        // Resizes an open panel, as a window does, so the controls must follow a size that differs
        // from the one they were first laid out for. In the DesignGrid row the size stays the same
        // and the layout from openPanel is what gets checked.
        panel->setSize (layout.width, layout.height);

        expectBounds (knob ("FREQ.ID").getBounds(), layout.vantrel, "VANTREL");
        expectBounds (knob ("MIX.ID").getBounds(), layout.mix, "MIX");
        expectBounds (sparkleButton().getBounds(), layout.sparkle, "SPARKLE");
        expectBounds (modeBox().getBounds(), layout.mode, "MODE");
        expectBounds (knob ("STEREO.ID").getBounds(), layout.stereo, "STEREO");
        expectBounds (knob ("VOLUME.ID").getBounds(), layout.volume, "VOLUME");

        // The default mode is Reflective; its title, stretched into the title area, is all that is painted.
        const juce::Rectangle<int> titleArea (layout.title.x, layout.title.y, layout.title.width, layout.title.height);
        EXPECT_TRUE (EditorTestSupport::haveSamePixels (
            paintPanel(),
            expectedPainting (layout.width, layout.height, titleImage (2), titleArea)));
    }

    INSTANTIATE_TEST_SUITE_P (Sizes, ControlPanelLayout, ::testing::ValuesIn (layoutCases), [] (const auto& info) {
        return std::string (info.param.name);
    });

    //==============================================================================
    TEST_F (ControlPanelTest, PaintsTheTitleOfTheSelectedMode)
    {
        openPanel();
        const juce::Rectangle<int> titleArea (468, 60, 400, 58);

        for (int choice = 0; choice < 4; ++choice)
        {
            SCOPED_TRACE (choice);
            // The mode is changed through the parameter, so each pass covers the way from the
            // parameter to the box and from the box to the picture.
            setParameter (processor, "MODE", (float) choice);
            // Stops the test if the box did not follow, because a comparison of pictures would
            // then fail for a reason that has nothing to do with painting.
            ASSERT_EQ (modeBox().getSelectedId(), choice + 1);
            EXPECT_TRUE (
                EditorTestSupport::haveSamePixels (paintPanel(),
                                                   expectedPainting (1262, 502, titleImage (choice + 1), titleArea)));
        }

        // The pictures differ, so the comparison above tells them apart.
        EXPECT_FALSE (EditorTestSupport::haveSamePixels (expectedPainting (1262, 502, titleImage (1), titleArea),
                                                         expectedPainting (1262, 502, titleImage (4), titleArea)));

        // ID 0 clears the selection, and without a notification the MODE parameter keeps choice 3
        // from the loop. Expecting the first title rather than Swirl shows that the picture
        // follows the box, not the parameter.
        modeBox().setSelectedId (0, juce::dontSendNotification);
        EXPECT_TRUE (
            EditorTestSupport::haveSamePixels (paintPanel(), expectedPainting (1262, 502, titleImage (1), titleArea)))
            << "no selection draws the first title";
    }

    //==============================================================================
    // The texts as functions of the knob's value, for values that a knob's range of 0.01 steps never holds too.
    struct FormulaCase
    {
        const char* name;
        // A plain function pointer fits because the text functions are static members; these rows
        // need neither a panel nor a processor.
        juce::String (*text) (double);
        double value;
        const char* expected;
    };

    void PrintTo (const FormulaCase& row, std::ostream* out) { *out << row.name; }

    // Percentages are cut, not rounded: 0.29 * 100 is 28.999... in double, so 28% wet, and dry is
    // the rest, 100 - 28 = 72. Volume is value * 12 cut to two decimals without trailing zeros:
    // 0.123 * 12 = 1.476 gives 1.47, and -0.0005 * 12 = -0.006 gives 0 without a sign. Stereo maps
    // -1..1 to 0..100, so 0 is 50% wide.
    const FormulaCase formulaCases[] = {
        { "VantrelQuarter", &Halvoran::ComponentModule::vantrelValueText, 0.25, "25%" },
        { "VantrelFull", &Halvoran::ComponentModule::vantrelValueText, 1.0, "100%" },
        { "MixMostlyWet", &Halvoran::ComponentModule::mixValueText, 0.8, "80% wet / 20% dry" },
        { "MixDry", &Halvoran::ComponentModule::mixValueText, 0.0, "0% wet / 100% dry" },
        { "Mix29IsJustBelow29", &Halvoran::ComponentModule::mixValueText, 0.29, "28% wet / 72% dry" },
        { "VolumeMinimum", &Halvoran::ComponentModule::volumeValueText, -1.0, "-12 decibels" },
        { "VolumeZero", &Halvoran::ComponentModule::volumeValueText, 0.0, "0 decibels" },
        { "VolumeTwoDecimals", &Halvoran::ComponentModule::volumeValueText, 0.123, "1.47 decibels" },
        { "VolumeOneDecimal", &Halvoran::ComponentModule::volumeValueText, -0.125, "-1.5 decibels" },
        { "VolumeJustBelowZeroIsNoNegativeZero", &Halvoran::ComponentModule::volumeValueText, -0.0005, "0 decibels" },
        { "StereoMono", &Halvoran::ComponentModule::stereoValueText, -1.0, "0% wide" },
        { "StereoHalf", &Halvoran::ComponentModule::stereoValueText, 0.0, "50% wide" },
        { "StereoWidest", &Halvoran::ComponentModule::stereoValueText, 1.0, "100% wide" },
    };

    class ControlPanelValueTextFormula : public ::testing::TestWithParam<FormulaCase>
    {};

    TEST_P (ControlPanelValueTextFormula, WritesTheValueInItsUnit)
    {
        const auto& row = GetParam();
        EXPECT_EQ (row.text (row.value), row.expected);
    }

    INSTANTIATE_TEST_SUITE_P (Knobs,
                              ControlPanelValueTextFormula,
                              ::testing::ValuesIn (formulaCases),
                              [] (const auto& info) { return std::string (info.param.name); });

    // The knobs themselves, at values that their parameters hold exactly, changed by the knob and by the
    // parameter (as host automation, a preset load, undo or a state restore change it).
    struct ValueTextCase
    {
        // The row name becomes part of the test's name, so it must be unique in the table and made
        // of letters, digits and underscores.
        const char* name;
        const char* componentId;
        const char* parameterId;
        double value;
        const char* expected;
    };

    void PrintTo (const ValueTextCase& row, std::ostream* out) { *out << row.name; }

    const ValueTextCase valueTextCases[] = {
        { "VantrelQuarter", "FREQ.ID", "VANTREL", 0.25, "25%" },
        { "VantrelFull", "FREQ.ID", "VANTREL", 1.0, "100%" },
        { "MixDry", "MIX.ID", "MIX", 0.0, "0% wet / 100% dry" },
        { "MixWet", "MIX.ID", "MIX", 1.0, "100% wet / 0% dry" },
        { "VolumeMinimum", "VOLUME.ID", "VOLUME", -1.0, "-12 decibels" },
        { "VolumeZero", "VOLUME.ID", "VOLUME", 0.0, "0 decibels" },
        { "VolumeMaximum", "VOLUME.ID", "VOLUME", 1.0, "12 decibels" },
        { "StereoMono", "STEREO.ID", "STEREO", -1.0, "0% wide" },
        { "StereoHalf", "STEREO.ID", "STEREO", 0.0, "50% wide" },
        { "StereoWidest", "STEREO.ID", "STEREO", 1.0, "100% wide" },
    };

    class ControlPanelValueText
        : public ControlPanelTest
        , public ::testing::WithParamInterface<ValueTextCase>
    {
    protected:
        // From another value, so that the row's value is a change whatever the parameter's default is.
        void moveAwayFrom (const ValueTextCase& row)
        {
            auto* parameter = processor.apvts.getParameter (row.parameterId);
            // This range is in the parameter's own units, not normalised to 0..1, so it can be
            // compared with the row's value directly.
            const auto range = parameter->getNormalisableRange();
            // Goes to the end of the range farther from the row's value. In a range of -1 to 1, a
            // row value of 1 starts from -1, and 0, which is not above the midpoint, starts from
            // 1.
            setParameter (processor,
                          row.parameterId,
                          row.value > range.start + 0.5 * (range.end - range.start) ? range.start : range.end);
            // Comes after the move, because the move itself writes a value text. From here on, a
            // text other than this one must come from the change under test.
            helpText = "unchanged";
        }
    };

    TEST_P (ControlPanelValueText, TurningTheKnobWritesItsValueText)
    {
        const auto& row = GetParam();
        openPanel();
        moveAwayFrom (row);

        // The synchronous notification runs the listeners before setValue returns, so the text can
        // be checked on the next line without dispatching messages.
        knob (row.componentId).setValue (row.value, juce::sendNotificationSync);

        EXPECT_EQ (helpText, row.expected);
    }

    TEST_P (ControlPanelValueText, AParameterChangeOnTheMessageThreadWritesTheSameText)
    {
        const auto& row = GetParam();
        openPanel();
        moveAwayFrom (row);

        // No messages are dispatched between this change and the check, so the text must be there
        // by the time the call returns. A change from another thread takes a different path,
        // tested below.
        setParameter (processor, row.parameterId, (float) row.value);

        EXPECT_EQ (helpText, row.expected);
    }

    INSTANTIATE_TEST_SUITE_P (Knobs,
                              ControlPanelValueText,
                              ::testing::ValuesIn (valueTextCases),
                              [] (const auto& info) { return std::string (info.param.name); });

    TEST_F (ControlPanelTest, HostAutomationFromAnotherThreadWritesTheValueText)
    {
        openPanel();

        // The thread is joined before anything else touches the processor, so the two threads
        // never use it at the same time. Only the message that updates the knob is then still
        // outstanding.
        std::thread automation ([this] { setParameter (processor, "VOLUME", 0.5f); });
        automation.join();

        // The knob is updated on the message thread, which is this one, so the test has to run the
        // message loop itself until the text arrives: 0.5 * 12 = 6 decibels.
        EXPECT_TRUE (EditorTestSupport::dispatchMessagesUntil ([this] { return helpText == "6 decibels"; }))
            << helpText;
        EXPECT_EQ (knob ("VOLUME.ID").getValue(), 0.5);
    }

    TEST_F (ControlPanelTest, OpeningWritesNothingEvenWhenTheParametersAreAwayFromTheirDefaults)
    {
        setParameter (processor, "VANTREL", 0.7f);
        setParameter (processor, "MIX", 0.3f);
        setParameter (processor, "VOLUME", -0.4f);
        setParameter (processor, "STEREO", 0.6f);
        setParameter (processor, "MODE", 3.0f);

        openPanel();
        // Gives an update that was posted during opening time to run. Checking at once would miss
        // a text that is written late.
        EditorTestSupport::dispatchMessagesFor (100);

        EXPECT_EQ (helpText, "");
        // Needs a tolerance because the parameter holds -0.4 as a float, which is not the same
        // number as the double -0.4.
        EXPECT_NEAR (knob ("VOLUME.ID").getValue(), -0.4, 1.0e-6);
        EXPECT_EQ (modeBox().getText(), "Swirl");
    }

    TEST_F (ControlPanelTest, UnchangedValuesAndTheToggleAndModeBoxWriteNoValueText)
    {
        openPanel();
        helpText = "unchanged";

        // A slider that is set to the value it already has sends no notification, so no value text
        // follows.
        knob ("VOLUME.ID").setValue (knob ("VOLUME.ID").getValue(), juce::sendNotificationSync);
        sparkleButton().setToggleState (true, juce::sendNotificationSync);
        modeBox().setSelectedId (4, juce::sendNotificationSync);

        // These two checks show that the button and the box did reach their parameters; otherwise
        // an unchanged text would prove nothing. Box ID 4 is stored as choice 3.
        EXPECT_EQ (processor.apvts.getRawParameterValue ("SPARKLE")->load(), 1.0f);
        EXPECT_EQ (processor.apvts.getRawParameterValue ("MODE")->load(), 3.0f);
        EXPECT_EQ (helpText, "unchanged");
    }

    TEST_F (ControlPanelTest, KnobsAreAttachedToTheirOwnParameters)
    {
        openPanel();

        const std::pair<const char*, const char*> knobs[] = { { "FREQ.ID", "VANTREL" },
                                                              { "MIX.ID", "MIX" },
                                                              { "VOLUME.ID", "VOLUME" },
                                                              { "STEREO.ID", "STEREO" } };

        for (const auto& [componentId, parameterId] : knobs)
        {
            SCOPED_TRACE (parameterId);
            // Each parameter is read right after its own knob is turned. If MIX and VOLUME were
            // swapped, turning the MIX knob would leave MIX where it was, and the check would fail
            // before the VOLUME knob could set it.
            knob (componentId).setValue (0.75, juce::sendNotificationSync);
            EXPECT_NEAR (processor.apvts.getRawParameterValue (parameterId)->load(), 0.75f, 1.0e-6f);
        }
    }

    //==============================================================================
    struct HelpSentenceCase
    {
        const char* name;
        const char* componentId;
        int modeChoice;
        const char* expected;
    };

    void PrintTo (const HelpSentenceCase& row, std::ostream* out) { *out << row.name; }

    // Only the VANTREL knob's sentence depends on the mode, so it has one row per mode. The other
    // controls are checked in mode choice 1 alone.
    const HelpSentenceCase helpSentenceCases[] = {
        { "VantrelInVantrelMode", "FREQ.ID", 0, "Add vantrel to the signal." },
        { "VantrelInReflectiveMode", "FREQ.ID", 1, "Add reflections to the signal." },
        { "VantrelInChoralMode", "FREQ.ID", 2, "Add chorusing to the signal." },
        { "VantrelInSwirlMode", "FREQ.ID", 3, "Add swirling to the signal." },
        { "Mix", "MIX.ID", 1, "Mix the signal." },
        { "Sparkle", "SPARKLE.ID", 1, "Adds a bit of sparkle." },
        { "Stereo", "STEREO.ID", 1, "Expands or shrinks the stereofield." },
        { "Volume", "VOLUME.ID", 1, "Adjust the volume by +/- twelve decibels." },
        { "Mode", "MODE.ID", 1, "Modes: Vantrel, Reflective, Choral, or Swirl." },
    };

    class ControlPanelHelpSentence
        : public ControlPanelTest
        , public ::testing::WithParamInterface<HelpSentenceCase>
    {};

    TEST_P (ControlPanelHelpSentence, EnteringPressingAndReleasingWriteTheControlsSentence)
    {
        const auto& row = GetParam();
        openPanel();
        setParameter (processor, "MODE", (float) row.modeChoice);
        // The event names the control as its component but is handed to the panel below, in the
        // way a mouse listener receives it. The panel has to find the sentence from the event's
        // component.
        const auto event = mouseEventOn (childWithId<juce::Component> (*panel, row.componentId));

        // The pointers are to Component's virtual functions, so the calls through the panel reach
        // its own overrides.
        for (auto handler : { &juce::Component::mouseEnter, &juce::Component::mouseDown, &juce::Component::mouseUp })
        {
            // Set again for each handler, so that each of the three has to write the sentence
            // itself and cannot pass on what the one before it left.
            helpText = "something else";
            (panel.get()->*handler) (event);
            EXPECT_EQ (helpText, row.expected);
        }
    }

    INSTANTIATE_TEST_SUITE_P (Controls,
                              ControlPanelHelpSentence,
                              ::testing::ValuesIn (helpSentenceCases),
                              [] (const auto& info) { return std::string (info.param.name); });

    TEST_F (ControlPanelTest, TheVantrelSentenceWithoutASelectedMode)
    {
        openPanel();
        // The MODE parameter still holds its default here; only the box is empty. The sentence
        // loses the mode's word along with the space that goes with it.
        modeBox().setSelectedId (0, juce::dontSendNotification);

        panel->mouseEnter (mouseEventOn (knob ("FREQ.ID")));

        EXPECT_EQ (helpText, "Add to the signal.");
    }

    //==============================================================================
    // The framework sends the exit of the component that the mouse leaves before the enter of the next one,
    // and hands the events of the controls (and of their inner parts) to the panel as their mouse listener.
    TEST_F (ControlPanelTest, MouseRoutingBetweenBackgroundAndControls)
    {
        openPanel();
        auto& mix = knob ("MIX.ID");

        // A planted text, so that the empty string after the exit is the result of clearing and
        // not just the initial state.
        helpText = "left over";
        panel->mouseExit (mouseEventOn (*panel));
        EXPECT_EQ (helpText, "") << "leaving the background";
        panel->mouseEnter (mouseEventOn (mix));
        EXPECT_EQ (helpText, "Mix the signal.") << "reaching the knob";

        panel->mouseDown (mouseEventOn (mix));
        // Stands in for a drag: the value text overrides the sentence while the button is down,
        // until the release writes the sentence again.
        mix.setValue (0.5, juce::sendNotificationSync);
        EXPECT_EQ (helpText, "50% wet / 50% dry") << "dragging";
        panel->mouseUp (mouseEventOn (mix));
        EXPECT_EQ (helpText, "Mix the signal.") << "the release replaces the value text";

        panel->mouseExit (mouseEventOn (mix));
        EXPECT_EQ (helpText, "") << "leaving the knob";
        panel->mouseEnter (mouseEventOn (*panel));
        EXPECT_EQ (helpText, "") << "the background's own enter changes nothing";

        // With a text in place, "does nothing" can be told apart from "clears", which an empty
        // string could not show.
        helpText = "kept";
        panel->mouseDown (mouseEventOn (*panel));
        panel->mouseUp (mouseEventOn (*panel));
        EXPECT_EQ (helpText, "kept") << "pressing the background";

        // The mode box's text label is an inner part without an ID of its own.
        auto* innerLabel = modeBox().getChildComponent (0);
        ASSERT_NE (innerLabel, nullptr);
        // An event from a component that is neither the panel nor one of its controls must leave
        // the text alone rather than clear it.
        panel->mouseEnter (mouseEventOn (*innerLabel));
        EXPECT_EQ (helpText, "kept") << "an inner part";
    }

    //==============================================================================
    // The same routing, through the framework's own mouse handling of a window: its pointer events decide which
    // component is entered, left, pressed and dragged, and reach the panel as the controls' mouse listener.
    TEST_F (ControlPanelTest, MouseRoutingThroughAWindowOnDisplay)
    {
        if (! EditorTestSupport::hasDisplay())
            GTEST_SKIP() << "needs a display; ctest runs this under tools/with-display.sh";

        openPanel();
        // With the window at the top left corner and no style flags, and so no frame asked for,
        // positions in the window are the same as positions in the panel.
        panel->setTopLeftPosition (0, 0);
        panel->addToDesktop (0);
        panel->setVisible (true);
        // The peer is the native window behind the component and exists once the panel is on the
        // desktop. The events below are given to it, so the framework does its own hit testing.
        auto* peer = panel->getPeer();
        ASSERT_NE (peer, nullptr);

        // The real pointer stays out of the window, so only the events sent here move the panel's mouse.
        juce::Desktop::setMousePosition ({ 1590, 990 });
        EditorTestSupport::dispatchMessagesFor (100);

        const auto leftButton = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
        auto time = juce::Time::currentTimeMillis();
        // Sends one pointer state: a position and the buttons held. The framework derives enter,
        // exit, press, drag and release from the difference to the state before. Each event gets a
        // later time than the last, so they arrive in order.
        const auto send = [&] (juce::Point<int> position, juce::ModifierKeys modifiers) {
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse,
                                    position.toFloat(),
                                    modifiers,
                                    juce::MouseInputSource::defaultPressure,
                                    juce::MouseInputSource::defaultOrientation,
                                    ++time);
        };

        // Below all controls at the 1262 x 502 size: the lowest ones, STEREO and VOLUME, end at y
        // = 269 + 120 = 389.
        const juce::Point<int> background { 700, 450 };
        const auto mixCentre = knob ("MIX.ID").getBounds().getCentre();

        // Puts the pointer on the background first, so that the next move leaves the panel's
        // background and enters the knob, in that order.
        send (background, {});
        helpText = "left over";
        send (mixCentre, {});
        EXPECT_EQ (helpText, "Mix the signal.") << "moving onto the knob";

        // Emptied so that the press has to write the sentence again; the text from the move would
        // otherwise satisfy the check.
        helpText = "";
        send (mixCentre, leftButton);
        EXPECT_EQ (helpText, "Mix the signal.") << "pressing the knob";

        // The knob spans y = 202 to 388 with its centre at 295, so 48 pixels up is y = 247, still
        // inside it. The release then does not also leave the knob.
        send (mixCentre - juce::Point<int> (0, 48), leftButton);
        // Only the ending is compared, because the exact percentage depends on how far the slider
        // moves per pixel.
        EXPECT_TRUE (helpText.endsWith ("% dry")) << helpText;
        EXPECT_GT (processor.apvts.getRawParameterValue ("MIX")->load(), 0.8f) << "dragging up turns the knob up";

        // The same position without a button is a release and not a move, and the sentence
        // replaces the value text from the drag.
        send (mixCentre - juce::Point<int> (0, 48), {});
        EXPECT_EQ (helpText, "Mix the signal.") << "releasing the knob";

        send (background, {});
        EXPECT_EQ (helpText, "") << "moving back onto the background";

        panel->removeFromDesktop();
    }
} // namespace
