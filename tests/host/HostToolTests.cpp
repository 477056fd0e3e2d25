// The command-line host as a user runs it: the built vantrel-host with the built bundle, in a process of its own.

#include <gtest/gtest.h>

#include "HostedPlugin.h"
#include "OfflineRenderer.h"
#include "helpers/TemporaryHome.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
    // The outcome of one run of the tool. As the tool runs in its own process, the tests can judge
    // it only by these two values and by the files it leaves in the test's folder.
    struct ToolRun
    {
        // Stays -1 when the tool cannot be started, so a check for exit code 0 or 1 fails as well.
        int exitCode = -1;
        juce::String output; // standard output and standard error together
    };

    /** Runs the tool on the built bundle with the given arguments after its --plugin. */
    ToolRun runTool (const juce::StringArray& arguments)
    {
        // The arguments stay a list and are not joined into one command line, so a path with a
        // blank in it reaches the tool as one argument.
        juce::StringArray command { VANTREL_HOST_TOOL, "--plugin", builtBundle().getFullPathName() };
        command.addArray (arguments);

        juce::ChildProcess tool;
        ToolRun run;

        if (! tool.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        {
            ADD_FAILURE() << "cannot start " << VANTREL_HOST_TOOL;
            return run;
        }

        // Drains the output until the tool closes it, and only then waits for the end. The other
        // way round, a tool that prints more than the pipe holds would block on its write and
        // never finish within the wait.
        run.output = tool.readAllProcessOutput();
        EXPECT_TRUE (tool.waitForProcessToFinish (60000)) << "the tool did not finish";
        run.exitCode = (int) tool.getExitCode();
        return run;
    }

    /** Whether the tool's description of the parameters shows the parameter with that value text. */
    bool showsValue (const juce::String& output, const juce::String& parameter, const juce::String& valueText)
    {
        juce::StringArray lines;
        lines.addLines (output);

        // The text around the two values anchors them. ". Swirl: " does not match a line about
        // Vantrel-Swirl, and the ending "value 1" matches neither "value -1" nor "value 1.00".
        // Name and value must be on the same line.
        return std::any_of (lines.begin(), lines.end(), [&] (const juce::String& line) {
            return line.contains (". " + parameter + ": ") && line.endsWith ("value " + valueText);
        });
    }

    /** A tenth of a second of a different tone on each channel, as 32-bit float WAV. */
    void writeTestWav (const juce::File& file, int numChannels)
    {
        constexpr double sampleRate = 48000.0;
        juce::AudioBuffer<float> audio (numChannels, (int) (0.1 * sampleRate));

        // Channel 0 gets 220 Hz, channel 1 gets 440 Hz, and the last of six gets 1320 Hz, each
        // with an amplitude of 0.3 over 0.1 * 48000 = 4800 samples.
        for (int channel = 0; channel < numChannels; ++channel)
            for (int i = 0; i < audio.getNumSamples(); ++i)
                audio.setSample (channel,
                                 i,
                                 0.3f
                                     * (float) std::sin (juce::MathConstants<double>::twoPi * 220.0 * (channel + 1) * i
                                                         / sampleRate));

        juce::String error;
        EXPECT_TRUE (writeWav (file, audio, sampleRate, error)) << error;
    }

    // GoogleTest builds a new fixture object for each test, so every test and every table row
    // starts with an empty folder of its own, which goes away with the object.
    class HostTool : public ::testing::Test
    {
    protected:
        // Only names the path and creates nothing, so a file found there after a run was written
        // by the tool.
        juce::File outputFile() const { return folder.getFolder().getChildFile ("rendered.wav"); }

        /** Runs the tool on the built bundle with one --set per assignment, rendering into outputFile. */
        ToolRun renderWith (const std::vector<const char*>& assignments) const
        {
            juce::StringArray arguments;

            // The order of the assignments is kept: "Mode=Swirl" and "Mix=0.5" become --set
            // Mode=Swirl --set Mix=0.5.
            for (const auto* assignment : assignments)
                arguments.addArray ({ "--set", assignment });

            arguments.addArray ({ "--output", outputFile().getFullPathName() });
            return runTool (arguments);
        }

        TestHelpers::TemporaryFolder folder;
    };

    //==============================================================================
    struct RefusedCase
    {
        // Becomes the last part of the test's name, so it must be unique within the table and hold
        // only ASCII letters, digits or underscores.
        const char* name;
        // The whole text after --set. The next two fields repeat its halves before and after the
        // equals sign and must be changed along with it.
        const char* assignment;
        const char* parameter;
        const char* given;
        // The tool's wording for the values it accepts, compared as literal text: the number of
        // decimals counts, as in 1.00 for Mix and 1.0000000 for Vantrel-Swirl.
        const char* takes;

        // GoogleTest finds this function by argument-dependent lookup and shows the row's name in
        // its messages instead of the struct's raw bytes.
        friend void PrintTo (const RefusedCase& row, std::ostream* os) { *os << row.name; }
    };

    // The rows cover three kinds of parameter: whole steps (Sparkle), a choice among names (Mode),
    // and continuous ranges. A choice is taken only by its exact name, so both its number and
    // another letter case are refused.
    const RefusedCase refusedCases[] {
        // The plug-in shows Sparkle as the integer 0 or 1; "On" and "Off" are the texts of the host's Bypass.
        { "SparkleOn", "Sparkle=On", "Sparkle", "On", "a whole number from 0 to 1" },
        { "SparkleAboveItsRange", "Sparkle=2", "Sparkle", "2", "a whole number from 0 to 1" },
        { "SparkleBetweenItsValues", "Sparkle=0.5", "Sparkle", "0.5", "a whole number from 0 to 1" },
        { "ModeItDoesNotHave", "Mode=Swirly", "Mode", "Swirly", "Vantrel, Reflective, Choral or Swirl" },
        { "ModeByANumber", "Mode=3", "Mode", "3", "Vantrel, Reflective, Choral or Swirl" },
        { "ModeInAnotherCase", "Mode=choral", "Mode", "choral", "Vantrel, Reflective, Choral or Swirl" },
        { "MixNotANumber", "Mix=abc", "Mix", "abc", "a number from 0.00 to 1.00" },
        { "MixANumberWithTextAfterIt", "Mix=0.5x", "Mix", "0.5x", "a number from 0.00 to 1.00" },
        { "MixEmpty", "Mix=", "Mix", "", "a number from 0.00 to 1.00" },
        { "VolumeAboveItsRange", "Volume=7", "Volume", "7", "a number from -1.00 to 1.00" },
        { "VolumeBelowItsRange", "Volume=-1.5", "Volume", "-1.5", "a number from -1.00 to 1.00" },
        { "StereoNotFinite", "Stereo=inf", "Stereo", "inf", "a number from -1.00 to 1.00" },
        { "VantrelJustAboveItsRange",
          "Vantrel-Swirl=1.01",
          "Vantrel-Swirl",
          "1.01",
          "a number from 0.0000000 to 1.0000000" },
    };

    // HostTool already derives from testing::Test, so only the parameter interface is added here.
    // TestWithParam would bring in a second Test base.
    class HostToolRefuses
        : public HostTool
        , public ::testing::WithParamInterface<RefusedCase>
    {};

    TEST_P (HostToolRefuses, AValueTheParameterDoesNotTake)
    {
        const auto& row = GetParam();
        // The bad assignment follows a good one, so the tool must refuse the run even though it
        // could apply the first. In the Mode rows the same parameter is set twice, as in
        // Mode=Swirl and then Mode=3.
        const auto run = renderWith ({ "Mode=Swirl", row.assignment });

        EXPECT_NE (run.exitCode, 0) << run.output;
        EXPECT_TRUE (run.output.contains (row.parameter)) << run.output;
        // The quotation marks are part of the search: a bare 2 could be found inside some other
        // number of the output, "2" in quotes cannot.
        EXPECT_TRUE (run.output.contains (juce::String ("\"") + row.given + "\"")) << run.output;
        EXPECT_TRUE (run.output.contains (row.takes)) << run.output;
        EXPECT_FALSE (outputFile().exists()) << "nothing is rendered";
    }

    INSTANTIATE_TEST_SUITE_P (BadValues, HostToolRefuses, ::testing::ValuesIn (refusedCases), [] (const auto& info) {
        return std::string (info.param.name);
    });

    //==============================================================================
    struct AcceptedCase
    {
        const char* name;
        std::vector<const char*> assignments;
        std::vector<const char*> shownValues; // pairs of a name and the value text the tool then prints

        friend void PrintTo (const AcceptedCase& row, std::ostream* os) { *os << row.name; }
    };

    // The value text shown may differ from the one given, because the parameter formats it:
    // Mix=0.5 shows as 0.50, Sparkle=1.0 as 1, and Volume=-1 as -1.00.
    const AcceptedCase acceptedCases[] {
        { "TheReadmeExample",
          { "Mode=Swirl", "Vantrel-Swirl=0.6", "Mix=0.5", "Sparkle=1" },
          { "Mode", "Swirl", "Vantrel-Swirl", "0.6000000", "Mix", "0.50", "Sparkle", "1" } },
        { "AStepByItsNumber", { "Sparkle=1.0" }, { "Sparkle", "1" } },
        { "TheEndsOfTheRange", { "Volume=-1", "Stereo=1.00" }, { "Volume", "-1.00", "Stereo", "1.00" } },
        { "TheHostsBypassByItsText", { "Bypass=On" }, { "Bypass", "On" } },
    };

    class HostToolTakes
        : public HostTool
        , public ::testing::WithParamInterface<AcceptedCase>
    {};

    TEST_P (HostToolTakes, AValueTheParameterShowsAndRenders)
    {
        const auto& row = GetParam();
        const auto run = renderWith (row.assignments);

        EXPECT_EQ (run.exitCode, 0) << run.output;
        EXPECT_TRUE (outputFile().existsAsFile()) << run.output;

        // Steps through the pairs: eight entries give i = 0, 2, 4 and 6. Adding to i instead of
        // subtracting from the unsigned size keeps an empty list from wrapping round.
        for (size_t i = 0; i + 1 < row.shownValues.size(); i += 2)
            EXPECT_TRUE (showsValue (run.output, row.shownValues[i], row.shownValues[i + 1]))
                << row.shownValues[i] << " " << row.shownValues[i + 1] << "\n"
                << run.output;
    }

    INSTANTIATE_TEST_SUITE_P (GoodValues, HostToolTakes, ::testing::ValuesIn (acceptedCases), [] (const auto& info) {
        return std::string (info.param.name);
    });

    //==============================================================================
    // What a row's file is before the tool runs.
    void noFile (const juce::File&) {}
    void aFolder (const juce::File& file) { file.createDirectory(); }
    void theTextGarbage (const juce::File& file) { file.replaceWithText ("garbage\n"); }
    // A well-formed WAV file, so that its number of channels is the only thing left to refuse.
    void aSixChannelWav (const juce::File& file) { writeTestWav (file, 6); }

    // What --save-state writes, cut off halfway.
    void aSavedStateCutShort (const juce::File& file)
    {
        // The tool itself writes the state, so the half that remains begins like a real one and
        // the refusal cannot rest on a foreign beginning.
        const auto saved = runTool ({ "--no-render", "--set", "Mode=Swirl", "--save-state", file.getFullPathName() });
        EXPECT_EQ (saved.exitCode, 0) << saved.output;

        juce::MemoryBlock state;
        EXPECT_TRUE (file.loadFileAsData (state));
        // The division rounds down: of 1001 bytes, the first 500 remain.
        file.replaceWithData (state.getData(), state.getSize() / 2);
    }

    struct WrongFileCase
    {
        const char* name;
        const char* option; // the option that names the file
        // May name a subfolder. Nothing creates that subfolder for the rows with "missing/", which
        // is the very condition they test.
        const char* fileName; // within the test's folder
        // Called with the file's full path before the tool starts; noFile leaves the path empty.
        void (*make) (const juce::File&);
        const char* message; // all that the tool prints; FILE stands for the file's path, FOLDER for its folder's

        friend void PrintTo (const WrongFileCase& row, std::ostream* os) { *os << row.name; }
    };

    // Shared by the rows for plain text and for a truncated state, which the tool must answer
    // alike.
    constexpr auto notAState = "Cannot restore the state in FILE: it is not a state file that --save-state writes";

    const WrongFileCase wrongFileCases[] {
        // JUCE's WAV reader crashed on the null stream of a file that cannot be opened.
        { "InputThatDoesNotExist", "--input", "missing.wav", noFile, "Cannot read FILE: there is no such file" },
        { "InputThatIsAFolder", "--input", "audio", aFolder, "Cannot read FILE as a WAV file" },
        { "InputThatIsNotWav", "--input", "notes.wav", theTextGarbage, "Cannot read FILE as a WAV file" },
        { "InputWithSixChannels",
          "--input",
          "surround.wav",
          aSixChannelWav,
          "Cannot process FILE: it has 6 channels, and the input must be mono or stereo" },
        { "StateThatDoesNotExist", "--load-state", "missing.state", noFile, "Cannot read FILE: there is no such file" },
        // The plug-in ignores a block it does not understand: the tool rendered with the defaults.
        { "StateThatIsText", "--load-state", "garbage.state", theTextGarbage, notAState },
        { "StateCutShort", "--load-state", "cut.state", aSavedStateCutShort, notAState },
        { "OutputInAMissingFolder",
          "--output",
          "missing/rendered.wav",
          noFile,
          "Cannot write FILE: there is no folder FOLDER" },
        { "OutputThatIsAFolder", "--output", "rendered.wav", aFolder, "Cannot write FILE: it is a folder" },
        { "StateToSaveInAMissingFolder",
          "--save-state",
          "missing/saved.state",
          noFile,
          "Cannot write FILE: there is no folder FOLDER" },
    };

    class HostToolRefusesAFile
        : public HostTool
        , public ::testing::WithParamInterface<WrongFileCase>
    {
    protected:
        juce::StringArray everythingInFolder() const
        {
            juce::StringArray paths;

            // By default the iterator lists files and not folders; the second argument takes it
            // into subfolders as well.
            for (const auto& entry : juce::RangedDirectoryIterator (folder.getFolder(), true))
                paths.add (entry.getFile().getFullPathName());

            // A directory is listed in no fixed order, and the two lists are compared entry by
            // entry.
            paths.sort (false);
            return paths;
        }
    };

    // The message is all the tool prints: it fails before the plug-in loads, and so before anything renders.
    TEST_P (HostToolRefusesAFile, NamingItAndWhatIsWrong)
    {
        const auto& row = GetParam();
        const auto file = folder.getFolder().getChildFile (row.fileName);
        row.make (file);
        // Taken after the row's file was made, so that file belongs to both lists and only what
        // the tool adds or removes shows.
        const auto before = everythingInFolder();

        juce::StringArray arguments { row.option, file.getFullPathName() };
        // In the --output rows the wrong file is itself the output, and the option must not be
        // given twice. The other rows get a usable output path, so a tool that went on to render
        // would leave a file there.
        const auto output = juce::String (row.option) == "--output" ? file : outputFile();

        if (output != file)
            arguments.addArray ({ "--output", output.getFullPathName() });

        const auto run = runTool (arguments);
        // The replacement is case-sensitive, so the lower-case "folder" in a message stays. For
        // missing/rendered.wav, FOLDER becomes the path that ends in "missing".
        const auto message = juce::String (row.message)
                                 .replace ("FILE", file.getFullPathName())
                                 .replace ("FOLDER", file.getParentDirectory().getFullPathName());

        EXPECT_EQ (run.exitCode, 1) << run.output;
        // Trimming removes the line break at the end; any further line of output makes the
        // comparison fail.
        EXPECT_EQ (run.output.trim(), message);
        // This asks for a file and not for mere existence, because in OutputThatIsAFolder a folder
        // lies at this path from the start.
        EXPECT_FALSE (output.existsAsFile()) << "nothing is rendered";
        EXPECT_EQ (everythingInFolder(), before) << "nothing is written, not even a temporary file";
    }

    INSTANTIATE_TEST_SUITE_P (WrongFiles,
                              HostToolRefusesAFile,
                              ::testing::ValuesIn (wrongFileCases),
                              [] (const auto& info) { return std::string (info.param.name); });

    TEST_F (HostTool, RendersAMonoOrStereoInputAndShowsTheLevelsOfTheFileItWrote)
    {
        for (const auto numChannels : { 1, 2 })
        {
            const auto input = folder.getFolder().getChildFile (juce::String (numChannels) + "-channels.wav");
            writeTestWav (input, numChannels);

            const auto run =
                runTool ({ "--input", input.getFullPathName(), "--output", outputFile().getFullPathName() });

            EXPECT_EQ (run.exitCode, 0) << run.output;
            // The text stops before the level itself, so the test holds whatever peak the plug-in
            // produces.
            EXPECT_TRUE (run.output.contains ("Output: " + outputFile().getFullPathName() + ", peak ")) << run.output;
            EXPECT_TRUE (outputFile().deleteFile()) << numChannels << " channels: no output file";
        }
    }

    TEST_F (HostTool, RestoresTheStateItSaved)
    {
        const auto state = folder.getFolder().getChildFile ("saved.state");
        const auto saved = runTool (
            { "--no-render", "--set", "Mode=Swirl", "--set", "Mix=0.3", "--save-state", state.getFullPathName() });
        // Ends the test here on failure, since the second run needs the saved file.
        ASSERT_EQ (saved.exitCode, 0) << saved.output;

        // A new process without any --set, so the values checked below can come only from the
        // state file. Swirl tells a restored state from a fresh one, which opens in Reflective.
        const auto restored = runTool ({ "--no-render", "--load-state", state.getFullPathName() });

        EXPECT_EQ (restored.exitCode, 0) << restored.output;
        EXPECT_TRUE (showsValue (restored.output, "Mode", "Swirl")) << restored.output;
        EXPECT_TRUE (showsValue (restored.output, "Mix", "0.30")) << restored.output;
    }
} // namespace
