/*
 * Checks what constructing a SkinAssetTable does to the user's documents folder and which picture
 * path it gives for each key. The tests work in a temporary home: they list its tree, build the
 * table or open the editor, and list it again, so that an unexpected extra folder shows up as a
 * difference. The first listing has to come after the test's own preparations, or these would
 * count as changes.
 */
#include <gtest/gtest.h>

#include "editor/SkinAssetTable.h"
#include "helpers/TemporaryHome.h"
#include "processor/TemplateProcessor.h"

namespace
{
    /** Every file and folder below the folder, as paths relative to it. */
    juce::StringArray listTree (const juce::File& folder)
    {
        // Hidden files are left out, so one that appears in the home does not show up in a
        // comparison.
        juce::StringArray paths;

        for (const auto& entry :
             juce::RangedDirectoryIterator (folder,
                                            true,
                                            "*",
                                            juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles))
            paths.add (entry.getFile().getRelativePathFrom (folder));

        // Directory iteration has no promised order, and the tests compare whole lists, so the
        // order is fixed here. With case-sensitive sorting a folder comes before its own contents.
        paths.sort (false);
        return paths;
    }

    // Gives the paths that are only in the second list, in that list's order. A path that has
    // disappeared is not reported, so a test that must notice removals compares the two trees
    // directly.
    juce::StringArray added (const juce::StringArray& before, const juce::StringArray& after)
    {
        juce::StringArray result;

        for (const auto& path : after)
            if (! before.contains (path))
                result.add (path);

        return result;
    }

    class SkinAssetTableTest : public TestHelpers::TemporaryHomeTest
    {
    protected:
        juce::File productFolder() const { return temporaryHome.documents().getChildFile ("Zorvi/Ombrix/Vantrel"); }
    };
} // namespace

TEST_F (SkinAssetTableTest, CreatesTheProductFolderAndNothingElse)
{
    const auto before = listTree (temporaryHome.home());

    const SkinAssetTable table;

    EXPECT_TRUE (productFolder().isDirectory());
    // The documents folder is absent from the expected list because it is already there before the
    // table is built; the three levels below it are new.
    EXPECT_EQ (
        added (before, listTree (temporaryHome.home())),
        juce::StringArray ("My Documents/Zorvi", "My Documents/Zorvi/Ombrix", "My Documents/Zorvi/Ombrix/Vantrel"));
    EXPECT_FALSE (productFolder().getChildFile ("Skin").exists());
}

TEST_F (SkinAssetTableTest, ExistingProductFolderIsLeftAsItIs)
{
    // Creating this folder also creates the missing product folder above it, which the text file
    // on the next line needs.
    ASSERT_TRUE (productFolder().getChildFile ("own things").createDirectory());
    ASSERT_TRUE (productFolder().getChildFile ("notes.txt").replaceWithText ("kept"));
    const auto before = listTree (temporaryHome.home());

    const SkinAssetTable table;

    EXPECT_EQ (listTree (temporaryHome.home()), before);
    EXPECT_EQ (productFolder().getChildFile ("notes.txt").loadFileAsString(), "kept");
}

TEST_F (SkinAssetTableTest, ProductFolderThatCannotBeCreatedIsIgnored)
{
    // A plain file where the company folder should be: creating the folders below it fails.
    ASSERT_TRUE (temporaryHome.documents().getChildFile ("Zorvi").replaceWithText ("in the way"));

    const SkinAssetTable table;

    EXPECT_TRUE (temporaryHome.documents().getChildFile ("Zorvi").existsAsFile());
    // The paths are there although the folders could not be made: the table does not depend on the
    // folder existing.
    EXPECT_EQ (table.getAssetPaths().size(), 16);
}

TEST_F (SkinAssetTableTest, MapsSixteenKeysToPicturesInTheSkinFolder)
{
    // The order matters, as entry i is compared with key i of the table. Keys have two different
    // prefixes while the file names share one: kUIAsset_Slider gives DrimbaleUI_Slider.png.
    const std::pair<const char*, const char*> expected[] = {
        { "kDrimbaleUIAsset_FilterTitle", "DrimbaleUI_FilterTitle.png" },
        { "kDrimbaleUIAsset_Footer", "DrimbaleUI_Footer.png" },
        { "kDrimbaleUIAsset_MacroContainer", "DrimbaleUI_MacroContainer.png" },
        { "kDrimbaleUIAsset_PhaserTitle", "DrimbaleUI_PhaserTitle.png" },
        { "kDrimbaleUIAsset_PresetMenu", "DrimbaleUI_PresetMenu.png" },
        { "kDrimbaleUIAsset_Title", "DrimbaleUI_Title.png" },
        { "kUIAsset_GraphBody", "DrimbaleUI_GraphBody.png" },
        { "kUIAsset_GraphControls", "DrimbaleUI_GraphControls.png" },
        { "kUIAsset_FilterViewer", "DrimbaleUI_FilterViewer.png" },
        { "kUIAsset_PhaserContainer", "DrimbaleUI_PhaserContainer.png" },
        { "kUIAsset_PhaserViewer", "DrimbaleUI_PhaserViewer.png" },
        { "kUIAsset_FilterContainer", "DrimbaleUI_FilterContainer.png" },
        { "kUIAsset_Slider", "DrimbaleUI_Slider.png" },
        { "kUIAsset_MacroSlider", "DrimbaleUI_MacroSlider.png" },
        { "kUIAsset_InletButtonContainer", "DrimbaleUI_InletButtonContainer.png" },
        { "kUIAsset_InletCombobox", "DrimbaleUI_InletCombobox.png" },
    };

    const SkinAssetTable table;
    const auto paths = table.getAssetPaths();
    const auto images = productFolder().getChildFile ("Skin").getChildFile ("images");

    // Stops the test on a wrong count, so the loop below does not compare keys that are not there.
    ASSERT_EQ (paths.size(), 16);

    for (int i = 0; i < 16; ++i)
    {
        const auto& [key, fileName] = expected[i];
        // Adds the key to any failure message inside the loop, which would otherwise not tell
        // which entry was wrong.
        SCOPED_TRACE (key);
        EXPECT_EQ (paths.getAllKeys()[i], key) << "keys keep their order";
        EXPECT_EQ (paths[key], images.getChildFile (fileName).getFullPathName());
        EXPECT_EQ (paths[juce::String (key).toLowerCase()], paths[key]) << "keys compare without regard to case";
    }
}

TEST_F (SkinAssetTableTest, OpeningTheEditorRecreatesAMissingProductFolderAndAddsNothingElse)
{
    TemplateProcessor processor;
    // Deleted only after the processor is built, so that the folder found at the end comes from
    // opening the editor. The two parent folders stay, which is why one new path is expected and
    // not three.
    ASSERT_TRUE (productFolder().deleteRecursively());
    const auto before = listTree (temporaryHome.home());

    {
        // The inner block destroys the editor before the tree is listed and before its processor
        // goes away.
        const std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        ASSERT_NE (editor, nullptr);
    }

    EXPECT_EQ (added (before, listTree (temporaryHome.home())),
               juce::StringArray ("My Documents/Zorvi/Ombrix/Vantrel"));
}
