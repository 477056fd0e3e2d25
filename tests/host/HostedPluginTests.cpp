// The plug-in as a DAW sees it: identity, parameters, buses, state and audio, through the built bundle.

#include <cmath>

#include "HostedPlugin.h"
#include "OfflineRenderer.h"
#include "PluginReport.h"

namespace
{
    // Fills the right channel at half the level of the left, so the two sides differ: with a gain
    // of 0.5 the left peaks near 0.5 and the right near 0.25. The phase is worked out in double
    // from the sample index, so no rounding error builds up over a long buffer.
    juce::AudioBuffer<float> makeSine (double sampleRate, int length, double frequency, float gain)
    {
        juce::AudioBuffer<float> buffer (2, length);
        for (int i = 0; i < length; ++i)
        {
            const auto value =
                gain * (float) std::sin (juce::MathConstants<double>::twoPi * frequency * i / sampleRate);
            buffer.setSample (0, i, value);
            buffer.setSample (1, i, 0.5f * value);
        }
        return buffer;
    }
} // namespace

TEST_F (HostedPluginTest, ReportsItsIdentityBusesAndTiming)
{
    const auto description = plugin->getPluginDescription();
    EXPECT_EQ (description.name, "Vantrel");
    EXPECT_EQ (description.manufacturerName, "Zorvi");
    EXPECT_EQ (description.version, "2.0.1");
    EXPECT_EQ (description.category, "Fx");
    EXPECT_FALSE (description.isInstrument);

    // The counts are asserted first because getBus gives null for a bus that does not exist, and
    // the checks below dereference it.
    ASSERT_EQ (plugin->getBusCount (true), 1);
    ASSERT_EQ (plugin->getBusCount (false), 1);
    EXPECT_EQ (plugin->getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (plugin->getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (plugin->getBus (true, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
    EXPECT_EQ (plugin->getBus (false, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());

    // With no latency and no tail, a host has no delay to compensate and no reason to keep
    // rendering after the input ends.
    EXPECT_EQ (plugin->getLatencySamples(), 0);
    EXPECT_EQ (plugin->getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (plugin->acceptsMidi());
    EXPECT_FALSE (plugin->producesMidi());
}

TEST_F (HostedPluginTest, ListsTheSixParametersInOrderWithDefaultsAndTextsThenBypass)
{
    struct Row
    {
        const char* name;
        float defaultValue;
        const char* defaultText;
    };

    // The defaults are normalised values from 0 to 1, and the texts are what a user reads. Mode
    // has four choices at 0, 1/3, 2/3 and 1, so 1/3 is the second one, Reflective. The order of
    // the rows matters, because the loop pairs them with the parameters by index.
    const Row expected[] = {
        { "Vantrel-Swirl", 0.5f, "0.2500000" },
        { "Mix", 0.8f, "0.80" },
        { "Sparkle", 0.0f, "0" },
        { "Mode", 1.0f / 3.0f, "Reflective" },
        { "Volume", 0.5f, "0.00" },
        { "Stereo", 0.5f, "0.00" },
        { "Bypass", 0.0f, "Off" },
    };

    const auto& parameters = plugin->getParameters();
    // This has to be fatal: the loop runs over the plug-in's parameters, and a surplus one would
    // read past the end of the table.
    ASSERT_EQ (parameters.size(), (int) std::size (expected));

    for (int i = 0; i < parameters.size(); ++i)
    {
        SCOPED_TRACE (expected[i].name);
        EXPECT_EQ (parameters[i]->getName (256), expected[i].name);
        EXPECT_NEAR (parameters[i]->getDefaultValue(), expected[i].defaultValue, 1.0e-6);
        // A fresh instance must also stand at its defaults, not just report them.
        EXPECT_NEAR (parameters[i]->getValue(), expected[i].defaultValue, 1.0e-6);
        EXPECT_EQ (parameters[i]->getCurrentValueAsText(), expected[i].defaultText);
    }

    // The top of the normalised range is the last of the four modes.
    EXPECT_EQ (parameters[3]->getText (1.0f, 256), "Swirl");
    EXPECT_EQ (parameters[3]->getNumSteps(), 4);
}

TEST_F (HostedPluginTest, AcceptsOnlyStereoInAndStereoOut)
{
    struct Row
    {
        const char* label;
        juce::AudioChannelSet input;
        juce::AudioChannelSet output;
        bool accepted;
    };

    // The two mixed rows with one stereo side each break a single condition: one has a wrong
    // input, the other a wrong output. A check that looked at one side alone would accept one of
    // them.
    const Row rows[] = {
        { "stereo in, stereo out", juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo(), true },
        { "mono in, mono out", juce::AudioChannelSet::mono(), juce::AudioChannelSet::mono(), false },
        { "mono in, stereo out", juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo(), false },
        { "5.1 in, 5.1 out", juce::AudioChannelSet::create5point1(), juce::AudioChannelSet::create5point1(), false },
        { "stereo in, 5.1 out", juce::AudioChannelSet::stereo(), juce::AudioChannelSet::create5point1(), false },
    };

    // A host asks about layouts while the plug-in is inactive. (Switching a bus off is the VST3 client's own
    // business and always accepted there; the processor's refusal of it is tested in-process.)
    plugin->releaseResources();

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.label);
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (row.input);
        layout.outputBuses.add (row.output);
        EXPECT_EQ (plugin->checkBusesLayoutSupported (layout), row.accepted);
    }
}

TEST_F (HostedPluginTest, StateSavedThroughTheHostRestoresEveryParameterInANewInstance)
{
    // Each of these values differs from its default, so a restore that did nothing could not pass.
    setParameter ("Vantrel-Swirl", "0.7");
    setParameter ("Mix", "0.35");
    setParameter ("Sparkle", "1");
    setParameter ("Mode", "Swirl");
    setParameter ("Volume", "-0.5");
    setParameter ("Stereo", "0.6");

    // A block lets the plug-in take over the queued changes, as it does in a running host.
    juce::AudioBuffer<float> buffer (2, blockSize);
    buffer.clear();
    juce::MidiBuffer midi;
    plugin->processBlock (buffer, midi);

    juce::MemoryBlock state;
    plugin->getStateInformation (state);
    ASSERT_GT (state.getSize(), 8u);

    auto restored = loadAnother();
    ASSERT_NE (restored, nullptr);
    restored->setStateInformation (state.getData(), (int) state.getSize());

    const auto& saved = plugin->getParameters();
    const auto& loaded = restored->getParameters();
    ASSERT_EQ (saved.size(), loaded.size());

    // The loop stops before the last parameter, Bypass, which this test never changes.
    for (int i = 0; i < saved.size() - 1; ++i)
    {
        SCOPED_TRACE (saved[i]->getName (256));
        EXPECT_EQ (loaded[i]->getCurrentValueAsText(), saved[i]->getCurrentValueAsText());
        EXPECT_NEAR (loaded[i]->getValue(), saved[i]->getValue(), 1.0e-6);
    }

    // Comparing with the literal text as well catches the case where both instances agree on the
    // wrong mode, for example when the change never reached the first one.
    EXPECT_EQ (loaded[3]->getCurrentValueAsText(), "Swirl");
    // TearDown releases only plugin, so a further instance is released by the test that loaded it.
    restored->releaseResources();
}

TEST_F (HostedPluginTest, ProcessingASineGivesFiniteBoundedOutputThatDiffersFromTheInput)
{
    const auto input = makeSine (sampleRate, (int) sampleRate, 440.0, 0.5f);
    // Rendering overwrites its buffer, so it works on a copy and the dry sine stays available for
    // the comparison below.
    auto output = input;
    renderInPlace (*plugin, output, blockSize);

    const auto levels = measureLevels (output);
    EXPECT_TRUE (levels.allFinite);
    EXPECT_LE (levels.peak, 52.0f);
    // Silence would pass the two checks above; this one rules it out.
    EXPECT_GT (levels.rms, 0.01f);

    // The largest deviation of any single sample on the left channel, which would be zero if the
    // plug-in passed the signal through untouched.
    double difference = 0.0;
    for (int i = 0; i < output.getNumSamples(); ++i)
        difference = juce::jmax (difference, (double) std::abs (output.getSample (0, i) - input.getSample (0, i)));

    EXPECT_GT (difference, 0.01);
}

TEST_F (HostedPluginTest, DescriptionListsEveryParameterWithItsValueText)
{
    const auto lines = describePlugin (*plugin);
    EXPECT_TRUE (lines.contains ("Name: Vantrel"));
    EXPECT_TRUE (lines.contains ("Vendor: Zorvi"));
    // The description counts from 1, so the parameter at index 3 is number 4. The match is against
    // a whole line, including the two leading spaces and the four decimals of 1/3.
    EXPECT_TRUE (lines.contains ("  4. Mode: default 0.3333 (Reflective), value Reflective"));
}
