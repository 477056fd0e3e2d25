/*
 * Checks what saveToFile leaves on disk and records as the current preset, using real files below
 * a temporary home. One table drives the names that clash with listed presets, another the targets
 * that cannot be written, and single tests cover overwriting, unusual paths, undo and the exact
 * text format. The usual path is to create entries, take a snapshot, save, and then compare the
 * disk, the current name and a second snapshot. The snapshot has to follow the setup, because a
 * successful save changes the current name it holds.
 */
#include "PresetManagerFixture.h"
#include "processor/ParameterIds.h"

using namespace PresetTesting;

namespace
{
    // Reads the name stored in a written file, not the one held in memory. The two bracketed
    // results keep a missing attribute apart from a missing preset_state child or a file that does
    // not parse, so a failed comparison shows which one it was.
    juce::String currentPresetInFile (const juce::File& file)
    {
        const auto xml = juce::XmlDocument::parse (file);
        const auto* presetState = xml != nullptr ? xml->getChildByName (StateIds::presetState) : nullptr;
        return presetState != nullptr ? presetState->getStringAttribute (StateIds::currentPreset, "<absent>")
                                      : "<no preset_state>";
    }

    using PresetSave = PresetManagerTest;

    //==============================================================================
    struct DuplicateCase
    {
        // Becomes the last part of the generated test name, so it must be unique within the table
        // and hold only letters, digits and underscores.
        const char* name;
        std::vector<std::string> entries;
        const char* chosenName; // saved as a loose preset in the music preset folder
        // True if the save must go through, false if the name must be refused as a duplicate.
        bool written;

        // GoogleTest finds this through argument-dependent lookup. Without it a failing row would
        // be printed as raw bytes.
        friend void PrintTo (const DuplicateCase& row, std::ostream* os) { *os << row.name; }
    };

    class PresetSaveDuplicates
        : public PresetManagerTest
        , public ::testing::WithParamInterface<DuplicateCase>
    {};

    // Saves a loose preset next to the row's entries. The file on disk and the current name must
    // agree: both change on success, and neither does on a refusal.
    TEST_P (PresetSaveDuplicates, RefusesOnlyNamesOfDocumentsFolderCategories)
    {
        const auto& row = GetParam();
        createEntries (row.entries);
        const auto chosen = musicPresets().getChildFile (juce::String (row.chosenName) + ".zor");
        // Taken after the entries exist and before the save, so a difference can only come from
        // the save.
        const auto before = snapshot();

        presets().saveToFile (chosen);

        EXPECT_EQ (chosen.existsAsFile(), row.written);
        // The fixture is fresh and has loaded nothing, so a refused save leaves the name empty.
        EXPECT_EQ (presets().currentPresetName(), juce::String (row.written ? row.chosenName : ""));

        if (! row.written)
        {
            // The current name alone would not show a changed parameter, state tree or undo
            // history, so the whole snapshot is compared.
            EXPECT_TRUE (snapshot() == before);
        }
    }

    // The documents folder decides which categories count, and names are compared without regard
    // to case: "WARM" clashes with D:Bass/Warm.zor. If the music folder has the same category, its
    // presets are the ones checked. With D:Bass/Warm.zor and M:Bass/Other.zor, "other" is
    // therefore refused while "Warm" is written. Files directly in the documents folder, or two
    // levels down, do not count, nor does a name that merely begins alike.
    INSTANTIATE_TEST_SUITE_P (
        PresetSave,
        PresetSaveDuplicates,
        ::testing::Values (
            DuplicateCase { "DocumentsCategoryPresetInAnotherCase", { "D:Bass/Warm.zor" }, "WARM", false },
            DuplicateCase { "DocumentsCategoryPresetExactly", { "D:Keys/Rhodes.zor" }, "Rhodes", false },
            DuplicateCase { "MusicOnlyCategoryPresetIsNoDuplicate", { "M:Leads/Warm.zor" }, "warm", true },
            DuplicateCase { "FileDirectlyInDocumentsIsNoDuplicate", { "D:Warm.zor" }, "Warm", true },
            DuplicateCase { "DeeperDocumentsPresetIsNoDuplicate", { "D:Bass/Old/Warm.zor" }, "Warm", true },
            DuplicateCase { "SharedCategoryChecksTheMusicPresets",
                            { "D:Bass/Warm.zor", "M:Bass/Other.zor" },
                            "other",
                            false },
            DuplicateCase { "SharedCategoryIgnoresTheDocumentsPresets",
                            { "D:Bass/Warm.zor", "M:Bass/Other.zor" },
                            "Warm",
                            true },
            DuplicateCase { "PrefixIsNoDuplicate", { "D:Bass/Warm Pad.zor" }, "Warm", true }),
        [] (const auto& info) { return std::string (info.param.name); });

    // The duplicate check goes by the name and not by the destination: "warm" clashes with
    // D:Bass/Warm.zor even when the target lies outside both preset folders.
    TEST_F (PresetSave, RefusedNameWritesNothingAnywhere)
    {
        createEntries ({ "D:Bass/Warm.zor" });
        const auto outside = temporaryHome.home().getChildFile ("Elsewhere/warm.zor");
        // A save into a missing folder fails anyway, so without this the test would pass for the
        // wrong reason.
        outside.getParentDirectory().createDirectory();

        presets().saveToFile (outside);

        EXPECT_FALSE (outside.exists());
        EXPECT_EQ (presets().currentPresetName(), juce::String());
    }

    //==============================================================================
    TEST_F (PresetSave, OverwritesAnExistingPreset)
    {
        // One loose preset and one in a category. Neither is a duplicate of itself, since the
        // documents folder has no categories here.
        createEntries ({ "M:Loose.zor", "M:Leads/Lead.zor" });
        // Normalised 0.75 must reach the file as the plain value 0.5, which is what a linear range
        // from -1 to 1 gives: -1 + 0.75 * 2. The changed value also proves that the old content
        // was replaced.
        processor->apvts.getParameter (ParameterIds::volume)->setValueNotifyingHost (0.75f);

        for (const auto* path : { "Loose.zor", "Leads/Lead.zor" })
        {
            const auto target = musicPresets().getChildFile (path);
            presets().saveToFile (target);

            const auto xml = juce::XmlDocument::parse (target);
            // Stops here on a file that does not parse, because the next step dereferences the
            // pointer.
            ASSERT_NE (xml, nullptr) << path;
            const auto saved = juce::ValueTree::fromXml (*xml);
            EXPECT_FLOAT_EQ ((float) saved.getChildWithProperty ("id", ParameterIds::volume)["value"], 0.5f) << path;
            EXPECT_EQ (presets().currentPresetName(), target.getFileNameWithoutExtension());
        }
    }

    TEST_F (PresetSave, FileOutsideThePresetFoldersIsWrittenButNotListed)
    {
        const auto outside = temporaryHome.home().getChildFile ("Elsewhere/Outside.zor");
        outside.getParentDirectory().createDirectory();

        presets().saveToFile (outside);

        EXPECT_TRUE (outside.existsAsFile());
        EXPECT_EQ (presets().currentPresetName(), juce::String ("Outside"));
        // The current name can thus be one that the preset list does not hold. The stepping tests
        // rely on this to get an unlisted current preset.
        EXPECT_TRUE (presets().listAllPresetNames().isEmpty());
    }

    // The chosen extension is kept on disk, and only the part after the last dot is dropped for
    // the name: "Lead.Bright.txt" gives "Lead.Bright". Not being a .zor file, it stays out of the
    // loose presets.
    TEST_F (PresetSave, FileOfAnotherExtensionIsNamedUpToItsLastDot)
    {
        const auto chosen = musicPresets().getChildFile ("Lead.Bright.txt");

        presets().saveToFile (chosen);

        EXPECT_TRUE (chosen.existsAsFile());
        EXPECT_EQ (presets().currentPresetName(), juce::String ("Lead.Bright"));
        EXPECT_TRUE (presets().listLoosePresets().isEmpty());
    }

    TEST_F (PresetSave, EmptyPathDoesNothing)
    {
        const auto before = snapshot();

        presets().saveToFile (juce::File());

        EXPECT_TRUE (snapshot() == before);
        // The search is recursive and includes folders, so a stray directory would be noticed too.
        EXPECT_TRUE (musicPresets().findChildFiles (juce::File::findFilesAndDirectories, true).isEmpty());
    }

    // The state is written before the new name is recorded in it, so a file holds the preset that
    // was current until then. The first file has no such name, and the second one holds "First".
    TEST_F (PresetSave, FileCarriesThePreviousCurrentPreset)
    {
        const auto first = musicPresets().getChildFile ("First.zor");
        const auto second = musicPresets().getChildFile ("Second.zor");

        presets().saveToFile (first);
        presets().saveToFile (second);

        EXPECT_EQ (currentPresetInFile (first), juce::String ("<absent>"));
        EXPECT_EQ (currentPresetInFile (second), juce::String ("First"));
        EXPECT_EQ (presets().currentPresetName(), juce::String ("Second"));

        // Loading must put the loaded file's own name into the state. If the file's content were
        // taken over as it is, the tree would say "First" here.
        presets().loadByName ("Second");
        EXPECT_EQ (presets().currentPresetName(), juce::String ("Second"));
        EXPECT_EQ (processor->apvts.state.getChildWithName (StateIds::presetState)[StateIds::currentPreset].toString(),
                   juce::String ("Second"));
    }

    TEST_F (PresetSave, SavingKeepsTheUndoHistory)
    {
        // Puts one step into the history, so that a save which cleared it would show up below.
        changeParameterWithUndo (ParameterIds::mix, 0.25f);

        presets().saveToFile (musicPresets().getChildFile ("Kept.zor"));

        EXPECT_TRUE (processor->undoManager.canUndo());
    }

    //==============================================================================
    struct FailedWriteCase
    {
        const char* name;
        // Sets up the obstacle inside the music preset folder and returns the path to save to.
        std::function<juce::File (const juce::File& musicPresetFolder)> prepareTarget;

        friend void PrintTo (const FailedWriteCase& row, std::ostream* os) { *os << row.name; }
    };

    class PresetSaveFailures
        : public PresetManagerTest
        , public ::testing::WithParamInterface<FailedWriteCase>
    {};

    // Permissions do not stop root, so every target here fails for a reason that holds for any user.
    TEST_P (PresetSaveFailures, RecordNothingWhenTheFileIsNotWritten)
    {
        // The obstacle is built first, then a good save makes "Before" current. A failed save that
        // cleared the name or recorded "Target" would then differ from the snapshot.
        const auto target = GetParam().prepareTarget (musicPresets());
        presets().saveToFile (musicPresets().getChildFile ("Before.zor"));
        const auto before = snapshot();

        presets().saveToFile (target);

        // Also holds for the row whose target is a folder, since existsAsFile is false for
        // directories.
        EXPECT_FALSE (target.existsAsFile());
        EXPECT_TRUE (snapshot() == before);
        EXPECT_EQ (presets().currentPresetName(), juce::String ("Before"));
    }

    INSTANTIATE_TEST_SUITE_P (PresetSave,
                              PresetSaveFailures,
                              ::testing::Values (FailedWriteCase { "ParentIsARegularFile",
                                                                   [] (const juce::File& folder) {
                                                                       // A path below a regular file cannot be created,
                                                                       // whoever runs the test.
                                                                       const auto blocker =
                                                                           folder.getChildFile ("Blocker");
                                                                       blocker.replaceWithText ("not a folder");
                                                                       return blocker.getChildFile ("Target.zor");
                                                                   } },
                                                 FailedWriteCase { "ParentFolderIsMissing",
                                                                   [] (const juce::File& folder) {
                                                                       // Saving does not create missing parent folders, so
                                                                       // this target stays unwritten.
                                                                       return folder.getChildFile ("Gone/Target.zor");
                                                                   } },
                                                 FailedWriteCase { "TargetIsAFolderWithContent",
                                                                   [] (const juce::File& folder) {
                                                                       const auto target =
                                                                           folder.getChildFile ("Target.zor");
                                                                       // Creating the inner file also creates its parents,
                                                                       // which turns Target.zor into a folder that is not
                                                                       // empty.
                                                                       target.getChildFile ("inside.txt").create();
                                                                       return target;
                                                                   } }),
                              [] (const auto& info) { return std::string (info.param.name); });

    // Complements the failure table, which does not look inside the folder: a save that cleared
    // the target before writing would lose inside.txt.
    TEST_F (PresetSave, FailedOverwriteKeepsTheFolderAndItsContent)
    {
        const auto folder = musicPresets().getChildFile ("Target.zor");
        ASSERT_TRUE (folder.getChildFile ("inside.txt").create());

        presets().saveToFile (folder);

        EXPECT_TRUE (folder.getChildFile ("inside.txt").existsAsFile());
    }

    //==============================================================================
    // The exact bytes a host's user gets: declaration, blank line, two-space indentation, attributes wrapped
    // once a line passes 60 characters, CR LF after every line. The state comes from a preset whose root
    // carries properties of its own, so that the wrapping shows.
    TEST_F (PresetSave, WritesTheFrameworksDefaultXmlTextFormat)
    {
        // The path comes from a macro that the build has to define.
        const juce::File fixtures (VANTREL_PRESET_FIXTURES_DIR);
        ASSERT_TRUE (
            fixtures.getChildFile ("FormatSource.zor").copyFileTo (musicPresets().getChildFile ("FormatSource.zor")));
        presets().loadByName ("FormatSource");
        // The editor size is part of the state, so it is fixed here for the output to be
        // repeatable.
        processor->setSavedSize (630, 385);

        const auto saved = musicPresets().getChildFile ("Saved.zor");
        presets().saveToFile (saved);

        juce::MemoryBlock expected, actual;
        ASSERT_TRUE (fixtures.getChildFile ("FormatExpected.zor").loadFileAsData (expected));
        ASSERT_TRUE (saved.loadFileAsData (actual));
        // The text comparison comes first because its failure message is readable. The byte
        // comparison after it is the strict one and also covers the length.
        EXPECT_EQ (actual.toString().toStdString(), expected.toString().toStdString());
        EXPECT_TRUE (actual == expected);
    }
} // namespace
