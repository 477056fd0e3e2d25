/*
 * Gives the fuzzers a private home folder, a running JUCE and checks that abort the process when
 * something is wrong. initialise has to run first, since it redirects the user folders before any
 * processor is built. After that a fuzzer restores a processor from its input and passes it to
 * checkRestoredProcessor, which compares a saved and restored state and then processes noise.
 * Failed checks and JUCE assertions both end in fail. The function-local statics hold what must
 * last until exit, and the exit handlers take it down in reverse order.
 */
#include "FuzzSupport.h"

#include "helpers/KnownJuceAssertions.h"
#include "presets/UserFolders.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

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
        juce::MemoryBlock saved;
        processor.getStateInformation (saved);

        // A second processor starts from defaults, so a value missing from the saved block cannot
        // be hidden by what the first one still holds.
        TemplateProcessor restored;
        restored.setStateInformation (saved.getData(), (int) saved.getSize());

        const auto before = processor.apvts.copyState();
        const auto after = restored.apvts.copyState();

        if (! after.isEquivalentTo (before))
            fail ("a saved state restored differently:\n" + before.toXmlString() + "\nbecame\n" + after.toXmlString());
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
