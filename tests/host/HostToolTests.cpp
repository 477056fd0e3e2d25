// The command-line host as a user runs it: the built vantrel-host with the built bundle, in a process of its own.

#include <gtest/gtest.h>

#include "HostedPlugin.h"
#include "helpers/TemporaryHome.h"

#include <algorithm>
#include <vector>

namespace
{
    struct ToolRun
    {
        int exitCode = -1;
        juce::String output; // standard output and standard error together
    };

    class HostTool : public ::testing::Test
    {
    protected:
        juce::File outputFile() const { return folder.getFolder().getChildFile ("rendered.wav"); }

        /** Runs the tool on the built bundle with one --set per assignment, rendering into outputFile. */
        ToolRun renderWith (const std::vector<const char*>& assignments) const
        {
            juce::StringArray arguments { VANTREL_HOST_TOOL, "--plugin", builtBundle().getFullPathName() };

            for (const auto* assignment : assignments)
                arguments.addArray ({ "--set", assignment });

            arguments.addArray ({ "--output", outputFile().getFullPathName() });

            juce::ChildProcess tool;
            ToolRun run;

            if (! tool.start (arguments, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
            {
                ADD_FAILURE() << "cannot start " << VANTREL_HOST_TOOL;
                return run;
            }

            run.output = tool.readAllProcessOutput();
            EXPECT_TRUE (tool.waitForProcessToFinish (60000)) << "the tool did not finish";
            run.exitCode = (int) tool.getExitCode();
            return run;
        }

        TestHelpers::TemporaryFolder folder;
    };

    //==============================================================================
    struct RefusedCase
    {
        const char* name;
        const char* assignment;
        const char* parameter;
        const char* given;
        const char* takes;

        friend void PrintTo (const RefusedCase& row, std::ostream* os) { *os << row.name; }
    };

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

    class HostToolRefuses
        : public HostTool
        , public ::testing::WithParamInterface<RefusedCase>
    {};

    TEST_P (HostToolRefuses, AValueTheParameterDoesNotTake)
    {
        const auto& row = GetParam();
        const auto run = renderWith ({ "Mode=Swirl", row.assignment });

        EXPECT_NE (run.exitCode, 0) << run.output;
        EXPECT_TRUE (run.output.contains (row.parameter)) << run.output;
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

        juce::StringArray lines;
        lines.addLines (run.output);

        for (size_t i = 0; i + 1 < row.shownValues.size(); i += 2)
        {
            const auto name = juce::String (". ") + row.shownValues[i] + ": ";
            const auto value = juce::String ("value ") + row.shownValues[i + 1];
            const auto shown = std::any_of (lines.begin(), lines.end(), [&] (const juce::String& line) {
                return line.contains (name) && line.endsWith (value);
            });
            EXPECT_TRUE (shown) << name << value << "\n" << run.output;
        }
    }

    INSTANTIATE_TEST_SUITE_P (GoodValues, HostToolTakes, ::testing::ValuesIn (acceptedCases), [] (const auto& info) {
        return std::string (info.param.name);
    });
} // namespace
