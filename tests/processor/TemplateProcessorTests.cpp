// The processor shell: parameters, the host-facing answers, bus layouts and the block frame around the chain.

#include <gtest/gtest.h>

#include "helpers/ProcessorHarness.h"

namespace
{
    // One expected parameter. The four range fields are compared with the parameter's normalisable
    // range, defaultValue with its raw value in plain units, and defaultText with what the
    // parameter prints for that value.
    struct ParameterRow
    {
        const char* id;
        const char* name;
        float minimum, maximum, interval, skew, defaultValue;
        const char* defaultText;
    };

    // Rows are matched to the processor's parameters by index, so their order matters as much as
    // their contents. A parameter added or moved in the processor needs the same change here.
    const ParameterRow parameterTable[] = {
        { "VANTREL", "Vantrel-Swirl", 0.0f, 1.0f, 0.0f, 0.5f, 0.25f, "0.2500000" },
        { "MIX", "Mix", 0.0f, 1.0f, 0.01f, 1.0f, 0.8f, "0.80" },
        { "SPARKLE", "Sparkle", 0.0f, 1.0f, 1.0f, 1.0f, 0.0f, "0" },
        { "MODE", "Mode", 0.0f, 3.0f, 1.0f, 1.0f, 1.0f, "Reflective" },
        { "VOLUME", "Volume", -1.0f, 1.0f, 0.01f, 1.0f, 0.0f, "0.00" },
        { "STEREO", "Stereo", -1.0f, 1.0f, 0.01f, 1.0f, 0.0f, "0.00" },
    };
} // namespace

TEST (TemplateProcessor, DeclaresTheSixParametersInOrderWithRangesDefaultsAndVersionHint)
{
    TemplateProcessor processor;
    const auto& parameters = processor.getParameters();
    // An assertion rather than an expectation, because the loop below uses the processor's count
    // to index the table and must not run past its end.
    ASSERT_EQ (parameters.size(), (int) std::size (parameterTable));

    for (int i = 0; i < parameters.size(); ++i)
    {
        const auto& row = parameterTable[i];
        SCOPED_TRACE (row.id);
        // The processor hands out base-class pointers, which carry neither an ID nor a range. The
        // cast reaches the ranged type, and a null result has to end the test before it is
        // dereferenced.
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (parameters[i]);
        ASSERT_NE (parameter, nullptr);

        EXPECT_EQ (parameter->getParameterID(), row.id);
        EXPECT_EQ (parameter->getName (100), row.name);
        EXPECT_EQ (parameter->getVersionHint(), 2);
        EXPECT_TRUE (parameter->isAutomatable());
        EXPECT_FALSE (parameter->isMetaParameter());
        EXPECT_EQ (parameter->getLabel(), "");

        const auto& range = parameter->getNormalisableRange();
        EXPECT_FLOAT_EQ (range.start, row.minimum);
        EXPECT_FLOAT_EQ (range.end, row.maximum);
        EXPECT_FLOAT_EQ (range.interval, row.interval);
        EXPECT_FLOAT_EQ (range.skew, row.skew);
        EXPECT_FALSE (range.symmetricSkew);

        EXPECT_FLOAT_EQ (processor.apvts.getRawParameterValue (row.id)->load(), row.defaultValue);
        EXPECT_EQ (parameter->getCurrentValueAsText(), row.defaultText);
    }

    // Skew 0.5: the default 0.25 sits at the middle of the knob's travel.
    EXPECT_FLOAT_EQ (processor.apvts.getParameter ("VANTREL")->getValue(), 0.5f);
    // A range of 0 to 1 in steps of 1 would fit a boolean parameter as well, so the type itself is
    // checked.
    EXPECT_NE (dynamic_cast<juce::AudioParameterInt*> (processor.apvts.getParameter ("SPARKLE")), nullptr);

    // The position in the choice list is the raw value: the default of 1 in the table is the
    // second entry, "Reflective". Reordering the list would therefore change what a stored number
    // selects.
    auto* mode = dynamic_cast<juce::AudioParameterChoice*> (processor.apvts.getParameter ("MODE"));
    ASSERT_NE (mode, nullptr);
    EXPECT_EQ (mode->choices, (juce::StringArray { "Vantrel", "Reflective", "Choral", "Swirl" }));
}

TEST (TemplateProcessor, AnswersTheHostsQuestions)
{
    TemplateProcessor processor;
    EXPECT_EQ (processor.getName(), "Vantrel");
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_EQ (processor.getLatencySamples(), 0);

    EXPECT_EQ (processor.getNumPrograms(), 1);
    // With a single program, 3 is out of range, and the current program has to stay at 0.
    processor.setCurrentProgram (3);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    // Index 0 is the one existing program; -1, 1 and 7 lie outside it, and they too must give an
    // empty name.
    for (int index : { -1, 0, 1, 7 })
        EXPECT_EQ (processor.getProgramName (index), "");

    processor.changeProgramName (0, "Renamed");
    EXPECT_EQ (processor.getProgramName (0), "");
}

TEST (TemplateProcessor, AcceptsOnlyStereoInWithStereoOut)
{
    using Set = juce::AudioChannelSet;
    struct Row
    {
        const char* label;
        Set input, output;
        bool accepted;
    };

    const Row rows[] = {
        { "stereo in, stereo out", Set::stereo(), Set::stereo(), true },
        { "mono in, mono out", Set::mono(), Set::mono(), false },
        { "no input, stereo out", Set::disabled(), Set::stereo(), false },
        { "mono in, stereo out", Set::mono(), Set::stereo(), false },
        { "stereo in, mono out", Set::stereo(), Set::mono(), false },
        { "5.1 in, 5.1 out", Set::create5point1(), Set::create5point1(), false },
        { "quadraphonic", Set::quadraphonic(), Set::quadraphonic(), false },
    };

    TemplateProcessor processor;
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.label);
        // The layout is only put to the processor as a question and never applied, so one
        // processor can serve all the rows.
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (row.input);
        layout.outputBuses.add (row.output);
        EXPECT_EQ (processor.isBusesLayoutSupported (layout), row.accepted);
    }

    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_TRUE (processor.getBus (true, 0)->isEnabledByDefault());
    EXPECT_TRUE (processor.getBus (false, 0)->isEnabledByDefault());
}

TEST (TemplateProcessor, ClipsTheOutputToPlusMinus52AndLeavesSmallerSamplesAlone)
{
    TemplateProcessor processor;
    setParameter (processor, "MIX", 0.0f); // the output is then the dry input once the mixer has ramped
    processor.prepareToPlay (48000.0, 512);

    // 9600 samples at 48 kHz are 200 ms, played so that the mixer's ramp is over before samples
    // are compared one by one.
    auto warmUp = makeNoise (9600, 0.1f);
    processInBlocks (processor, warmUp, 512);

    // Values beyond, exactly on and just inside the limit: 60 must come out as 52, while 52, 51.9
    // and 1.5 must come out as they went in.
    const float inputs[] = { 60.0f, -60.0f, 1.5f, -1.5f, 52.0f, 51.9f, 0.0f };
    // The seven values repeat along the block, so sample 7 is 60 again. The channel number is
    // ignored, which makes both channels equal.
    auto buffer = makeStereo (512, [&] (int, int i) { return inputs[i % (int) std::size (inputs)]; });
    processInBlocks (processor, buffer, 512);

    // Output and input are compared at the same index, so a delay in the dry path would fail here
    // as well as a wrong limit.
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < 512; ++i)
            EXPECT_FLOAT_EQ (buffer.getSample (channel, i),
                             juce::jlimit (-52.0f, 52.0f, inputs[i % (int) std::size (inputs)]))
                << "channel " << channel << ", sample " << i;
}

TEST (TemplateProcessor, LeavesABufferWithFewerThanTwoChannelsUnchanged)
{
    TemplateProcessor processor;
    processor.prepareToPlay (44100.0, 256);

    // The level of 80 is above the clip limit of 52, so even clipping alone would alter the
    // samples. The noise stays untouched as the reference for the one-channel copy.
    auto mono = makeNoise (256, 80.0f);
    juce::AudioBuffer<float> buffer (1, 256);
    buffer.copyFrom (0, 0, mono, 0, 0, 256);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);

    for (int i = 0; i < 256; ++i)
        ASSERT_EQ (buffer.getSample (0, i), mono.getSample (0, i));
}

TEST (TemplateProcessor, ABlockLongerThanPreparedIsProcessedAsPreparedSizePieces)
{
    // 3000 samples at a prepared size of 512 make five full pieces and a last one of 440, so the
    // short remainder is covered too.
    const auto input = makeNoise (3000, 0.5f, 7);

    TemplateProcessor whole;
    whole.prepareToPlay (44100.0, 512);
    auto wholeOutput = input;
    juce::MidiBuffer midi;
    whole.processBlock (wholeOutput, midi);

    // A second, fresh processor, since the first now holds the history of the whole run and would
    // start from another state.
    TemplateProcessor pieces;
    pieces.prepareToPlay (44100.0, 512);
    auto piecesOutput = input;
    processInBlocks (pieces, piecesOutput, 512);

    // Equality is exact, without a tolerance: the long block has to be cut at the same places as
    // the separate calls.
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < input.getNumSamples(); ++i)
            ASSERT_EQ (wholeOutput.getSample (channel, i), piecesOutput.getSample (channel, i)) << channel << ":" << i;
}

TEST (TemplateProcessor, EveryRateAndBlockSizeAndRepreparationGivesFiniteBoundedOutput)
{
    // One processor lives through all rates and modes, so anything left over from an earlier
    // preparation meets the next one.
    TemplateProcessor processor;
    // The fixed seed gives the same sequence of block sizes on each run, so a failure can be
    // repeated.
    juce::Random random (11);
    juce::MidiBuffer midi;

    for (double rate : { 8000.0, 22050.0, 44100.0, 48000.0, 96000.0, 192000.0, 384000.0 })
    {
        for (int mode = 0; mode < 4; ++mode)
        {
            SCOPED_TRACE (juce::String (rate) + " Hz, mode " + juce::String (mode));
            setParameter (processor, "MODE", (float) mode);
            setParameter (processor, "VANTREL", 1.0f);
            // Together with the line below, the four modes cover each pairing of the extremes:
            // modes 0 to 3 run with SPARKLE 0, 1, 0, 1 and STEREO -1, -1, 1, 1.
            setParameter (processor, "SPARKLE", (float) (mode % 2));
            setParameter (processor, "STEREO", mode < 2 ? -1.0f : 1.0f);

            // Shifting 64 by 0 to 4 places gives a maximum of 64, 128, 256, 512 or 1024 samples.
            const int maximum = 64 << random.nextInt (5);
            processor.prepareToPlay (rate, maximum);

            for (int block = 0; block < 40; ++block)
            {
                const auto length = random.nextInt (maximum + 1); // 0 to the maximum
                auto buffer = makeNoise (length, 1.0f, block);
                // For a length of 0 the sample loops below check nothing; the call itself just has
                // to return normally.
                processor.processBlock (buffer, midi);

                for (int channel = 0; channel < 2; ++channel)
                    for (int i = 0; i < length; ++i)
                    {
                        const auto sample = buffer.getSample (channel, i);
                        ASSERT_TRUE (std::isfinite (sample) && std::abs (sample) <= 52.0f) << sample;
                    }
            }
        }
    }
}

TEST (TemplateProcessor, ANonFiniteModeValueFromTheHostRunsNoModeStage)
{
    // JUCE's parameters let a NaN from a host's automation through to their raw values.
    TemplateProcessor processor;
    processor.prepareToPlay (48000.0, 256);
    // Storing straight into the raw value skips the parameter's own conversion. Comparisons with a
    // NaN are false and its conversion to int is undefined in C++, so it cannot be treated as just
    // another mode number. The store comes after preparation, so the block is the first to meet
    // it.
    processor.apvts.getRawParameterValue ("MODE")->store (std::numeric_limits<float>::quiet_NaN());

    auto buffer = makeNoise (256, 0.5f);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            ASSERT_TRUE (std::isfinite (buffer.getSample (channel, i)));
}
