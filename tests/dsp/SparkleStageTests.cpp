/*
 * Pins down a pre-stage that delays both channels and adds a quarter of a high-pass, alone and
 * inside the whole chain. Some tests feed a prepared stage through processStage, with writeTargets
 * as the callback that supplies the delay targets; others set the smoothers by hand and call
 * process directly. The smoothers carry their position from block to block, so the order of
 * prepare, target and process decides the result. Expected delays are seconds times sample rate.
 */
#include <gtest/gtest.h>

#include "DspTestSupport.h"
#include "dsp/SparkleStage.h"
#include "helpers/ProcessorHarness.h"

namespace
{
    // The chain's per-block settings of the pre-stage, with the flag staying as it is.
    void writeTargets (SparkleStage& stage)
    {
        // With the flag off the factor is 0, so both targets become 0 samples; with it on at 44.1
        // kHz the left one is 44100 x 0.003 = 132.3.
        const float on = stage.sparkleOn ? 1.0f : 0.0f;
        stage.delaySmootherL.setTargetValue ((on * stage.sampleRate) * stage.delayTimeL);
        stage.delaySmootherR.setTargetValue ((on * stage.sampleRate) * stage.delayTimeR);
        stage.brightness.filter.snapToZero();
    }
} // namespace

TEST (SparkleStage, OffLeavesTheBlockUnchangedBitForBit)
{
    SparkleStage stage;
    stage.prepare (44100.0f, 512.0f, false);

    const auto input = makeNoise (4096, 0.9f);
    auto output = input;
    DspTest::processStage (stage, output, 512, [&] { writeTargets (stage); });

    EXPECT_TRUE (DspTest::identical (input, output));
}

// The left input 3 ms late (132.3 samples, truncated) and the right 17 ms late (749.7), each plus a quarter of
// its 2500 Hz high-pass.
TEST (SparkleStage, OnDelaysBy132And749SamplesAt44kAndAddsAQuarterOfTheHighPass)
{
    // A new stage for each channel keeps the smoother and filter state of one pass out of the
    // other.
    for (int channel = 0; channel < 2; ++channel)
    {
        SparkleStage stage;
        stage.prepare (44100.0f, 512.0f, true);

        auto output = DspTest::impulse (2048, channel);
        DspTest::processStage (stage, output, 512, [&] { writeTargets (stage); });

        const int delay = channel == 0 ? 132 : 749;
        auto expected = DspTest::impulse (2048, channel, 1.0f, delay);
        juce::dsp::FirstOrderTPTFilter<float> highPass;
        highPass.prepare ({ 44100.0, 512, 2 });
        highPass.setType (juce::dsp::FirstOrderTPTFilterType::highpass);
        highPass.setCutoffFrequency (2500.0f);

        for (int i = 0; i < 2048; ++i)
        {
            const auto x = expected.getSample (channel, i);
            expected.setSample (channel, i, x + 0.25f * highPass.processSample (channel, x));
        }

        for (int i = 0; i < 2048; ++i)
            ASSERT_NEAR (output.getSample (channel, i), expected.getSample (channel, i), 1.0e-7f)
                << channel << ":" << i;

        EXPECT_TRUE (DspTest::nonZeroSamples (output, 1 - channel).empty());
        // A figure worked out apart from the reference filter: the high-pass lets about 1 - 0.151
        // = 0.849 of the impulse through at once, so the peak is near 1 + 0.25 x 0.849 = 1.212.
        EXPECT_NEAR (output.getSample (channel, delay), 1.0f + 0.25f * (1.0f - 0.151f), 0.01f);
    }
}

TEST (SparkleStage, PreparedWhileOnTheDelaysStartDoubled)
{
    SparkleStage stage;
    stage.prepare (44100.0f, 512.0f, true);
    EXPECT_FLOAT_EQ (stage.delaySmootherL.getCurrentValue(), 132.3f);

    // A second prepare on the same object is expected to give twice the first: 2 x 132.3 = 264.6
    // on the left and 2 x 749.7 = 1499.4 on the right, with no ramp under way.
    stage.prepare (44100.0f, 512.0f, true);
    EXPECT_FLOAT_EQ (stage.delaySmootherL.getCurrentValue(), 264.6f);
    EXPECT_FLOAT_EQ (stage.delaySmootherR.getCurrentValue(), 1499.4f);
    EXPECT_FALSE (stage.delaySmootherL.isSmoothing());
}

TEST (SparkleStage, ABlockOfZeroSamplesDoesNotMoveTheDelays)
{
    SparkleStage stage;
    stage.prepare (48000.0f, 512.0f, true);
    // The new target leaves a ramp waiting from 144 (0.003 x 48000) to 0, so a process call that
    // advanced by even one sample would show.
    stage.delaySmootherL.setTargetValue (0.0f);

    juce::AudioBuffer<float> buffer (2, 16);
    juce::dsp::AudioBlock<float> block (buffer);
    auto empty = block.getSubBlock (0, 0);
    stage.process (empty);

    EXPECT_FLOAT_EQ (stage.delaySmootherL.getCurrentValue(), 144.0f);
}

// Through the chain: the pre-stage runs by this block's flag while its delay targets follow the last one.
TEST (SparkleStage, TheChainsDelayTargetsLagTheFlagByOneBlock)
{
    DspTest::ChainHarness harness;
    harness.prepare (44100.0f, 512);
    auto& sparkle = harness.chain().sparkleStage;

    juce::AudioBuffer<float> buffer (2, 512);
    buffer.clear();
    juce::dsp::AudioBlock<float> block (buffer);

    harness.processBlock (block);
    EXPECT_FALSE (sparkle.sparkleOn);

    harness.set ("SPARKLE", 1.0f);
    harness.processBlock (block);
    EXPECT_TRUE (sparkle.sparkleOn);
    EXPECT_EQ (sparkle.delaySmootherL.getTargetValue(), 0.0f);
    EXPECT_EQ (sparkle.delaySmootherR.getTargetValue(), 0.0f);
    EXPECT_LT (sparkle.delaySmootherL.getCurrentValue(), 132.3f); // moving toward 0 during that first block

    harness.processBlock (block);
    EXPECT_FLOAT_EQ (sparkle.delaySmootherL.getTargetValue(), 132.3f);
    EXPECT_FLOAT_EQ (sparkle.delaySmootherR.getTargetValue(), 749.7f);

    harness.set ("SPARKLE", 0.0f);
    harness.processBlock (block);
    EXPECT_FALSE (sparkle.sparkleOn);
    EXPECT_FLOAT_EQ (sparkle.delaySmootherL.getTargetValue(), 132.3f);
    // A new target does not move the current value of a smoother that has a ramp length, so the
    // same value after the next block means that no ramp step was taken.
    const auto standing = sparkle.delaySmootherL.getCurrentValue();

    harness.processBlock (block);
    EXPECT_EQ (sparkle.delaySmootherL.getTargetValue(), 0.0f);
    EXPECT_EQ (sparkle.delaySmootherL.getCurrentValue(), standing); // an idle stage does not advance
}

TEST (SparkleStage, DelayRampsTakeFloorOfEightyMillisecondsInSamples)
{
    // The exact products are 3528 and 3840. The counts here are one lower, as floor gives when
    // 0.08 is held as a float, which lies just under it: 3527.9999 becomes 3527.
    for (const auto& [rate, steps] : { std::pair { 44100.0f, 3527 }, std::pair { 48000.0f, 3839 } })
    {
        SparkleStage stage;
        stage.prepare (rate, 4096.0f, true);
        stage.delaySmootherL.setTargetValue (0.0f);
        stage.delaySmootherR.setTargetValue (0.0f);

        juce::AudioBuffer<float> silence (2, steps);
        silence.clear();
        juce::dsp::AudioBlock<float> block (silence);
        auto allButOne = block.getSubBlock (0, (size_t) steps - 1);
        // Stopping one sample short and then feeding one more pins the ramp's end to the exact
        // sample.
        stage.process (allButOne);
        EXPECT_TRUE (stage.delaySmootherL.isSmoothing()) << rate;

        auto last = block.getSubBlock ((size_t) steps - 1, 1);
        stage.process (last);
        EXPECT_FALSE (stage.delaySmootherL.isSmoothing()) << rate;
        EXPECT_FALSE (stage.delaySmootherR.isSmoothing()) << rate;
    }
}
