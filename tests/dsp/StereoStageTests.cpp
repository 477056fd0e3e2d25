/*
 * Runs noise, impulses and constants through the stereo stage and holds the output to simple
 * formulas: a scaled sum at -1, a separate delay per channel at +1, and the untouched input at 0.
 * The tests go through runStereo, which sets the amount from processStage's callback. The stage
 * keeps its mixer ramp between calls, so a second run on the same stage continues where the first
 * ended.
 */
#include <gtest/gtest.h>

#include "DspTestSupport.h"
#include "dsp/StereoStage.h"
#include "helpers/ProcessorHarness.h"

namespace
{
    // The buffer is taken by value, so the caller's input stays as it was and can be compared with
    // the returned output.
    juce::AudioBuffer<float> runStereo (StereoStage& stage,
                                        float amount,
                                        juce::AudioBuffer<float> buffer,
                                        int blockSize = 512)
    {
        DspTest::processStage (stage, buffer, blockSize, [&] { stage.amount = amount; });
        return buffer;
    }

    constexpr float foldGain = 0.70794576f; // -3 dB
} // namespace

// The mixer starts fully wet, so the fold is the whole output from the first block on.
TEST (StereoStage, MinusOneFoldsBothChannelsToPoint7079TimesLeftPlusHalfRight)
{
    StereoStage stage;
    stage.prepare (48000.0f, 512.0f);

    const auto input = makeNoise (4096, 0.8f);
    const auto output = runStereo (stage, -1.0f, input);

    for (int i = 0; i < input.getNumSamples(); ++i)
    {
        const auto expected = foldGain * (input.getSample (0, i) + 0.5f * input.getSample (1, i));
        ASSERT_NEAR (output.getSample (0, i), expected, 1.0e-6f) << i;
        ASSERT_EQ (output.getSample (1, i), output.getSample (0, i)) << i;
    }
}

// Delays are whole samples, cut off and not rounded: at 44.1 kHz 8.25 ms is 363.825 samples,
// expected as 363. At the other rates the products are whole, as in 0.00425 x 48000 = 204.
struct WideningRow
{
    const char* name;
    float sampleRate;
    int delayL, delayR;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// WideningRow.
void PrintTo (const WideningRow& row, std::ostream* out) { *out << row.name; }

class StereoWidening : public ::testing::TestWithParam<WideningRow>
{};

TEST_P (StereoWidening, PlusOneDelaysLeftBy4Point25AndRightBy8Point25Milliseconds)
{
    const auto& row = GetParam();

    for (int channel = 0; channel < 2; ++channel)
    {
        StereoStage stage;
        stage.prepare (row.sampleRate, 512.0f);
        const auto output = runStereo (stage, 1.0f, DspTest::impulse (row.delayR + 64, channel));

        const auto echoes = DspTest::nonZeroSamples (output, channel);
        ASSERT_EQ (echoes.size(), 1u) << "channel " << channel;
        EXPECT_EQ (echoes[0].first, channel == 0 ? row.delayL : row.delayR);
        // Exactly 1, as the single echo: no interpolation between samples and no dry signal mixed
        // in.
        EXPECT_EQ (echoes[0].second, 1.0f);
        EXPECT_TRUE (DspTest::nonZeroSamples (output, 1 - channel).empty());
    }
}

INSTANTIATE_TEST_SUITE_P (StereoStage,
                          StereoWidening,
                          ::testing::Values (WideningRow { "At44k", 44100.0f, 187, 363 },
                                             WideningRow { "At48k", 48000.0f, 204, 396 },
                                             WideningRow { "At8k", 8000.0f, 34, 66 },
                                             WideningRow { "At384k", 384000.0f, 1632, 3168 }),
                          [] (const auto& info) { return std::string (info.param.name); });

// From the fold to 0 the wet gain ramps down linearly over 0.05 s: 2205 samples at 44.1 kHz.
TEST (StereoStage, TheBlendRampsOverFiftyMilliseconds)
{
    StereoStage stage;
    stage.prepare (44100.0f, 512.0f);

    // Left 1, right 0: the fold puts 0.7079 on the right, the dry signal 0.
    const auto input = makeStereo (4096, [] (int channel, int) { return channel == 0 ? 1.0f : 0.0f; });
    // This run leaves the mixer settled on the fold; its output is dropped, and the ramp begins
    // with the first sample of the next run.
    runStereo (stage, -1.0f, input);
    const auto output = runStereo (stage, 0.0f, input);

    // Sample i has taken i + 1 steps, so sample 0 is at 2204/2205 of the fold and sample 2204 is
    // at 0.
    for (int i = 0; i < 2205; ++i)
        ASSERT_NEAR (output.getSample (1, i), foldGain * (1.0f - (float) (i + 1) / 2205.0f), 1.0e-4f) << i;

    for (int i = 2205; i < 4096; ++i)
    {
        ASSERT_EQ (output.getSample (1, i), 0.0f) << i;
        ASSERT_EQ (output.getSample (0, i), 1.0f) << i;
    }
}

TEST (StereoStage, ZeroLeavesTheSignalUnchangedOnceTheMixerHasRamped)
{
    StereoStage stage;
    stage.prepare (48000.0f, 480.0f);

    const auto input = makeNoise (4800, 0.5f);
    // At 48 kHz the 0.05 s ramp takes 2400 samples, so these 4800 finish it before the compared
    // run.
    runStereo (stage, 0.0f, input, 480);
    const auto output = runStereo (stage, 0.0f, input, 480);

    EXPECT_TRUE (DspTest::identical (input, output));
}

TEST (StereoStage, ValuesBeyondTheRangeActAsTheirLimits)
{
    const auto input = makeNoise (4096, 0.5f);

    for (const auto& [beyond, limit] : { std::pair { 3.0f, 1.0f }, std::pair { -7.5f, -1.0f } })
    {
        StereoStage outside, atLimit;
        outside.prepare (48000.0f, 512.0f);
        atLimit.prepare (48000.0f, 512.0f);

        EXPECT_TRUE (DspTest::identical (runStereo (outside, beyond, input), runStereo (atLimit, limit, input)))
            << beyond;
    }
}
