/*
 * Checks the feedback stage and its limiter by sample-exact measurements. FeedbackFixture prepares
 * one stage and hands processStage a callback that writes the effect amount, high-pass switch and
 * delay targets; the stage keeps its loop contents between calls, so successive buffers continue
 * one signal. Impulses measure delay and loop gain, noise measures the bound on what the loop
 * adds, and a NaN followed by silence measures recovery. The limiter tests call processSample
 * directly and depend on the exact number of calls made since prepare.
 */
#include <gtest/gtest.h>

#include "DspTestSupport.h"
#include "dsp/FeedbackLimiter.h"
#include "dsp/FeedbackStage.h"
#include "helpers/ProcessorHarness.h"

namespace
{
    // The stage as the chain drives it, with the high-pass switched as asked.
    struct FeedbackFixture
    {
        FeedbackFixture (float sampleRate, float vantrel, bool highPassOn)
            : vantrel (vantrel)
            , highPassOn (highPassOn)
        {
            // Matches the block length of 512 that process() passes on.
            stage.prepare (sampleRate, 512.0f);
        }

        void process (juce::AudioBuffer<float>& buffer)
        {
            DspTest::processStage (stage, buffer, 512, [this] {
                stage.effectAmount = vantrel;
                stage.highPassOn = highPassOn ? 1 : 0;
                // The smoothers work in samples: 0.012 s at 48 kHz would be a target of 576.
                stage.delaySmootherL.setTargetValue (stage.sampleRate * stage.delayTimeL);
                stage.delaySmootherR.setTargetValue (stage.sampleRate * stage.delayTimeR);
            });
        }

        FeedbackStage stage;
        float vantrel;
        bool highPassOn;
    };

    struct EchoRow
    {
        // Also becomes the test's suffix, so it must be unique and hold letters, digits or
        // underscores.
        const char* name;
        float sampleRate;
        float vantrel;
        // Whole samples with the fraction dropped: 12 ms at 44.1 kHz is 529.2, so 529, and 17 ms
        // is 749.7, so 749.
        int delayL, delayR;
        // Signed, because the loop inverts: a feedback of 0.35 gives -0.35 x 1.2232 = -0.428.
        float echoRatio;
    };

    void PrintTo (const EchoRow& row, std::ostream* out) { *out << row.name; }

    class FeedbackEchoes : public ::testing::TestWithParam<EchoRow>
    {};
} // namespace

// Below the first compressor's threshold both compressors pass the loop unchanged: each echo is the one before
// times -feedback x 1.2232 (the limiter's make-up gain).
TEST_P (FeedbackEchoes, EachEchoIsTheOneBeforeTimesTheLoopGain)
{
    const auto& row = GetParam();
    constexpr float input = 0.01f;

    for (int channel = 0; channel < 2; ++channel)
    {
        const int delay = channel == 0 ? row.delayL : row.delayR;
        // Just long enough for indices 0 to 4 x delay: the impulse itself and four echoes, hence
        // the five values asserted below.
        auto buffer = DspTest::impulse (4 * delay + 1, channel, input);
        // The high-pass stays off, as its decaying response would put non-zero samples between the
        // echoes.
        FeedbackFixture fixture (row.sampleRate, row.vantrel, false);
        fixture.process (buffer);

        const auto echoes = DspTest::nonZeroSamples (buffer, channel);
        ASSERT_EQ (echoes.size(), 5u) << "channel " << channel;

        float expected = input;

        for (int k = 0; k < 5; ++k)
        {
            EXPECT_EQ (echoes[(size_t) k].first, k * delay) << "channel " << channel;
            // Entry 0 is the dry impulse, compared with the input itself; the later ones are
            // compared with their measured predecessor, so rounding does not add up over the
            // echoes.
            EXPECT_NEAR (echoes[(size_t) k].second / expected, k == 0 ? 1.0f : row.echoRatio, 5.0e-4f) << "echo " << k;
            expected = echoes[(size_t) k].second;
        }
    }
}

// The ratios fit a feedback of 0.35 + 0.5 x vantrel. At vantrel 1 it is 0.85 x 1.2232 = 1.040, so
// those echoes grow, yet from 0.01 the fourth reaches only about 0.0117.
INSTANTIATE_TEST_SUITE_P (FeedbackStage,
                          FeedbackEchoes,
                          ::testing::Values (EchoRow { "Vantrel0At44k", 44100.0f, 0.0f, 529, 749, -0.428f },
                                             EchoRow { "Vantrel1At44k", 44100.0f, 1.0f, 529, 749, -1.040f },
                                             EchoRow { "Vantrel0At48k", 48000.0f, 0.0f, 576, 816, -0.428f },
                                             EchoRow { "HalfAt48k", 48000.0f, 0.5f, 576, 816, -0.6 * 1.2232f }),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST (FeedbackStage, NoOutputDiffersFromItsHighPassedInputByMoreThanOne)
{
    auto input = makeNoise (44100, 8.0f);
    auto output = input;

    FeedbackFixture fixture (44100.0f, 1.0f, true);
    fixture.process (output);

    // The same high-pass, block by block as the stage runs it.
    juce::dsp::FirstOrderTPTFilter<float> highPass;
    // Rate, block length and cutoff must match the stage's filter, or the difference below would
    // contain filter error as well as the loop's share.
    highPass.prepare ({ 44100.0, 512, 2 });
    highPass.setType (juce::dsp::FirstOrderTPTFilterType::highpass);
    highPass.setCutoffFrequency (100.0f);
    DspTest::forEachBlock (input, 512, [&] (juce::dsp::AudioBlock<float>& block) {
        highPass.process (juce::dsp::ProcessContextReplacing<float> (block));
    });

    float largest = 0.0f;

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < input.getNumSamples(); ++i)
        {
            const auto difference = std::abs (output.getSample (channel, i) - input.getSample (channel, i));
            // The allowance grows with the sample, since the rounding of a float sum does: at 8 it
            // is 8.0e-6.
            ASSERT_LE (difference, 1.0f + 1.0e-6f * std::abs (input.getSample (channel, i))) << channel << ":" << i;
            largest = juce::jmax (largest, difference);
        }

    // The loop does reach the clamp with this input.
    EXPECT_GT (largest, 0.99f);
}

// Vantrel 1 has a loop gain above one, so even a tiny residue would grow instead of dying out.
TEST (FeedbackStage, SilenceGivesSilence)
{
    juce::AudioBuffer<float> buffer (2, 8192);
    buffer.clear();

    FeedbackFixture fixture (48000.0f, 1.0f, true);
    fixture.process (buffer);

    EXPECT_TRUE (DspTest::nonZeroSamples (buffer, 0).empty());
    EXPECT_TRUE (DspTest::nonZeroSamples (buffer, 1).empty());
}

// A NaN in the input must not stay in the loop: once it has passed, the echoes of later input come back.
TEST (FeedbackStage, TheLoopRecoversFromANonFiniteInput)
{
    FeedbackFixture fixture (48000.0f, 0.0f, true);

    auto poisoned = makeNoise (512, 0.1f);
    poisoned.setSample (0, 100, std::numeric_limits<float>::quiet_NaN());
    poisoned.setSample (1, 100, std::numeric_limits<float>::infinity());
    fixture.process (poisoned);

    // One second is about 83 round trips of the left delay of 576 samples, ample for a trapped NaN
    // to show.
    juce::AudioBuffer<float> rest (2, 48000);
    rest.clear();
    fixture.process (rest);

    auto later = DspTest::impulse (2000, 0, 0.01f);
    fixture.process (later);

    EXPECT_TRUE (DspTest::allFinite (rest));
    EXPECT_TRUE (DspTest::allFinite (later));
    // The first left echo of the impulse at 0. A loop that had merely gone mute would pass the two
    // finite checks but not this one.
    EXPECT_NE (later.getSample (0, 576), 0.0f);
}

TEST (FeedbackLimiter, MakeUpGainRampsFromItsFirstSettingOverOneMillisecond)
{
    FeedbackLimiter limiter;
    limiter.prepare ({ 44100.0, 512, 2 });
    limiter.setThreshold (2.0f);
    limiter.setRelease (50.0f);

    // Prepared at the construction threshold of -10 dB the make-up is 10^0.6875; the ramp of 44 steps leads to
    // 10^0.0875, one step per call whichever the channel.
    const float first = limiter.processSample (0, 0.1f);
    EXPECT_LT (first, 0.1f * 4.87f);
    EXPECT_GT (first, 0.1f * 4.7f);

    // These 41 calls bring the count to 42. The next call is step 43, still above the final gain,
    // and the one after it is step 44, which lands on it.
    for (int step = 1; step < 42; ++step)
        limiter.processSample (step % 2, 0.1f);

    EXPECT_GT (limiter.processSample (1, 0.1f), 0.1f * 1.2233f);
    EXPECT_NEAR (limiter.processSample (0, 0.1f), 0.1f * 1.2232f, 1.0e-5f);

    // A second preparation finds the settings unchanged: no ramp.
    limiter.prepare ({ 44100.0, 512, 2 });
    limiter.setThreshold (2.0f);
    limiter.setRelease (50.0f);
    EXPECT_NEAR (limiter.processSample (0, 0.1f), 0.1f * 1.2232f, 1.0e-5f);
}

TEST (FeedbackLimiter, HoldsALoudSteadyInputNearTwoDecibelsBeforeTheMakeUp)
{
    FeedbackLimiter limiter;
    limiter.prepare ({ 48000.0, 512, 2 });
    limiter.setThreshold (2.0f);
    limiter.setRelease (50.0f);

    float left = 0.0f, right = 0.0f;

    // One second per channel lets the gain settle; only the last pair is judged. The opposite
    // signs show that each channel keeps its polarity.
    for (int i = 0; i < 48000; ++i)
    {
        left = limiter.processSample (0, 1000.0f);
        right = limiter.processSample (1, -1000.0f);
    }

    // +2 dB (1.259) after the make-up of 1.2232: about 1.54.
    EXPECT_NEAR (left, 1.54f, 0.01f);
    EXPECT_NEAR (right, -1.54f, 0.01f);
}
