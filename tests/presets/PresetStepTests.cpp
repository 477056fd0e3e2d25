/*
 * Steps forwards and backwards through the list of presets and checks three results together: the
 * index returned, the name that becomes current and the VANTREL value that was loaded. A step
 * starts from the name the preset manager remembers, finds its first place in the list, moves on
 * with wrapping at both ends and loads the entry by name. Since loading goes by name, the file
 * loaded need not be the one behind the entry. The table of StepCase rows covers positions and
 * duplicates, while the separate tests cover restored states, ambiguous names and files that do
 * not load.
 */
#include "PresetManagerFixture.h"
#include "processor/ParameterIds.h"

using namespace PresetTesting;

namespace
{
    struct PresetFile
    {
        const char* entry; // "M:" or "D:" and the path below that preset folder
        // Ignored when the entry ends with a slash, because a folder has no value to store.
        const char* vantrel;
    };

    enum class Direction
    {
        next,
        previous
    };

    struct StepCase
    {
        const char* name;
        std::vector<PresetFile> files;
        const char* loadedFirst; // loaded before the step; nullptr for none
        // Saving makes this name current without adding it to the list, which is how a row gets a
        // current preset that is not listed.
        const char* savedOutside; // saved outside the preset folders before the step; nullptr for none
        Direction direction;
        // Counted from 0 over the whole list; -1 when the list is empty.
        int expectedIndex;
        const char* expectedName; // the current preset afterwards
        const char* expectedVantrel;

        friend void PrintTo (const StepCase& row, std::ostream* os) { *os << row.name; }
    };

    class PresetStepping
        : public PresetManagerTest
        , public ::testing::WithParamInterface<StepCase>
    {
    protected:
        // Splits off the two-character prefix: "M:Cat/A.zor" becomes "Cat/A.zor" below the music
        // preset folder. A path ending in a slash, as in "D:Bass/", makes an empty folder.
        void createFiles (const std::vector<PresetFile>& files) const
        {
            for (const auto& file : files)
            {
                const juce::String entry (file.entry);
                const auto folder = entry.startsWith ("M:") ? musicPresets() : documentsPresets();
                const auto path = entry.substring (2);

                if (path.endsWith ("/"))
                    folder.getChildFile (path).createDirectory();
                else
                    writeFile (folder.getChildFile (path), presetWithVantrel (file.vantrel));
            }
        }

        int step (Direction direction)
        {
            return direction == Direction::next ? presets().stepToNextPreset() : presets().stepToPreviousPreset();
        }
    };

    // The files must exist before the optional load, and the save comes last so that its name is
    // the remembered one when the step is made.
    TEST_P (PresetStepping, LoadsTheNeighbourAndReturnsItsIndex)
    {
        const auto& row = GetParam();
        createFiles (row.files);

        if (row.loadedFirst != nullptr)
            presets().loadByName (row.loadedFirst);

        if (row.savedOutside != nullptr)
        {
            // This folder is inside the temporary home but outside both preset folders, so the
            // saved file does not become an entry.
            const auto outside = temporaryHome.home().getChildFile ("Elsewhere");
            outside.createDirectory();
            presets().saveToFile (outside.getChildFile (juce::String (row.savedOutside) + ".zor"));
        }

        // The step is made inside this check; the two checks below look at its effects and have to
        // stay after it.
        EXPECT_EQ (step (row.direction), row.expectedIndex);
        EXPECT_EQ (presets().currentPresetName(), juce::String (row.expectedName));
        EXPECT_FLOAT_EQ (parameterValue (ParameterIds::vantrel), juce::String (row.expectedVantrel).getFloatValue());
    }

    // Gives A, B and C the indices 0, 1 and 2.
    const std::vector<PresetFile> threePresets { { "M:Cat/A.zor", "0.1" },
                                                 { "M:Cat/B.zor", "0.2" },
                                                 { "M:Cat/C.zor", "0.3" } };
    // The category exists in both preset folders, and the rows expect its presets to be listed
    // once for each: A, B, A, B. Next from B therefore counts from index 1 and gives 2, and
    // previous from A wraps from 0 to 3.
    const std::vector<PresetFile> listedTwice { { "M:Bass/A.zor", "0.1" },
                                                { "M:Bass/B.zor", "0.2" },
                                                { "D:Bass/", "" } };
    // The loose "Same" is the third entry, but a load searches the music preset folder before the documents one.
    const std::vector<PresetFile> oneNameInBothFolders { { "D:Keys/Same.zor", "0.4" },
                                                         { "D:Keys/Z.zor", "0.2" },
                                                         { "M:Same.zor", "0.3" } };

    // With an empty list VANTREL stays at 0.25, so nothing was loaded. The row with "b" shows that
    // names are compared exactly: a match with "B" would give index 2 instead of 0. In the last
    // row the step returns 2, the place of the entry reached, although "Same" also stands at index
    // 0.
    INSTANTIATE_TEST_SUITE_P (
        PresetStep,
        PresetStepping,
        ::testing::Values (
            StepCase { "EmptyListNext", {}, nullptr, nullptr, Direction::next, -1, "", "0.25" },
            StepCase { "EmptyListPrevious", {}, nullptr, nullptr, Direction::previous, -1, "", "0.25" },
            StepCase { "NoCurrentNextGoesToTheFirst", threePresets, nullptr, nullptr, Direction::next, 0, "A", "0.1" },
            StepCase { "NoCurrentPreviousGoesToTheLast",
                       threePresets,
                       nullptr,
                       nullptr,
                       Direction::previous,
                       2,
                       "C",
                       "0.3" },
            StepCase { "MiddleNext", threePresets, "B", nullptr, Direction::next, 2, "C", "0.3" },
            StepCase { "MiddlePrevious", threePresets, "B", nullptr, Direction::previous, 0, "A", "0.1" },
            StepCase { "NextFromTheLastWraps", threePresets, "C", nullptr, Direction::next, 0, "A", "0.1" },
            StepCase { "PreviousFromTheFirstWraps", threePresets, "A", nullptr, Direction::previous, 2, "C", "0.3" },
            StepCase { "UnlistedCurrentNext", threePresets, nullptr, "Zed", Direction::next, 0, "A", "0.1" },
            StepCase { "UnlistedCurrentPrevious", threePresets, nullptr, "Zed", Direction::previous, 2, "C", "0.3" },
            StepCase { "CurrentDifferingInCaseIsNotFound", threePresets, nullptr, "b", Direction::next, 0, "A", "0.1" },
            StepCase { "ListedTwiceCountsFromTheFirstOccurrence",
                       listedTwice,
                       "B",
                       nullptr,
                       Direction::next,
                       2,
                       "A",
                       "0.1" },
            StepCase { "ListedTwicePreviousFromTheFirstOccurrence",
                       listedTwice,
                       "A",
                       nullptr,
                       Direction::previous,
                       3,
                       "B",
                       "0.2" },
            StepCase { "EntryLoadsTheMusicFolderFileOfItsName",
                       oneNameInBothFolders,
                       "Z",
                       nullptr,
                       Direction::next,
                       2,
                       "Same",
                       "0.3" }),
        [] (const auto& info) { return std::string (info.param.name); });

    using PresetStep = PresetManagerTest;

    TEST_F (PresetStep, StartsFromTheRememberedNameNotFromARestoredOne)
    {
        // The three presets share one value because only the index and the name matter here.
        for (const auto* name : { "A", "B", "C" })
            writeFile (musicPresets().getChildFile (juce::String ("Cat/") + name + ".zor"), presetWithVantrel ("0.5"));

        // As after a host restore: the state names a preset that this instance never loaded.
        processor->apvts.state.getChildWithName (StateIds::presetState)
            .setProperty (StateIds::currentPreset, "B", nullptr);

        // Starting from the restored "B" would give index 2. The manager remembers no name, so the
        // step goes to the first entry.
        EXPECT_EQ (presets().stepToNextPreset(), 0);
        EXPECT_EQ (presets().currentPresetName(), juce::String ("A"));
    }

    // Which of two files of one name inside one preset folder is found first is the platform's directory order
    // (tmpfs lists a folder in another order than ext4): only that one of them is loaded is fixed.
    TEST_F (PresetStep, AnEntryWhoseNameStandsTwiceInOneFolderLoadsOneOfItsFiles)
    {
        // The three values differ so that the one read at the end tells which file was loaded.
        writeFile (musicPresets().getChildFile ("Cat/Same.zor"), presetWithVantrel ("0.1"));
        writeFile (musicPresets().getChildFile ("Cat/Z.zor"), presetWithVantrel ("0.2"));
        writeFile (musicPresets().getChildFile ("Same.zor"), presetWithVantrel ("0.3"));
        presets().loadByName ("Z");

        EXPECT_EQ (presets().stepToNextPreset(), 2) << "the loose entry after Cat's Same and Z";
        EXPECT_EQ (presets().currentPresetName(), juce::String ("Same"));

        const auto loaded = parameterValue (ParameterIds::vantrel);
        // Either file named "Same" will do; 0.2 would mean that "Z" was still loaded.
        EXPECT_TRUE (juce::approximatelyEqual (loaded, 0.1f) || juce::approximatelyEqual (loaded, 0.3f)) << loaded;
    }

    // A damaged file is stepped past in either direction, and the index returned is that of the preset loaded.
    TEST_F (PresetStep, SkipsEntriesThatDoNotLoad)
    {
        writeFile (musicPresets().getChildFile ("Cat/A.zor"), presetWithVantrel ("0.1"));
        writeFile (musicPresets().getChildFile ("Cat/B.zor"), "not a preset");
        writeFile (musicPresets().getChildFile ("Cat/C.zor"), presetWithVantrel ("0.3"));
        presets().loadByName ("A");

        // From A at index 0 the step tries B at 1, which fails, and goes on to C at 2.
        EXPECT_EQ (presets().stepToNextPreset(), 2);
        EXPECT_EQ (presets().currentPresetName(), juce::String ("C"));
        EXPECT_FLOAT_EQ (parameterValue (ParameterIds::vantrel), 0.3f);

        // The way back passes over index 1 again and ends at 0.
        EXPECT_EQ (presets().stepToPreviousPreset(), 0);
        EXPECT_EQ (presets().currentPresetName(), juce::String ("A"));
        EXPECT_FLOAT_EQ (parameterValue (ParameterIds::vantrel), 0.1f);
    }

    // The step has to give up once the entries have been tried instead of circling the list for
    // ever, and the failed attempts must leave no trace.
    TEST_F (PresetStep, WhenNoEntryLoadsNothingChanges)
    {
        writeFile (musicPresets().getChildFile ("Good.zor"), presetWithVantrel ("0.5"));
        presets().loadByName ("Good");
        changeParameterWithUndo (ParameterIds::mix, 0.42f);
        // The loaded file is gone since: no entry loads any more, the current one included.
        ASSERT_TRUE (musicPresets().getChildFile ("Good.zor").deleteFile());
        // The root element has the right name, but the document type declares an entity, and such
        // a file is expected not to load.
        writeFile (musicPresets().getChildFile ("Cat/Entity.zor"),
                   "<!DOCTYPE valuetree [<!ENTITY e \"x\">]><valuetree/>");
        writeFile (musicPresets().getChildFile ("Cat/Empty.zor"), "");
        const auto before = snapshot();

        EXPECT_EQ (presets().stepToNextPreset(), Halvoran::Service::PresetManager::noPresetLoaded);
        // The snapshot includes the name, so "Good" stays current although its file is gone.
        EXPECT_TRUE (snapshot() == before);
        // Repeats the check in the other direction, from the same unchanged state.
        EXPECT_EQ (presets().stepToPreviousPreset(), Halvoran::Service::PresetManager::noPresetLoaded);
        EXPECT_TRUE (snapshot() == before);
    }
} // namespace
