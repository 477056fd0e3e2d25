// The chain around its stages: mode switching, per-block settings of the stages and what every sample rate,
// block size and input must survive.

#include <gtest/gtest.h>

#include "DspTestSupport.h"
#include "helpers/ProcessorHarness.h"

namespace
{
    constexpr int blockSize = 512;

    const char* const modeNames[] = { "Vantrel", "Reflective", "Choral", "Swirl" };

    struct Settings
    {
        int mode = 1;
        float sparkle = 0.0f;
        float stereo = 0.0f;
        float vantrel = 0.6f;
        int maximumBlock = blockSize;
    };

    // A harness at the given rate, its parameters set before it is prepared (as a host restores a project).
    std::unique_ptr<DspTest::ChainHarness> makeChain (float sampleRate, const Settings& settings)
    {
        auto harness = std::make_unique<DspTest::ChainHarness>();
        harness->set ("MODE", (float) settings.mode);
        harness->set ("VANTREL", settings.vantrel);
        harness->set ("MIX", 1.0f);
        harness->set ("SPARKLE", settings.sparkle);
        harness->set ("STEREO", settings.stereo);
        harness->prepare (sampleRate, settings.maximumBlock);
        return harness;
    }

    // Runs `count` silent blocks through the harness.
    void processSilence (DspTest::ChainHarness& harness, int count)
    {
        juce::AudioBuffer<float> buffer (2, blockSize);

        for (int i = 0; i < count; ++i)
        {
            buffer.clear();
            juce::dsp::AudioBlock<float> block (buffer);
            harness.processBlock (block);
        }
    }

    juce::AudioBuffer<float> slice (const juce::AudioBuffer<float>& buffer, int start, int length)
    {
        juce::AudioBuffer<float> part (buffer.getNumChannels(), length);
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            part.copyFrom (channel, 0, buffer, channel, start, length);
        return part;
    }

    struct SwitchRow
    {
        const char* name;
        int mode;
        int other;
    };

    void PrintTo (const SwitchRow& row, std::ostream* out) { *out << row.name; }

    class ModeSwitch : public ::testing::TestWithParam<SwitchRow>
    {};
} // namespace

// A stage that was switched away from and back continues as if the blocks in between had not been there: its
// lines, phases and ramps stood still. Compared with a chain that ran the stage throughout on the same input
// (the mixers' ramps are over by then, so the frame around the stage is the same).
TEST_P (ModeSwitch, TheReselectedStageContinuesFromWhereItWasLeft)
{
    const auto& row = GetParam();
    const auto input = makeNoise (16 * blockSize, 0.5f);

    auto switching = makeChain (48000.0f, { row.mode });
    auto steady = makeChain (48000.0f, { row.mode });

    auto first = slice (input, 0, 8 * blockSize);
    auto firstSteady = first;
    switching->process (first, blockSize);
    steady->process (firstSteady, blockSize);

    switching->set ("MODE", (float) row.other);
    auto between = slice (input, 8 * blockSize, 4 * blockSize);
    switching->process (between, blockSize);

    switching->set ("MODE", (float) row.mode);
    auto last = slice (input, 12 * blockSize, 4 * blockSize);
    auto lastSteady = last;
    switching->process (last, blockSize);
    steady->process (lastSteady, blockSize);

    EXPECT_TRUE (DspTest::identical (last, lastSteady));
    EXPECT_FALSE (DspTest::identical (last, slice (input, 12 * blockSize, 4 * blockSize)));
}

INSTANTIATE_TEST_SUITE_P (EffectChain,
                          ModeSwitch,
                          ::testing::Values (SwitchRow { "VantrelAfterReflective", 0, 1 },
                                             SwitchRow { "ReflectiveAfterChoral", 1, 2 },
                                             SwitchRow { "ChoralAfterSwirl", 2, 3 },
                                             SwitchRow { "SwirlAfterVantrel", 3, 0 }),
                          [] (const auto& info) { return std::string (info.param.name); });

class EveryMode : public ::testing::TestWithParam<int>
{};

TEST_P (EveryMode, ABlockOfZeroSamplesChangesNothing)
{
    const auto input = makeNoise (8 * blockSize, 0.5f);
    auto plain = input;
    auto interrupted = input;

    const Settings settings { GetParam(), 1.0f, 0.7f };
    auto reference = makeChain (44100.0f, settings);
    auto withEmptyBlocks = makeChain (44100.0f, settings);

    reference->process (plain, blockSize);

    DspTest::forEachBlock (interrupted, blockSize, [&] (juce::dsp::AudioBlock<float>& block) {
        auto empty = block.getSubBlock (0, 0);
        withEmptyBlocks->processBlock (empty);
        withEmptyBlocks->processBlock (block);
    });

    EXPECT_TRUE (DspTest::identical (plain, interrupted));
}

// Every block size up to the prepared maximum, in one run, gives what whole blocks give (up to the per-block
// clearing of near-zero filter states). Both runs start alike until the stages' ramps are over: the choral
// oscillators take their rate from where the ramp stands at each block's start.
TEST_P (EveryMode, EveryBlockSizeUpToThePreparedMaximumWorks)
{
    constexpr int maximum = 256;
    constexpr int warmUp = 16 * maximum;
    constexpr int varied = maximum * (maximum + 1) / 2;
    const Settings settings { GetParam(), 1.0f, 1.0f, 0.6f, maximum };

    const auto input = makeNoise (warmUp + varied, 0.5f);
    auto wholeBlocks = input;
    auto everySize = input;

    auto reference = makeChain (48000.0f, settings);
    reference->process (wholeBlocks, maximum);

    auto harness = makeChain (48000.0f, settings);
    juce::dsp::AudioBlock<float> all (everySize);

    for (int start = 0; start < warmUp; start += maximum)
    {
        auto block = all.getSubBlock ((size_t) start, (size_t) maximum);
        harness->processBlock (block);
    }

    for (int size = 0, start = warmUp; size <= maximum; start += size, ++size)
    {
        auto block = all.getSubBlock ((size_t) start, (size_t) size);
        harness->processBlock (block);
    }

    float largest = 0.0f;

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < input.getNumSamples(); ++i)
            largest =
                juce::jmax (largest, std::abs (everySize.getSample (channel, i) - wholeBlocks.getSample (channel, i)));

    EXPECT_LT (largest, 1.0e-4f);
}

TEST_P (EveryMode, NonFiniteInputDoesNotCrashAndPassesWithin600Milliseconds)
{
    auto harness = makeChain (48000.0f, { GetParam(), 1.0f, -0.5f });

    auto poisoned = makeNoise (blockSize, 0.5f);
    poisoned.setSample (0, 7, std::numeric_limits<float>::quiet_NaN());
    poisoned.setSample (1, 9, std::numeric_limits<float>::infinity());
    poisoned.setSample (0, 300, -std::numeric_limits<float>::infinity());
    harness->process (poisoned, blockSize);

    auto after = makeNoise (48000, 0.5f);
    harness->process (after, blockSize);

    EXPECT_TRUE (DspTest::allFinite (slice (after, 28800, 48000 - 28800)));
}

INSTANTIATE_TEST_SUITE_P (EffectChain, EveryMode, ::testing::Values (0, 1, 2, 3), [] (const auto& info) {
    return std::string (modeNames[info.param]);
});

struct RateRow
{
    const char* name;
    float sampleRate;
};

void PrintTo (const RateRow& row, std::ostream* out) { *out << row.name; }

class EverySampleRate : public ::testing::TestWithParam<RateRow>
{};

// The delay lines are sized for the prepared rate; at full VANTREL and both STEREO directions, with SPARKLE,
// every mode keeps every read inside its line and gives finite output from loud noise.
TEST_P (EverySampleRate, EveryModeRunsWithFiniteOutput)
{
    const auto rate = GetParam().sampleRate;
    const auto length = (int) (rate * 0.25f);

    for (int mode = 0; mode < 4; ++mode)
        for (const float stereo : { -1.0f, 1.0f })
        {
            auto harness = makeChain (rate, { mode, 1.0f, stereo, 1.0f, 1024 });

            auto buffer = makeNoise (length, 4.0f);
            harness->process (buffer, 1024);

            EXPECT_TRUE (DspTest::allFinite (buffer)) << modeNames[mode] << " stereo " << stereo;
        }
}

INSTANTIATE_TEST_SUITE_P (EffectChain,
                          EverySampleRate,
                          ::testing::Values (RateRow { "At8k", 8000.0f },
                                             RateRow { "At11k", 11025.0f },
                                             RateRow { "At22k", 22050.0f },
                                             RateRow { "At44k", 44100.0f },
                                             RateRow { "At48k", 48000.0f },
                                             RateRow { "At88k", 88200.0f },
                                             RateRow { "At96k", 96000.0f },
                                             RateRow { "At176k", 176400.0f },
                                             RateRow { "At192k", 192000.0f },
                                             RateRow { "At352k", 352800.0f },
                                             RateRow { "At384k", 384000.0f }),
                          [] (const auto& info) { return std::string (info.param.name); });

TEST (EffectChain, ChannelsOtherThanTheFirstTwoAreLeftAlone)
{
    auto harness = makeChain (48000.0f, { 0 });

    juce::AudioBuffer<float> three (3, blockSize);
    three.clear();
    three.setSample (2, 5, 0.25f);
    juce::dsp::AudioBlock<float> block (three);
    harness->processBlock (block);
    EXPECT_EQ (three.getSample (2, 5), 0.25f);

    juce::AudioBuffer<float> mono (1, blockSize);
    mono.clear();
    mono.setSample (0, 5, 0.25f);
    juce::dsp::AudioBlock<float> monoBlock (mono);
    harness->processBlock (monoBlock);
    EXPECT_EQ (mono.getSample (0, 5), 0.25f);
}

// The choral oscillators run at lfoRates x (1 + 1.5 a), a being where the stage's amount ramp stands.
TEST (EffectChain, ChoralOscillatorsSpeedUpWithTheAmountRamp)
{
    auto harness = makeChain (48000.0f, { 2 });
    auto& choral = harness->chain().choralStage;

    // Prepared at VANTREL 0.6, the ramp starts at 0.
    processSilence (*harness, 1);
    EXPECT_EQ (choral.oscillators[0].increment, (double) (0.147f * (1.5f * 0.0f) + 0.147f) / 48000.0);

    processSilence (*harness, 8);

    // VANTREL as the parameter tree holds it.
    const float a = choral.effectAmount;
    EXPECT_NEAR (a, 0.6f, 1.0e-6f);
    EXPECT_EQ (choral.amount, a);
    EXPECT_EQ (choral.oscillators[0].increment, (double) (0.147f * (1.5f * a) + 0.147f) / 48000.0);
    EXPECT_EQ (choral.oscillators[1].increment, (double) (0.11f * (1.5f * a) + 0.11f) / 48000.0);
}

// The swirl increments are recomputed only in a block whose VANTREL differs from where the ramp stands.
TEST (EffectChain, SwirlIncrementsChangeOnlyWhileTheAmountIsOnItsWay)
{
    auto harness = makeChain (48000.0f, { 3 });
    auto& swirl = harness->chain().swirlStage;

    processSilence (*harness, 10);

    EXPECT_EQ (swirl.oscillators[0].increment, (double) (0.0037f * swirl.effectAmount + 0.21f) / 48000.0);

    // At rest: a marker survives the next block.
    swirl.oscillators[0].increment = 1.0e-7;
    processSilence (*harness, 1);
    EXPECT_EQ (swirl.oscillators[0].increment, 1.0e-7);

    harness->set ("VANTREL", 0.2f);
    processSilence (*harness, 1);
    EXPECT_NEAR (swirl.effectAmount, 0.2f, 1.0e-6f);
    EXPECT_EQ (swirl.oscillators[0].increment, (double) (0.0037f * swirl.effectAmount + 0.21f) / 48000.0);
    EXPECT_EQ (swirl.oscillators[3].increment, (double) (0.0037f * swirl.effectAmount + 0.21f) / 48000.0);
}
