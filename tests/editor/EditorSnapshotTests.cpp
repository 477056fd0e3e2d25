/*
 * Renders the whole editor to an image at two window sizes and checks the brightness of one pixel
 * in each of three bands. Each case writes its size into the processor's state before the editor
 * is created, because the editor takes its opening size from there. The snapshot is written out as
 * a PNG before the pixels are checked, so the picture is there to look at when a brightness check
 * fails.
 */
#include <gtest/gtest.h>

#include "EditorTestSupport.h"
#include "editor/TemplateProcessorEditor.h"
#include "helpers/TemporaryHome.h"
#include "processor/ParameterIds.h"
#include "processor/TemplateProcessor.h"

namespace
{
    struct SnapshotCase
    {
        const char* name;
        int width, height;
    };

    // Names the row in test output instead of dumping its bytes.
    void PrintTo (const SnapshotCase& row, std::ostream* out) { *out << row.name; }

    const SnapshotCase snapshotCases[] = { { "Default", 283, 173 }, { "Largest", 1260, 770 } };

    // Plain average of the channels in whole numbers, 0 to 255: (30, 40, 51) gives 40.
    int brightness (juce::Colour colour) { return (colour.getRed() + colour.getGreen() + colour.getBlue()) / 3; }

    class EditorSnapshot
        : public TestHelpers::TemporaryHomeTest
        , public ::testing::WithParamInterface<SnapshotCase>
    {};
} // namespace

TEST_P (EditorSnapshot, WindowShowsTheBackgroundsThreeBands)
{
    const auto& row = GetParam();
    TemplateProcessor processor;
    auto lastSize = processor.apvts.state.getOrCreateChildWithName (StateIds::lastSize, nullptr);
    lastSize.setProperty (StateIds::width, row.width, nullptr);
    lastSize.setProperty (StateIds::height, row.height, nullptr);

    const std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    // Stops the test on a wrong size, because the pixel positions below are worked out from the
    // row's size, not from the image.
    ASSERT_EQ (editor->getLocalBounds(), juce::Rectangle<int> (row.width, row.height));

    const auto snapshot = editor->createComponentSnapshot (editor->getLocalBounds());
    ASSERT_EQ (snapshot.getBounds(), editor->getLocalBounds());
    EXPECT_TRUE (EditorTestSupport::writeArtefact (snapshot,
                                                   juce::String ("editor-") + juce::String (row.width) + "x"
                                                       + juce::String (row.height) + ".png"));

    // Positions as fractions of the window, away from the controls drawn over the picture.
    const auto pixelAt = [&] (float x, float y) {
        // At 1260 x 770 the top bar's (0.23, 0.12) becomes pixel (290, 92).
        return snapshot.getPixelAt (juce::roundToInt (x * (float) row.width),
                                    juce::roundToInt (y * (float) row.height));
    };

    const auto topBar = pixelAt (0.23f, 0.12f);
    const auto panel = pixelAt (0.02f, 0.42f);
    const auto footer = pixelAt (0.6f, 0.97f);

    EXPECT_LT (brightness (topBar), 90) << "dark top bar";
    EXPECT_GT (brightness (panel), 150) << "light metal panel";
    EXPECT_LT (brightness (footer), 40) << "near-black footer strip";
    // A transparent pixel has brightness 0 and would pass the two upper limits, so the dark bands
    // must also prove that they were painted.
    EXPECT_EQ (topBar.getAlpha(), 255);
    EXPECT_EQ (footer.getAlpha(), 255);
}

INSTANTIATE_TEST_SUITE_P (EditorWindow, EditorSnapshot, ::testing::ValuesIn (snapshotCases), [] (const auto& info) {
    return std::string (info.param.name);
});
