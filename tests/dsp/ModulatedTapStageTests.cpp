/*
 * Measures the tap times, gains and signs of the reflective, swirl and choral stages from their
 * impulse responses. Oscillators are held by zeroing their increments after prepare(), which turns
 * moving taps into fixed ones whose positions can be worked out from milliseconds and sample rate.
 * expectEchoes then accounts for every sample of one channel, expected echo or not. Further tests
 * cover what a second prepare() keeps and clears, and what happens to a third channel.
 */
#include <gtest/gtest.h>

#include "DspTestSupport.h"
#include "dsp/ChoralStage.h"
#include "dsp/ReflectiveStage.h"
#include "dsp/SwirlStage.h"
#include "helpers/ProcessorHarness.h"

namespace
{
    struct Echo
    {
        // Sample index counted from the start of the buffer, where the impulse sits.
        int at;
        float value;
    };

    // The echoes of a unit impulse: every listed one within `tolerance`, and nothing else above `floor`.
    void expectEchoes (const juce::AudioBuffer<float>& response,
                       int channel,
                       const std::vector<Echo>& echoes,
                       float tolerance,
                       float floor)
    {
        // Starts at index 0, which no caller lists as an echo, so dry signal above the floor would
        // fail: these stages put out the delayed sound alone.
        for (int i = 0; i < response.getNumSamples(); ++i)
        {
            const auto sample = response.getSample (channel, i);
            const auto echo = std::find_if (echoes.begin(), echoes.end(), [i] (const Echo& e) { return e.at == i; });

            if (echo != echoes.end())
                EXPECT_NEAR (sample, echo->value, tolerance) << "channel " << channel << " at " << i;
            else
                ASSERT_LE (std::abs (sample), floor) << "channel " << channel << " at " << i;
        }
    }

    // Call it after prepare(), which sets the increments from the rates and would undo it. The
    // phase stays where it is, 0 in a new stage.
    template <typename Stage>
    void holdOscillators (Stage& stage)
    {
        for (auto& oscillator : stage.oscillators)
            oscillator.increment = 0.0;
    }

    // The responses to a unit impulse on the left and on the right, each from a fresh stage at 48 kHz with its
    // high-pass off and its oscillators held at phase 0.
    template <typename Stage>
    std::pair<juce::AudioBuffer<float>, juce::AudioBuffer<float>> heldImpulseResponses (int length)
    {
        std::pair responses { DspTest::impulse (length, 0), DspTest::impulse (length, 1) };

        for (auto* buffer : { &responses.first, &responses.second })
        {
            // A new stage for each side, so the tail of the left response cannot run into the
            // right one.
            Stage stage;
            stage.prepare (48000.0f, 512.0f);
            holdOscillators (stage);
            DspTest::processStage (stage, *buffer, 512, [&] { stage.highPassOn = 0; });
        }

        return responses;
    }

    // Each of the four taps carries a quarter of the sum, and the block gain of 1.2589254 is +2
    // dB: about 0.3147 together.
    const float tapGain = 0.25f * 1.2589254f;
} // namespace

TEST (ReflectiveStage, ImpulseResponseAt44kHasItsFourTapsOnTheLeftOnly)
{
    ReflectiveStage stage;
    stage.prepare (44100.0f, 512.0f);

    auto buffer = DspTest::impulse (2048, 0);
    // The oscillators run freely here; with the amount at 0 the taps still stay in place.
    DspTest::processStage (stage, buffer, 512, [&] {
        stage.highPassOn = 0;
        stage.effectAmount = 0.0f;
        stage.amountSmoother.setTargetValue (0.0f);
    });

    // Taps of 11, 15, 23 and 31 ms with the fraction dropped: 15 ms is 661.5 samples at 44.1 kHz
    // and lands at 661.
    expectEchoes (buffer,
                  0,
                  { { 485, -0.3147f }, { 661, 0.3147f }, { 1014, -0.3147f }, { 1367, 0.3147f } },
                  1.0e-4f,
                  0.0f);
    EXPECT_TRUE (DspTest::nonZeroSamples (buffer, 1).empty());
}

TEST (ReflectiveStage, VantrelLengthensEveryTapByUpToFortySevenAndAHalfPercent)
{
    ReflectiveStage stage;
    stage.prepare (48000.0f, 512.0f);
    holdOscillators (stage);

    // Settle the amount at 1 first, then send the impulse.
    juce::AudioBuffer<float> settle (2, 8192);
    // 8192 samples outlast the amount's 80 ms ramp, about 3840 samples at 48 kHz. An impulse sent
    // during the ramp would meet taps that are still moving.
    settle.clear();
    const auto settings = [&] {
        stage.highPassOn = 0;
        stage.amountSmoother.setTargetValue (1.0f);
    };
    DspTest::processStage (stage, settle, 512, settings);

    // The same stage continues, so the amount is already 1. For the first tap 17 ms is 816
    // samples, and 816 x 1.475 = 1203.6 lands at 1203.
    auto buffer = DspTest::impulse (4096, 1);
    DspTest::processStage (stage, buffer, 512, settings);

    // Right taps 17, 29, 23, 11 ms at 48 kHz, times 1.475.
    expectEchoes (buffer,
                  1,
                  { { 1203, tapGain }, { 2053, -tapGain }, { 1628, tapGain }, { 778, -tapGain } },
                  1.0e-5f,
                  0.0f);
}

TEST (SwirlStage, HeldOscillatorsLeaveTheBareTapTimes)
{
    // Long enough for the latest tap, 56 ms or 2688 samples.
    const auto [left, right] = heldImpulseResponses<SwirlStage> (3072);

    // 9, 41, 56, 21 ms and 19, 23, 38, 35 ms; the single-precision tap times land within a sample's thousandth.
    expectEchoes (left,
                  0,
                  { { 432, tapGain }, { 1968, -tapGain }, { 2688, tapGain }, { 1008, -tapGain } },
                  1.0e-3f,
                  1.0e-3f);
    expectEchoes (right,
                  1,
                  { { 912, tapGain }, { 1104, -tapGain }, { 1824, tapGain }, { 1680, -tapGain } },
                  1.0e-3f,
                  1.0e-3f);
}

// The first pass inverts 0.9 of the input into the second line and adds 0.1 of itself to the output; the
// second pass adds 0.9 of its echo of that.
TEST (ChoralStage, EchoesAreMinusPointZeroNineThenMinusPointEightOneAtTheSumOfBothDelays)
{
    const auto [left, right] = heldImpulseResponses<ChoralStage> (2048);

    // Left 15 ms then 7 ms, right 7 ms then 12 ms.
    expectEchoes (left, 0, { { 720, -0.09f }, { 1056, -0.81f } }, 1.0e-6f, 0.0f);
    expectEchoes (right, 1, { { 336, -0.09f }, { 912, -0.81f } }, 1.0e-6f, 0.0f);
    EXPECT_TRUE (DspTest::nonZeroSamples (left, 1).empty());
    EXPECT_TRUE (DspTest::nonZeroSamples (right, 0).empty());
}

TEST (ModulatedTapStages, PreparingAgainKeepsThePhasesAndClearsTheLines)
{
    SwirlStage stage;
    stage.prepare (48000.0f, 512.0f);

    // A second of noise fills the delay lines and moves the oscillators away from their starting
    // phases.
    auto noise = makeNoise (48000, 0.5f);
    DspTest::processStage (stage, noise, 512);

    std::array<double, 4> phases {};
    for (size_t k = 0; k < phases.size(); ++k)
        phases[k] = stage.oscillators[k].phase;

    // Shows that the phase has moved; were it still 0, keeping it and resetting it would look the
    // same.
    EXPECT_GT (phases[0], 0.2);

    stage.prepare (44100.0f, 256.0f);

    for (size_t k = 0; k < phases.size(); ++k)
    {
        EXPECT_EQ (stage.oscillators[k].phase, phases[k]);
        EXPECT_EQ (stage.oscillators[k].sampleRate, 44100.0);
        // The rate is widened to double before the division, as exact equality requires the same
        // arithmetic as in the stage.
        EXPECT_EQ (stage.oscillators[k].increment, (double) stage.lfoRates[k] / 44100.0);
    }

    // One second is far longer than the longest tap, so old noise left in a line would come out
    // within it.
    juce::AudioBuffer<float> silence (2, 44100);
    silence.clear();
    DspTest::processStage (stage, silence, 256);
    EXPECT_TRUE (DspTest::nonZeroSamples (silence, 0).empty());
    EXPECT_TRUE (DspTest::nonZeroSamples (silence, 1).empty());
}

TEST (ModulatedTapStages, ChannelsBeyondTheSecondTakeOnlyTheBlockGain)
{
    ReflectiveStage reflective;
    SwirlStage swirl;
    ChoralStage choral;
    reflective.prepare (48000.0f, 64.0f);
    swirl.prepare (48000.0f, 64.0f);
    choral.prepare (48000.0f, 64.0f);

    const auto third = [] (auto& stage) {
        juce::AudioBuffer<float> buffer (3, 64);
        buffer.clear();
        buffer.setSample (2, 10, 0.5f);
        juce::dsp::AudioBlock<float> block (buffer);
        // The high-pass is on, so a third channel that comes back with just the gain also shows
        // that the filter leaves it alone.
        stage.highPassOn = 1;
        stage.process (block);
        return buffer.getSample (2, 10);
    };

    EXPECT_FLOAT_EQ (third (reflective), 0.5f * 1.2589254f);
    EXPECT_FLOAT_EQ (third (swirl), 0.5f * 1.2589254f);
    // The choral stage applies no block gain, so its third channel comes back as it went in.
    EXPECT_FLOAT_EQ (third (choral), 0.5f);
}
