// What the chain does around the stages: make-up and volume gains on the wet signal, and the dry/wet mixer.

#include <gtest/gtest.h>

#include "helpers/ProcessorHarness.h"

namespace
{
    constexpr double rate = 48000.0;
    constexpr int blockSize = 480;
    constexpr int rampLength = 2400; // the mixer's 0.05 s at 48 kHz

    juce::AudioBuffer<float> render (float mix, float volume, const juce::AudioBuffer<float>& input)
    {
        TemplateProcessor processor;
        setParameter (processor, "MIX", mix);
        setParameter (processor, "VOLUME", volume);
        processor.prepareToPlay (rate, blockSize);
        auto output = input;
        processInBlocks (processor, output, blockSize);
        return output;
    }

    // The part of the output that is not the dry signal's share.
    float wetPart (const juce::AudioBuffer<float>& output,
                   const juce::AudioBuffer<float>& dry,
                   float dryShare,
                   int channel,
                   int i)
    {
        return output.getSample (channel, i) - dryShare * dry.getSample (channel, i);
    }
} // namespace

TEST (SignalFrame, MixZeroGivesTheDryInputOnceTheMixerHasRamped)
{
    const auto input = makeNoise (9600, 0.5f);
    const auto output = render (0.0f, 1.0f, input);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = rampLength; i < input.getNumSamples(); ++i)
            ASSERT_EQ (output.getSample (channel, i), input.getSample (channel, i)) << channel << ":" << i;
}

TEST (SignalFrame, VolumeScalesOnlyTheWetSignalByPlusMinus12Decibels)
{
    const auto input = makeNoise (9600, 0.5f);
    const auto unity = render (1.0f, 0.0f, input);
    const auto louder = render (1.0f, 1.0f, input);
    const auto quieter = render (1.0f, -1.0f, input);

    // At MIX 1 the output keeps 20 % of the dry signal; the rest is the wet signal raised by the gains.
    const auto plus12 = juce::Decibels::decibelsToGain (12.0f);
    int compared = 0;

    for (int channel = 0; channel < 2; ++channel)
        for (int i = rampLength; i < input.getNumSamples(); ++i)
        {
            const auto reference = wetPart (unity, input, 0.2f, channel, i);
            if (std::abs (reference) < 0.01f)
                continue;

            ++compared;
            ASSERT_NEAR (wetPart (louder, input, 0.2f, channel, i) / reference, plus12, 1.0e-3);
            ASSERT_NEAR (wetPart (quieter, input, 0.2f, channel, i) / reference, 1.0f / plus12, 1.0e-3);
        }

    EXPECT_GT (compared, 1000);
}

TEST (SignalFrame, MixOneRaisesTheWetSignalBy4Point8DecibelsAgainstMixHalf)
{
    const auto input = makeNoise (9600, 0.5f);
    const auto full = render (1.0f, 0.0f, input);
    const auto half = render (0.5f, 0.0f, input);

    // Wet share 0.8 with +4.8 dB against wet share 0.4 with +2.4 dB.
    const auto expectedRatio =
        (0.8f * juce::Decibels::decibelsToGain (4.8f)) / (0.4f * juce::Decibels::decibelsToGain (2.4f));

    for (int i = rampLength; i < input.getNumSamples(); ++i)
    {
        const auto reference = wetPart (half, input, 0.6f, 0, i);
        if (std::abs (reference) > 0.01f)
        {
            ASSERT_NEAR (wetPart (full, input, 0.2f, 0, i) / reference, expectedRatio, 1.0e-3) << i;
        }
    }
}

TEST (SignalFrame, AfterTheFirstPrepareTheMixerRampsFromFullyWetOverFiftyMilliseconds)
{
    // Two renders at MIX 0 that differ only in the wet gain give two equations per sample for the mixer's
    // wet proportion p and the wet signal w: out - dry = p (g w - dry) with g = 1 and g = +12 dB.
    auto input = makeStereo (4800, [] (int, int i) { return 0.5f + 0.25f * (float) std::sin (i * 0.01); });
    const auto plain = render (0.0f, 0.0f, input);
    const auto raised = render (0.0f, 1.0f, input);
    const auto g = juce::Decibels::decibelsToGain (12.0f);

    const auto proportionAt = [&] (int i) {
        const auto a = plain.getSample (0, i) - input.getSample (0, i);
        const auto b = raised.getSample (0, i) - input.getSample (0, i);
        return (g * a - b) / ((1.0f - g) * input.getSample (0, i));
    };

    EXPECT_NEAR (proportionAt (0), 1.0f - 1.0f / rampLength, 1.0e-3);
    EXPECT_NEAR (proportionAt (rampLength / 2 - 1), 0.5f, 1.0e-3);
    EXPECT_NEAR (proportionAt (rampLength - 1), 0.0f, 1.0e-4);
    EXPECT_EQ (plain.getSample (0, rampLength + 10), input.getSample (0, rampLength + 10));
}

TEST (SignalFrame, ALaterPrepareKeepsTheLastProportionWithoutARamp)
{
    TemplateProcessor processor;
    setParameter (processor, "MIX", 0.0f);
    processor.prepareToPlay (rate, blockSize);
    auto first = makeNoise (4800, 0.5f);
    processInBlocks (processor, first, blockSize);

    processor.prepareToPlay (rate, blockSize);
    const auto input = makeNoise (blockSize, 0.5f, 3);
    auto output = input;
    processInBlocks (processor, output, blockSize);

    for (int i = 0; i < blockSize; ++i)
        ASSERT_EQ (output.getSample (0, i), input.getSample (0, i)) << i;
}
