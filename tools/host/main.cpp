// vantrel-host: a small command-line VST3 host. It loads a bundle through JUCE's VST3 hosting, prints what a
// DAW would show of it, sets parameters by name and renders a WAV file (or its own test signal) through it.

#include <iostream>

#include "OfflineRenderer.h"
#include "PluginLoader.h"
#include "PluginReport.h"
#include "SavedState.h"

namespace
{
    // Holds the command line after parsing. A default-constructed juce::File in input, loadState
    // or saveState means the option was not given, and run() and readAndCheckFiles() test for
    // exactly that value.
    struct Options
    {
        juce::File plugin = PluginLoader::defaultInstalledBundle();
        juce::File input;
        juce::File output = juce::File::getCurrentWorkingDirectory().getChildFile ("vantrel-output.wav");
        juce::File loadState;
        juce::File saveState;
        // The false makes the keys case-sensitive, so Mix and mix are kept as two separate
        // entries.
        juce::StringPairArray parameters { false };
        // Lists the names in the order of the --set options, repeats included. The value is looked
        // up by name later, so after "Mix=0.2 Mode=Swirl Mix=0.5" the names are applied as Mix,
        // Mode, Mix, and Mix gets 0.5 both times.
        juce::StringArray parameterOrder;
        double sampleRate = 48000.0;
        int blockSize = 512;
        double editorSeconds = 0.0;
        bool render = true;
    };

    void printUsage()
    {
        std::cout
            << "usage: vantrel-host [options]\n"
               "  --plugin PATH        the .vst3 bundle (default: "
            << PluginLoader::defaultInstalledBundle().getFullPathName()
            << ")\n"
               "  --input FILE.wav     mono or stereo audio to process (default: the built-in test signal)\n"
               "  --output FILE.wav    where to write the result (default: vantrel-output.wav)\n"
               "  --set NAME=VALUE     set a parameter by name from its value text, e.g. --set Mode=Swirl --set Mix=0.5\n"
               "  --sample-rate HZ     rate of the built-in signal (default 48000)\n"
               "  --block-size N       samples per block (default 512)\n"
               "  --load-state FILE    restore a plug-in state saved with --save-state before rendering\n"
               "  --save-state FILE    save the plug-in state after rendering\n"
               "  --editor SECONDS     show the plug-in's editor in a window for that long before rendering\n"
               "  --no-render          only print the plug-in's description\n";
    }

    // Fills options from left to right, so a repeated option overrides the earlier one. False
    // means that nothing should run: main() then prints the usage and exits with 2, which is also
    // what --help leads to.
    bool parseOptions (const juce::StringArray& args, Options& options)
    {
        for (int i = 0; i < args.size(); ++i)
        {
            const auto& arg = args[i];
            // Taken before next() moves i. The options without a value are tested ahead of this
            // flag, so they may stand last on the line.
            const auto hasValue = i + 1 < args.size();
            // Moves the loop's own index on to the value, so the loop does not read that value as
            // an option. Each branch must call it once at most, and only when hasValue is true.
            const auto next = [&] {
                return args[++i];
            };
            // A relative path is resolved against the working directory; getChildFile() returns an
            // absolute path as it is.
            const auto file = [&] {
                return juce::File::getCurrentWorkingDirectory().getChildFile (next());
            };

            if (arg == "--help" || arg == "-h")
                return false;
            if (arg == "--no-render")
                options.render = false;
            else if (! hasValue)
            {
                // The last argument has nothing after it, so a known option lacking its value and
                // an unknown word both end up here.
                std::cerr << "Missing value or unknown option: " << arg << "\n";
                return false;
            }
            else if (arg == "--plugin")
                options.plugin = file();
            else if (arg == "--input")
                options.input = file();
            else if (arg == "--output")
                options.output = file();
            else if (arg == "--load-state")
                options.loadState = file();
            else if (arg == "--save-state")
                options.saveState = file();
            else if (arg == "--sample-rate")
                options.sampleRate = next().getDoubleValue();
            else if (arg == "--block-size")
                options.blockSize = next().getIntValue();
            else if (arg == "--editor")
                options.editorSeconds = next().getDoubleValue();
            else if (arg == "--set")
            {
                const auto assignment = next();
                // Splits at the first "=", so the value may contain further ones: "A=b=c" gives
                // the name A and the value b=c. Without any "=", the whole text is the name and
                // the value is empty.
                const auto name = assignment.upToFirstOccurrenceOf ("=", false, false).trim();
                options.parameters.set (name, assignment.fromFirstOccurrenceOf ("=", false, false).trim());
                options.parameterOrder.add (name);
            }
            else
            {
                std::cerr << "Unknown option: " << arg << "\n";
                return false;
            }
        }

        // Text that is not a number parses as 0, so a mistyped rate or block size is rejected
        // here. No message of its own is printed, only the usage. An editor time of 0 is valid and
        // means that no window is shown.
        return options.sampleRate >= 8000.0 && options.blockSize > 0 && options.editorSeconds >= 0.0;
    }

    void print (const juce::StringArray& lines)
    {
        for (const auto& line : lines)
            std::cout << line << "\n";
    }

    /** Shows the plug-in's editor in a window of its own, as a host's plug-in window does, for the given time.
        Prints the window's place on the screen as soon as it is there, so that a script can look at it. */
    bool showEditor (juce::AudioPluginInstance& plugin, double seconds)
    {
        // The caller owns the editor, and it must be deleted while the plug-in still exists. The
        // unique_ptr does that on return.
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin.createEditorIfNeeded());

        if (editor == nullptr)
            return false;

        editor->setTopLeftPosition (40, 40);
        editor->addToDesktop (0);
        editor->setVisible (true);

        const auto bounds = editor->getScreenBounds();
        // std::endl flushes the line before the loop below blocks; otherwise a script reading
        // through a pipe might not see it until the window has gone.
        std::cout << "Editor: " << bounds.getWidth() << " x " << bounds.getHeight() << " at " << bounds.getX() << ", "
                  << bounds.getY() << std::endl;

        // Runs the message loop on this thread so that the window can paint and react. The time is
        // in milliseconds: 2.5 seconds become 2500.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (juce::roundToInt (seconds * 1000.0));
        return true;
    }

    /** Reads the input and the state to restore, and checks that the files to write can be created, so that a
        file named wrongly fails before the plug-in loads and anything is rendered. */
    bool readAndCheckFiles (const Options& options,
                            juce::AudioBuffer<float>& audio,
                            double& sampleRate,
                            juce::MemoryBlock& state,
                            juce::String& error)
    {
        // sampleRate comes in as the option's value and is passed by reference, so reading a file
        // can replace it with the file's rate.
        if (options.input != juce::File() && ! readWav (options.input, audio, sampleRate, error))
            return false;

        if (options.loadState != juce::File() && ! SavedState::read (options.loadState, state, error))
            return false;

        // With --no-render the output is never written, so its path is not checked.
        if (options.render && ! checkCanCreate (options.output, error))
            return false;

        return options.saveState == juce::File() || checkCanCreate (options.saveState, error);
    }

    // Returns the process's exit code: 0 for success, 1 for a failure.
    int run (const Options& options)
    {
        juce::AudioBuffer<float> audio;
        auto sampleRate = options.sampleRate;
        juce::MemoryBlock state;
        juce::String error;

        if (! readAndCheckFiles (options, audio, sampleRate, state, error))
        {
            std::cerr << error << "\n";
            return 1;
        }

        // Declared before the plug-in, so it is destroyed after it.
        PluginLoader loader;
        auto plugin = loader.load (options.plugin, sampleRate, options.blockSize, error);

        if (plugin == nullptr)
        {
            std::cerr << "Cannot load " << options.plugin.getFullPathName() << ": " << error << "\n";
            return 1;
        }

        // The block stays empty without --load-state, and the plug-in then keeps its initial
        // state.
        if (! state.isEmpty())
            plugin->setStateInformation (state.getData(), (int) state.getSize());

        // Runs after the state is restored, so a --set value wins over the one in the state file.
        // The first name or value that is refused ends the run before anything is rendered.
        for (const auto& name : options.parameterOrder)
        {
            if (! setParameterFromText (*plugin, name, options.parameters[name], error))
            {
                std::cerr << error << "\n";
                return 1;
            }
        }

        print (describePlugin (*plugin));

        // The editor works on the same instance that is rendered and saved below, so changes made
        // in the window carry over to both.
        if (options.editorSeconds > 0.0 && ! showEditor (*plugin, options.editorSeconds))
        {
            std::cerr << "The plug-in has no editor\n";
            return 1;
        }

        // From here on a failure is only recorded, so a failed render or write does not prevent
        // the state from being saved.
        int result = 0;

        if (options.render)
        {
            if (options.input == juce::File())
                audio = makeDefaultSignal (sampleRate);

            // Must be measured before rendering, which overwrites the same buffer.
            const auto inputLevels = measureLevels (audio);
            renderInPlace (*plugin, audio, options.blockSize);
            const auto outputLevels = measureLevels (audio);

            std::cout << "Input:  "
                      << (options.input == juce::File() ? "built-in test signal" : options.input.getFullPathName())
                      << ", " << inputLevels.describe() << "\n";

            if (writeWav (options.output, audio, sampleRate, error))
            {
                std::cout << "Output: " << options.output.getFullPathName() << ", " << outputLevels.describe() << "\n";
            }
            else
            {
                std::cerr << error << "\n";
                result = 1;
            }

            // The file has been written by now and can be examined, but the exit code still tells
            // a script that the output held invalid samples.
            if (! outputLevels.allFinite)
                result = 1;
        }

        if (options.saveState != juce::File())
        {
            // A block of its own, apart from the one that was restored: it receives the state as
            // it is after the settings, the editor and the render.
            juce::MemoryBlock state;
            plugin->getStateInformation (state);
            if (! options.saveState.replaceWithData (state.getData(), state.getSize()))
            {
                std::cerr << "Cannot write " << options.saveState.getFullPathName() << "\n";
                result = 1;
            }
        }

        plugin->releaseResources();
        return result;
    }
} // namespace

int main (int argc, char* argv[])
{
    // Must outlive everything that uses JUCE's message thread, including the plug-in and its
    // editor, so it is created first and destroyed last.
    const juce::ScopedJuceInitialiser_GUI juce;

    juce::StringArray args;
    // Starts at 1 because argv[0] is the program's name.
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    Options options;
    if (! parseOptions (args, options))
    {
        printUsage();
        return 2;
    }

    return run (options);
}
