#include "FuzzSupport.h"

#include "helpers/KnownJuceAssertions.h"
#include "presets/UserFolders.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>

namespace FuzzSupport
{
    namespace
    {
        // Applies to the absolute value, so samples from -52 to 52 pass, both ends included.
        constexpr float outputLimit = 52.0f;

        // A JUCE assertion is a broken precondition inside the code under test: with JUCE_LOG_ASSERTIONS it
        // reaches the current logger, which ends the run here.
        class AssertionLogger : public juce::Logger
        {
            // Ordinary log messages are printed, the known XML name assertions are dropped without
            // a word, and any other assertion ends the run.
            void logMessage (const juce::String& message) override
            {
                if (! message.startsWith ("JUCE Assertion failure"))
                    std::fprintf (stderr, "%s\n", message.toRawUTF8());
                else if (! TestHelpers::isXmlParserNameAssertion (message))
                    fail (message);
            }
        };

        std::filesystem::path makeTemporaryHome()
        {
            // mkdtemp writes the chosen name over the X characters, so this must be a writable
            // array and not a pointer to a literal.
            char pattern[] = "/tmp/vantrel-fuzz-XXXXXX";

            if (::mkdtemp (pattern) == nullptr)
            {
                std::perror ("mkdtemp");
                std::abort();
            }

            return pattern;
        }

        std::filesystem::path& temporaryHome()
        {
            static std::filesystem::path home;
            return home;
        }

        void removeTemporaryHome()
        {
            // With an error code remove_all reports failure without throwing; an exception that
            // left an exit handler would terminate the process.
            std::error_code ignored;
            std::filesystem::remove_all (temporaryHome(), ignored);
        }

        AssertionLogger& assertionLogger()
        {
            static AssertionLogger logger;
            return logger;
        }

        // Held by pointer so that shutDownJuce can end JUCE at a chosen moment and not whenever
        // statics are destroyed.
        std::unique_ptr<juce::ScopedJuceInitialiser_GUI>& juceInitialiser()
        {
            static std::unique_ptr<juce::ScopedJuceInitialiser_GUI> initialiser;
            return initialiser;
        }

        void shutDownJuce()
        {
            // JUCE goes first and the logger after it, so an assertion raised during shutdown is
            // still caught.
            juceInitialiser().reset();
            juce::Logger::setCurrentLogger (nullptr);
        }

        constexpr const char* idProperty = "id";
        constexpr const char* valueProperty = "value";

        // What the framework makes of a value that a restore hands a parameter, in its own single-precision
        // arithmetic: a value equal to the current one is left alone; otherwise the parameter keeps
        // convertFrom0to1 (convertTo0to1 (value)), and the parameter tree reads that back through the same
        // pair. On a skewed range that can move a value by a float step at every save and restore.
        float valueAfterRestore (const juce::RangedAudioParameter& parameter, float value, float current)
        {
            if (value == current)
                return current;

            const auto kept = parameter.convertFrom0to1 (parameter.convertTo0to1 (value));
            return parameter.convertFrom0to1 (parameter.convertTo0to1 (kept));
        }

        struct ConnectedChild
        {
            juce::String parameterId;
            float restoredValue;
        };

        // The children that the parameter tree connects to the parameters (for each the last whose "id" names
        // it) by index, with the value that a restore into `fresh` (not restored yet) leaves there: every such
        // child's value (the default where it has none) is handed to its parameter in turn.
        std::map<int, ConnectedChild> connectedChildren (const juce::ValueTree& saved, TemplateProcessor& fresh)
        {
            std::map<juce::String, std::pair<int, float>> connected;

            for (int i = 0; i < saved.getNumChildren(); ++i)
            {
                const auto id = saved.getChild (i)[idProperty].toString();

                if (auto* parameter = fresh.apvts.getParameter (id))
                {
                    const auto current = connected.count (id) != 0 ? connected[id].second
                                                                   : fresh.apvts.getRawParameterValue (id)->load();
                    const auto defaultValue = parameter->convertFrom0to1 (parameter->getDefaultValue());
                    const auto value = (float) saved.getChild (i).getProperty (valueProperty, defaultValue);
                    connected[id] = { i, valueAfterRestore (*parameter, value, current) };
                }
            }

            std::map<int, ConnectedChild> children;

            for (const auto& [id, child] : connected)
                children[child.first] = { id, child.second };

            return children;
        }

        // What differs between the saved state and the one restored from it beyond what the framework's
        // arithmetic does to the parameters: empty when nothing. A parameter must hold its expected value, and
        // so must its child where it has one (as text or as a number); a child that had a value keeps one.
        // Every other property and child must be equal.
        juce::String restoreDifference (const juce::ValueTree& saved,
                                        const juce::ValueTree& restoredState,
                                        TemplateProcessor& restored,
                                        const std::map<int, ConnectedChild>& connected)
        {
            auto actual = restoredState.createCopy();
            auto expected = saved.createCopy();

            if (actual.getNumChildren() == expected.getNumChildren())
            {
                for (const auto& [index, child] : connected)
                {
                    auto actualChild = actual.getChild (index);
                    auto expectedChild = expected.getChild (index);
                    const auto parameterValue = restored.apvts.getRawParameterValue (child.parameterId)->load();
                    const bool childValueKept = actualChild.hasProperty (valueProperty)
                                                    ? (float) actualChild[valueProperty] == child.restoredValue
                                                    : ! expectedChild.hasProperty (valueProperty);

                    if (parameterValue != child.restoredValue || ! childValueKept)
                        return child.parameterId + " restored as " + juce::String (parameterValue, 17) + " instead of "
                               + juce::String (child.restoredValue, 17);

                    actualChild.removeProperty (valueProperty, nullptr);
                    expectedChild.removeProperty (valueProperty, nullptr);
                }
            }

            return actual.isEquivalentTo (expected) ? juce::String() : juce::String ("the tree differs");
        }

        void pointUserFoldersAt (const std::filesystem::path& home)
        {
            ::setenv ("HOME", home.c_str(), 1);
            ::setenv ("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
            ::setenv ("XDG_DOCUMENTS_DIR", (home / "Documents").c_str(), 1);
            ::setenv ("XDG_MUSIC_DIR", (home / "Music").c_str(), 1);
        }
    } // namespace

    juce::File initialise()
    {
        temporaryHome() = makeTemporaryHome();
        // Registered after the static path was created, so the handler runs before that path is
        // destroyed. It is also registered before shutDownJuce and therefore runs after it, when
        // JUCE no longer needs the folder.
        std::atexit (removeTemporaryHome);
        pointUserFoldersAt (temporaryHome());

        // Set before JUCE starts, so that assertions during start-up count too. JUCE does not own
        // the logger, which is why it is a static object.
        juce::Logger::setCurrentLogger (&assertionLogger());
        juceInitialiser() = std::make_unique<juce::ScopedJuceInitialiser_GUI>();

        // libFuzzer leaves through exit(), and JUCE must be shut down before the static objects that it uses
        // are destroyed: building one processor first creates them, so that the handler registered after them
        // runs before their destructors.
        TemplateProcessor().prepareToPlay (8000.0, 64);
        std::atexit (shutDownJuce);

        return juce::File (temporaryHome().string());
    }

    void fail (const juce::String& what)
    {
        std::fprintf (stderr, "\n*** Fuzzing check failed: %s\n\n", what.toRawUTF8());
        std::fflush (stderr);
        // abort runs no exit handlers, so the temporary home stays on disk after a failed check.
        std::abort();
    }

    void checkProcessing (TemplateProcessor& processor)
    {
        constexpr double sampleRate = 8000.0;
        constexpr int blockSize = 64;
        constexpr int numBlocks = 4;

        processor.prepareToPlay (sampleRate, blockSize);

        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        // The fixed seed gives the same noise every time, so a failure can be repeated from the
        // fuzzer's input alone.
        juce::Random random (1);

        for (int block = 0; block < numBlocks; ++block)
        {
            // processBlock leaves its output in the buffer, so each block is filled afresh.
            // nextFloat lies in [0, 1), which becomes [-1, 1): 0.25 gives -0.5.
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (channel, i, random.nextFloat() * 2.0f - 1.0f);

            processor.processBlock (buffer, midi);

            // The finite test is needed beside the limit, because a comparison with NaN is false
            // and would let it pass.
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < blockSize; ++i)
                    if (const auto sample = buffer.getSample (channel, i);
                        ! std::isfinite (sample) || std::abs (sample) > outputLimit)
                        fail ("output sample " + juce::String (sample) + " on channel " + juce::String (channel));
        }
    }

    void checkStateRoundTrip (TemplateProcessor& processor)
    {
        const auto before = processor.apvts.copyState();
        juce::MemoryBlock saved;
        processor.getStateInformation (saved);

        TemplateProcessor restored;
        const auto connected = connectedChildren (before, restored);
        restored.setStateInformation (saved.getData(), (int) saved.getSize());
        const auto after = restored.apvts.copyState();

        if (const auto difference = restoreDifference (before, after, restored, connected); difference.isNotEmpty())
            fail ("a saved state restored differently (" + difference + "):\n" + before.toXmlString() + "\nbecame\n"
                  + after.toXmlString());
    }

    // The round trip comes before the audio, so it compares the state as restored, before any
    // processing.
    void checkRestoredProcessor (TemplateProcessor& processor)
    {
        // What the editor does when it opens: read the saved size.
        juce::ignoreUnused (processor.getSavedWidth(), processor.getSavedHeight());

        checkStateRoundTrip (processor);
        checkProcessing (processor);
    }

    void exerciseStateBlock (const void* data, int sizeInBytes)
    {
        // A new processor for each input keeps one input's state from affecting the next.
        TemplateProcessor processor;
        processor.setStateInformation (data, sizeInBytes);
        checkRestoredProcessor (processor);
    }

    juce::File musicPresetFolder() { return UserFolders::music().getChildFile ("Zorvi/Ombrix/Vantrel/PluginPresets"); }

    void writeFile (const juce::File& file, const void* data, size_t size)
    {
        juce::FileOutputStream stream (file);

        // FileOutputStream opens an existing file at its end, so the position goes back to 0 and
        // truncate cuts from there. Without the cut, 10 bytes written over an old 100 would leave
        // 90 old ones behind.
        if (! stream.openedOk() || ! stream.setPosition (0) || stream.truncate().failed()
            || ! stream.write (data, size))
            fail ("cannot write " + file.getFullPathName());
    }
} // namespace FuzzSupport
