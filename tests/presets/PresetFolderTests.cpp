/*
 * Checks which preset folders are created, what the listings return and in what order, and which
 * name counts as the current preset. The tests work with real files under a temporary home, where
 * an entry starting with "M:" goes into the music preset folder and one starting with "D:" into
 * the documents one. The listing rules and the current-name rules are tables, with one test body
 * for each table. Situations that need steps of their own, such as deleted folders or a file
 * blocking the path, have separate tests.
 */
#include "PresetManagerFixture.h"
#include "presets/UserFolders.h"
#include "processor/ParameterIds.h"

#include <filesystem>

using namespace PresetTesting;

namespace
{
    using UserFoldersTest = TestHelpers::TemporaryHomeTest;

    // Compares the looked-up folders with the temporary ones, so it fails if either lookup still
    // leads to the real home.
    TEST_F (UserFoldersTest, FollowTheUsersDocumentsAndMusicFolders)
    {
        EXPECT_EQ (UserFolders::documents(), temporaryHome.documents());
        EXPECT_EQ (UserFolders::music(), temporaryHome.music());
    }

    using PresetFolders = PresetManagerTest;

    TEST_F (PresetFolders, ConstructionCreatesBothFoldersAndThePresetStateChild)
    {
        EXPECT_TRUE (temporaryHome.documents().getChildFile ("Zorvi/Ombrix/Vantrel/PluginPresets").isDirectory());
        EXPECT_TRUE (temporaryHome.music().getChildFile ("Zorvi/Ombrix/Vantrel/PluginPresets").isDirectory());

        const auto presetState = processor->apvts.state.getChildWithName (StateIds::presetState);
        // Validity comes first because an invalid tree also reports no properties and no children,
        // so the two checks below would pass with the child absent.
        ASSERT_TRUE (presetState.isValid());
        EXPECT_EQ (presetState.getNumProperties(), 0);
        EXPECT_EQ (presetState.getNumChildren(), 0);
        // Adding the child during construction must not leave a step that the user could undo.
        EXPECT_FALSE (processor->undoManager.canUndo());
    }

    // The fixture has already built one processor on empty folders. Building a second one after
    // the files are written shows that construction leaves existing folders and their contents
    // alone.
    TEST_F (PresetFolders, ConstructionKeepsWhatTheFoldersHold)
    {
        createEntries ({ "M:Bass/Sub.zor", "D:Keys/Rhodes.zor" });
        // The old processor is destroyed before its successor exists, so the two never share the
        // folders.
        processor.reset();
        processor = std::make_unique<TemplateProcessor>();

        EXPECT_EQ (toVector (presets().listAllPresetNames()), (std::vector<std::string> { "Sub", "Rhodes" }));
    }

    TEST_F (PresetFolders, ABaseFolderThatCannotHoldFoldersIsIgnored)
    {
        // The processor goes first, so nothing is using the folders while they are replaced.
        processor.reset();
        ASSERT_TRUE (temporaryHome.music().getChildFile ("Zorvi").deleteRecursively());
        // A plain file now has the name of the topmost folder, so no folder can be created beneath
        // it on the music side. The documents side is left as it was.
        ASSERT_TRUE (temporaryHome.music().getChildFile ("Zorvi").replaceWithText ("a file where a folder belongs"));

        processor = std::make_unique<TemplateProcessor>();

        EXPECT_FALSE (musicPresets().exists());
        // The failure has to stay on one side: the other folder, the listings and the state child
        // must work as usual.
        EXPECT_TRUE (documentsPresets().isDirectory());
        EXPECT_TRUE (presets().listAllPresetNames().isEmpty());
        EXPECT_TRUE (processor->apvts.state.getChildWithName (StateIds::presetState).isValid());
    }

    TEST_F (PresetFolders, MissingFoldersListAndLoadNothing)
    {
        // The files exist before the folders are deleted, so "Sub" is a name that could have been
        // loaded a moment earlier.
        createEntries ({ "M:Bass/Sub.zor", "M:Loose.zor", "D:Keys/Rhodes.zor" });
        ASSERT_TRUE (musicPresets().deleteRecursively());
        ASSERT_TRUE (documentsPresets().deleteRecursively());
        // Taken after the deletions and before the calls, so the comparison at the end covers only
        // what the preset manager itself changes.
        const auto before = snapshot();

        EXPECT_TRUE (presets().listCategories().isEmpty());
        EXPECT_TRUE (presets().listCategoryPresets ("Bass").isEmpty());
        EXPECT_TRUE (presets().listLoosePresets().isEmpty());
        EXPECT_TRUE (presets().listAllPresetNames().isEmpty());

        presets().loadByName ("Sub");
        // With no preset to step to, the result is -1.
        EXPECT_EQ (presets().stepToNextPreset(), -1);
        EXPECT_TRUE (snapshot() == before);
    }

    //==============================================================================
    enum class Listing
    {
        categories,
        documentCategories,
        categoryPresets,
        loosePresets,
        documentCategoryPresets,
        allPresetNames
    };

    // One row of the listing table: the files to create, the listing to ask for and the names
    // expected, in order.
    struct ListingCase
    {
        // Also used as the last part of the test's name, so it must be unique in the table and
        // hold only letters, digits and underscores.
        const char* name;
        std::vector<std::string> entries;
        Listing listing;
        const char* category; // for Listing::categoryPresets
        std::vector<std::string> expected;

        // GoogleTest finds this through the argument's type and prints the row's name in messages
        // instead of the raw bytes of the struct.
        friend void PrintTo (const ListingCase& row, std::ostream* os) { *os << row.name; }
    };

    class PresetListing
        : public PresetManagerTest
        , public ::testing::WithParamInterface<ListingCase>
    {
    protected:
        // Turns a row's Listing into the matching call, so that one test body can serve all the
        // listings. The category matters only to listCategoryPresets; the other cases ignore it.
        juce::StringArray list (Listing listing, const char* category)
        {
            switch (listing)
            {
                case Listing::categories:
                    return presets().listCategories();
                case Listing::documentCategories:
                    return presets().listDocumentCategories();
                case Listing::categoryPresets:
                    return presets().listCategoryPresets (category);
                case Listing::loosePresets:
                    return presets().listLoosePresets();
                case Listing::documentCategoryPresets:
                    return presets().listDocumentCategoryPresets();
                case Listing::allPresetNames:
                    return presets().listAllPresetNames();
            }

            // Each enumerator returns from the switch, so this line is there for a value outside
            // the enum. With no default label, compilers can warn when a new enumerator has no
            // case.
            return {};
        }
    };

    TEST_P (PresetListing, ListsWhatTheFoldersHold)
    {
        const auto& row = GetParam();
        // The processor already exists when the files appear, so the listing has to read the disk
        // when it is called.
        createEntries (row.entries);

        EXPECT_EQ (toVector (list (row.listing, row.category)), row.expected);
    }

    // The category Bass exists on both sides, with Sub and Growl in music and Warm in documents.
    // The categories listing names it once per folder, but its presets are looked up by name, and
    // music wins. Listing all presets therefore visits the music folder twice and gives Growl,
    // Sub, Growl, Sub, while Warm does not appear in any of these listings.
    const std::vector<std::string> bassInBothFolders { "M:Bass/Sub.zor", "M:Bass/Growl.zor", "D:Bass/Warm.zor" };
    // Names are cut at the last dot unless that dot comes first. The folder "Pads.Old" is listed
    // as "Pads", and asking for "Pads" then finds no such folder, so Choir is not listed.
    // "Lead.Bright.zor" becomes "Lead.Bright", while ".cache" and ".zor" stay whole.
    const std::vector<std::string> dottedNames { "M:Pads.Old/Choir.zor",
                                                 "D:.cache/Hidden.zor",
                                                 "M:Lead/Lead.Bright.zor",
                                                 "M:Lead/.zor" };
    // Only Sub is listed from these six. Top lies loose in the documents folder, both Buried files
    // are one level too deep, and Notes.txt and Sub.zorx have other extensions.
    const std::vector<std::string> outOfReach { "D:Top.zor",        "M:Bass/Deep/Buried.zor", "D:Keys/Deep/Buried.zor",
                                                "M:Bass/Notes.txt", "M:Bass/Sub.zorx",        "M:Bass/Sub.zor" };

    // The order of the expected names is part of each case. Natural order ignores case and
    // compares numbers by value, giving "Pad 2", "pad 9", "Pad 10", where a plain text sort would
    // put "Pad 10" first. Categories from both folders are sorted as one list, so "set 9" from
    // documents falls between "Set 2" and "Set 10" from music. Loose presets follow after all the
    // categories.
    INSTANTIATE_TEST_SUITE_P (
        PresetFolders,
        PresetListing,
        ::testing::Values (
            ListingCase { "EmptyFoldersNoCategories", {}, Listing::categories, "", {} },
            ListingCase { "EmptyFoldersNoDocumentCategories", {}, Listing::documentCategories, "", {} },
            ListingCase { "EmptyFoldersNoLoosePresets", {}, Listing::loosePresets, "", {} },
            ListingCase { "EmptyFoldersNoLoosePresetsByEmptyCategory", {}, Listing::categoryPresets, "", {} },
            ListingCase { "EmptyFoldersNoDocumentCategoryPresets", {}, Listing::documentCategoryPresets, "", {} },
            ListingCase { "EmptyFoldersNoPresets", {}, Listing::allPresetNames, "", {} },
            ListingCase { "EmptyCategoryFolder", { "M:Bass/" }, Listing::allPresetNames, "", {} },

            ListingCase { "CategoryInBothFoldersListedTwice",
                          bassInBothFolders,
                          Listing::categories,
                          "",
                          { "Bass", "Bass" } },
            ListingCase { "CategoryInBothFoldersReadFromMusic",
                          bassInBothFolders,
                          Listing::categoryPresets,
                          "Bass",
                          { "Growl", "Sub" } },
            ListingCase { "CategoryInBothFoldersMusicPresetsTwice",
                          bassInBothFolders,
                          Listing::allPresetNames,
                          "",
                          { "Growl", "Sub", "Growl", "Sub" } },
            ListingCase { "CategoryInBothFoldersDocumentListReadsMusic",
                          bassInBothFolders,
                          Listing::documentCategoryPresets,
                          "",
                          { "Growl", "Sub" } },
            ListingCase { "DocumentCategoriesOnlyFromDocuments",
                          { "M:Bass/", "D:Keys/", "D:Pads/" },
                          Listing::documentCategories,
                          "",
                          { "Keys", "Pads" } },
            ListingCase { "DocumentsOnlyCategoryReadFromDocuments",
                          { "D:Keys/Rhodes.zor", "D:Keys/Wurli.zor" },
                          Listing::categoryPresets,
                          "Keys",
                          { "Rhodes", "Wurli" } },
            ListingCase { "DocumentsOnlyCategoryInAllNames",
                          { "D:Keys/Rhodes.zor", "M:Bass/Sub.zor" },
                          Listing::allPresetNames,
                          "",
                          { "Sub", "Rhodes" } },
            ListingCase { "UnknownCategoryHasNoPresets", { "M:Bass/Sub.zor" }, Listing::categoryPresets, "Keys", {} },

            ListingCase { "FolderNameLosesItsExtension",
                          dottedNames,
                          Listing::categories,
                          "",
                          { ".cache", "Lead", "Pads" } },
            ListingCase { "CategoryOfAnExtendedFolderNameIsEmpty", dottedNames, Listing::categoryPresets, "Pads", {} },
            ListingCase { "HiddenFolderIsACategory", dottedNames, Listing::categoryPresets, ".cache", { "Hidden" } },
            ListingCase { "PresetNameIsUpToTheLastDot",
                          dottedNames,
                          Listing::categoryPresets,
                          "Lead",
                          { ".zor", "Lead.Bright" } },

            ListingCase { "PresetsInNaturalOrder",
                          { "M:Pads/Pad 10.zor", "M:Pads/pad 9.zor", "M:Pads/Pad 2.zor" },
                          Listing::categoryPresets,
                          "Pads",
                          { "Pad 2", "pad 9", "Pad 10" } },
            ListingCase { "CategoriesInNaturalOrder",
                          { "M:Set 10/", "D:set 9/", "M:Set 2/" },
                          Listing::categories,
                          "",
                          { "Set 2", "set 9", "Set 10" } },

            ListingCase { "OnlyCategoryPresetsOfTheRightExtension",
                          outOfReach,
                          Listing::allPresetNames,
                          "",
                          { "Sub" } },
            ListingCase { "LoosePresetsOnlyFromMusic",
                          { "M:Loose.zor", "D:Top.zor", "M:Bass/Sub.zor" },
                          Listing::loosePresets,
                          "",
                          { "Loose" } },
            ListingCase { "LoosePresetsAfterTheCategories",
                          { "M:Loose.zor", "M:Bass/Sub.zor", "D:Keys/Rhodes.zor" },
                          Listing::allPresetNames,
                          "",
                          { "Sub", "Rhodes", "Loose" } }),
        [] (const auto& info) { return std::string (info.param.name); });

    //==============================================================================
    TEST_F (PresetFolders, LoosePresetsComeInDirectoryOrderWhileACategoryIsSorted)
    {
        // The mixed case and the numbers keep the two orders apart. Even a file system that
        // returns names alphabetically puts "Omega 10" before "omega 9", while natural sorting
        // does the reverse.
        const juce::StringArray names { "Kappa", "alpha", "Omega 10", "omega 9", "Beta",  "Zeta",
                                        "delta", "Gamma", "Eta",      "iota",    "Theta", "Lambda" };

        // Each name is written twice, once loose and once in the category Set, so the two listings
        // differ in order alone.
        for (const auto& name : names)
            createEntries ({ ("M:" + name + ".zor").toStdString(), ("M:Set/" + name + ".zor").toStdString() });

        std::vector<std::string> directoryOrder;

        // The order depends on the file system, so the expected list is read from the disk and not
        // written down. Checking for regular files leaves out the Set folder, and stem drops the
        // extension.
        for (const auto& entry : std::filesystem::directory_iterator (musicPresets().getFullPathName().toStdString()))
            if (entry.is_regular_file())
                directoryOrder.push_back (entry.path().stem().string());

        auto sorted = names;
        sorted.sortNatural();

        EXPECT_EQ (toVector (presets().listLoosePresets()), directoryOrder);
        EXPECT_EQ (toVector (presets().listCategoryPresets ("Set")), toVector (sorted));
    }

    TEST_F (PresetFolders, ListingsFollowChangesOnDisk)
    {
        createEntries ({ "M:Bass/Sub.zor" });
        EXPECT_EQ (toVector (presets().listAllPresetNames()), (std::vector<std::string> { "Sub" }));

        // One file is added and one removed while the same processor lives on. The number of
        // presets stays at one, so a remembered list would be caught even if it were refreshed
        // only when the count changed.
        createEntries ({ "M:Bass/Growl.zor" });
        ASSERT_TRUE (musicPresets().getChildFile ("Bass/Sub.zor").deleteFile());
        EXPECT_EQ (toVector (presets().listAllPresetNames()), (std::vector<std::string> { "Growl" }));
    }

    //==============================================================================
    struct CurrentNameCase
    {
        const char* name;
        const char* savedName; // saved before, so that the in-memory name holds it; nullptr for none
        const char* currentPreset; // "CurrentPreset" afterwards; nullptr removes it
        const char* expected;

        friend void PrintTo (const CurrentNameCase& row, std::ostream* os) { *os << row.name; }
    };

    class CurrentPresetName
        : public PresetManagerTest
        , public ::testing::WithParamInterface<CurrentNameCase>
    {};

    // Sets up both sources of the name, the one remembered from a save and the property in the
    // state, and checks which of them is reported.
    TEST_P (CurrentPresetName, PrefersTheStatesPropertyEvenWhenEmpty)
    {
        const auto& row = GetParam();

        // Saving comes before the property is edited, so the row's own value is the last one
        // written, whatever the save puts into the state.
        if (row.savedName != nullptr)
            presets().saveToFile (musicPresets().getChildFile (juce::String (row.savedName) + ".zor"));

        // A ValueTree is a handle to shared data, so the edits below reach the processor's state
        // without being written back.
        auto presetState = processor->apvts.state.getChildWithName (StateIds::presetState);

        // Removing the property differs from giving it an empty value: the remembered name may be
        // used only when the property is absent. The null undo manager keeps these edits out of
        // the history.
        if (row.currentPreset == nullptr)
            presetState.removeProperty (StateIds::currentPreset, nullptr);
        else
            presetState.setProperty (StateIds::currentPreset, row.currentPreset, nullptr);

        EXPECT_EQ (presets().currentPresetName(), juce::String (row.expected));
    }

    // With "Saved" in memory, the answer is "Saved" while the property is absent and "Restored"
    // once the property says so. The remembered name is thus a fallback and never overrides the
    // state.
    INSTANTIATE_TEST_SUITE_P (
        PresetFolders,
        CurrentPresetName,
        ::testing::Values (CurrentNameCase { "NothingYet", nullptr, nullptr, "" },
                           CurrentNameCase { "AbsentPropertyGivesTheSavedName", "Saved", nullptr, "Saved" },
                           CurrentNameCase { "EmptyPropertyWinsOverTheSavedName", "Saved", "", "" },
                           CurrentNameCase { "PropertyWinsOverTheSavedName", "Saved", "Restored", "Restored" },
                           CurrentNameCase { "PropertyWithoutASave", nullptr, "Restored", "Restored" }),
        [] (const auto& info) { return std::string (info.param.name); });

    TEST_F (PresetFolders, CurrentPresetNameRecreatesAMissingChildOutsideTheUndoHistory)
    {
        auto& state = processor->apvts.state;
        // Removed without an undo manager, so that an undo step found at the end could only come
        // from the call under test.
        state.removeChild (state.getChildWithName (StateIds::presetState), nullptr);
        ASSERT_FALSE (state.getChildWithName (StateIds::presetState).isValid());

        // Asking for the name is not a pure read: when the child is missing, the call puts it
        // back.
        EXPECT_EQ (presets().currentPresetName(), juce::String());

        EXPECT_TRUE (state.getChildWithName (StateIds::presetState).isValid());
        // The new child is appended, so it is expected as the last one.
        EXPECT_EQ (state.getChild (state.getNumChildren() - 1).getType().toString(),
                   juce::String (StateIds::presetState));
        EXPECT_FALSE (processor->undoManager.canUndo());
    }
} // namespace
