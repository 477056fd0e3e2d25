// The whole editor window of a real processor, painted by JUCE's software renderer and compared pixel for pixel
// with the reference pictures in tests/editor/fixtures/: a control drawn with the wrong picture, needle width or
// colour shows as differing pixels. The fonts differ under Wine, so this runs in the Linux build only.

#include <gtest/gtest.h>

#include "ControlTestSupport.h"
#include "EditorTestSupport.h"
#include "PictureComparison.h"
#include "editor/TemplateProcessorEditor.h"
#include "helpers/ProcessorHarness.h"
#include "helpers/TemporaryHome.h"
#include "processor/ParameterIds.h"

namespace
{
    struct PictureCase
    {
        const char* name; // also the reference's file name
        int width, height;
        int modeIndex; // the MODE choice: 0 Vantrel, 1 Reflective, 2 Choral, 3 Swirl
        bool sparkleOn;
        bool modeMenuOpen; // the picture is the open mode menu rather than the window
    };

    // Names the row in test output instead of dumping its bytes.
    void PrintTo (const PictureCase& row, std::ostream* out) { *out << row.name; }

    constexpr int defaultMode = 1; // Reflective

    // Both sizes show the state of a fresh processor (Reflective, Sparkle off); every other row changes one
    // thing. The menu is shown at the largest size, where its items are big enough to read.
    const PictureCase pictureCases[] = {
        { "DefaultSize", 283, 173, defaultMode, false, false },
        { "LargestSize", 1260, 770, defaultMode, false, false },
        { "ModeVantrel", 283, 173, 0, false, false },
        { "ModeChoral", 283, 173, 2, false, false },
        { "ModeSwirl", 283, 173, 3, false, false },
        { "SparkleOn", 283, 173, defaultMode, true, false },
        { "ModeMenuOpen", 1260, 770, defaultMode, false, true },
    };

    // At scale 1 whatever the display's scale factor, and without the window ever reaching the screen.
    juce::Image paintAtUnitScale (juce::Component& component)
    {
        return component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
    }

    // A fresh processor in a temporary home (no presets), with the row's parameters set before the editor opens,
    // so that the controls start from them and no update is pending when the window is painted. The help line
    // stays empty: nothing writes it until the mouse moves or a knob turns, and no message is dispatched.
    class EditorPicture
        : public TestHelpers::TemporaryHomeTest
        , public ::testing::WithParamInterface<PictureCase>
    {
    protected:
        void SetUp() override
        {
            const auto& row = GetParam();
            setParameter (processor, ParameterIds::mode, (float) row.modeIndex);
            setParameter (processor, ParameterIds::sparkle, row.sparkleOn ? 1.0f : 0.0f);

            auto lastSize = processor.apvts.state.getOrCreateChildWithName (StateIds::lastSize, nullptr);
            lastSize.setProperty (StateIds::width, row.width, nullptr);
            lastSize.setProperty (StateIds::height, row.height, nullptr);

            editor.reset (processor.createEditor());
            ASSERT_EQ (editor->getLocalBounds(), juce::Rectangle<int> (row.width, row.height));
        }

        void TearDown() override
        {
            if (menu != nullptr)
            {
                juce::PopupMenu::dismissAllActiveMenus();
                EXPECT_TRUE (EditorTestSupport::dispatchMessagesUntil ([this] { return menu == nullptr; }))
                    << "the mode menu did not close";
            }

            editor.reset();
        }

        /** Opens the mode box's menu as a click does, on the desktop of the test display; the window must have
            been painted before, since the box's look sizes the menu from the box it last drew. */
        juce::Component* openModeMenu()
        {
            auto* modeBox = ControlTesting::findDescendant<juce::ComboBox> (*editor, [] (auto& box) {
                return box.getComponentID() == "MODE.ID";
            });

            if (modeBox == nullptr)
                return nullptr;

            modeBox->showPopup();

            // The menu window is the topmost modal component until it closes.
            menu = juce::ModalComponentManager::getInstance()->getModalComponent (0);
            return menu != nullptr && menu->getName() == "menu" ? menu.getComponent() : nullptr;
        }

        TemplateProcessor processor;
        std::unique_ptr<juce::AudioProcessorEditor> editor;
        juce::Component::SafePointer<juce::Component> menu;
    };
} // namespace

TEST_P (EditorPicture, MatchesItsReference)
{
    const auto& row = GetParam();

    if (row.modeMenuOpen && ! EditorTestSupport::hasDisplay())
        GTEST_SKIP() << "the menu opens on a display; ctest runs this under tools/with-display.sh";

    const auto window = paintAtUnitScale (*editor);
    auto* subject = row.modeMenuOpen ? openModeMenu() : editor.get();
    ASSERT_NE (subject, nullptr) << "the mode menu did not open";

    const auto picture = row.modeMenuOpen ? paintAtUnitScale (*subject) : window;
    EXPECT_TRUE (EditorTestSupport::haveSamePixels (picture, paintAtUnitScale (*subject)))
        << "a second paint of the same state differs from the first";

    PictureComparison::expectMatchesReference (picture, row.name);
}

INSTANTIATE_TEST_SUITE_P (EditorPictures, EditorPicture, ::testing::ValuesIn (pictureCases), [] (const auto& info) {
    return std::string (info.param.name);
});
