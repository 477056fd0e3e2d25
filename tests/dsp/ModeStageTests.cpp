// Properties that every mode stage shares, tested on all four.

#include <gtest/gtest.h>

#include "DspTestSupport.h"
#include "dsp/ChoralStage.h"
#include "dsp/FeedbackStage.h"
#include "dsp/ReflectiveStage.h"
#include "dsp/SwirlStage.h"
#include "helpers/ProcessorHarness.h"

namespace
{
    // What the chain writes into each stage before a block (the parts these tests need), and the stage's own
    // 80 ms ramp.
    template <typename Stage>
    struct StageTraits
    {
        // The primary template serves stages that ramp their effect amount through amountSmoother;
        // a stage that ramps something else needs a specialisation.
        static void writeBlockSettings (Stage& stage, float vantrel)
        {
            stage.effectAmount = vantrel;
            stage.highPassOn = 1;
            stage.amountSmoother.setTargetValue (vantrel);
        }

        // Returns a reference into the stage, so a test can watch the ramp move as the stage
        // processes.
        static juce::SmoothedValue<float>& ramp (Stage& stage) { return stage.amountSmoother; }
    };

    // The feedback stage is observed through its delay smoothers instead, whose targets are in
    // samples.
    template <>
    struct StageTraits<FeedbackStage>
    {
        static void writeBlockSettings (FeedbackStage& stage, float vantrel)
        {
            stage.effectAmount = vantrel;
            stage.highPassOn = 1;
            stage.delaySmootherL.setTargetValue (stage.sampleRate * stage.delayTimeL);
            stage.delaySmootherR.setTargetValue (stage.sampleRate * stage.delayTimeR);
        }

        static juce::SmoothedValue<float>& ramp (FeedbackStage& stage) { return stage.delaySmootherL; }
    };

    template <typename Stage>
    class ModeStage : public ::testing::Test
    {
    protected:
        // Used both for prepare() and for cutting up the buffers in run(), so the two agree.
        static constexpr int blockSize = 256;

        // Hands each caller a new, prepared stage, so no delay contents or ramp position leak from
        // one check into the next.
        static std::unique_ptr<Stage> makeStage (float sampleRate = 48000.0f)
        {
            auto stage = std::make_unique<Stage>();
            stage->prepare (sampleRate, (float) blockSize);
            return stage;
        }

        static void run (Stage& stage, juce::AudioBuffer<float>& buffer, float vantrel = 0.7f)
        {
            DspTest::processStage (stage, buffer, blockSize, [&] {
                StageTraits<Stage>::writeBlockSettings (stage, vantrel);
            });
        }
    };

    using ModeStages = ::testing::Types<FeedbackStage, ReflectiveStage, ChoralStage, SwirlStage>;

    class StageNames
    {
    public:
        // GoogleTest calls this for each type in the list. The last return takes whatever the
        // tests above it did not match, so a new stage needs its own branch to avoid being
        // reported as Swirl.
        template <typename T>
        static std::string GetName (int)
        {
            if (std::is_same_v<T, FeedbackStage>)
                return "Feedback";
            if (std::is_same_v<T, ReflectiveStage>)
                return "Reflective";
            if (std::is_same_v<T, ChoralStage>)
                return "Choral";
            return "Swirl";
        }
    };
} // namespace

TYPED_TEST_SUITE (ModeStage, ModeStages, StageNames);

TYPED_TEST (ModeStage, ASignalOnOneChannelNeverReachesTheOther)
{
    for (int channel = 0; channel < 2; ++channel)
    {
        // A sine of 0.05 radians per sample, about 382 Hz at 48 kHz, on one channel and exact
        // zeros on the other.
        auto buffer =
            makeStereo (24000, [&] (int c, int i) { return c == channel ? std::sin (0.05f * (float) i) : 0.0f; });
        auto stage = this->makeStage();
        this->run (*stage, buffer);

        // Without this a stage that put out nothing would pass the separation check below.
        EXPECT_FALSE (DspTest::nonZeroSamples (buffer, channel).empty());
        EXPECT_TRUE (DspTest::nonZeroSamples (buffer, 1 - channel).empty()) << "from channel " << channel;
    }
}

TYPED_TEST (ModeStage, SilenceGivesSilence)
{
    juce::AudioBuffer<float> buffer (2, 24000);
    buffer.clear();
    auto stage = this->makeStage();
    this->run (*stage, buffer, 1.0f);

    EXPECT_TRUE (DspTest::nonZeroSamples (buffer, 0).empty());
    EXPECT_TRUE (DspTest::nonZeroSamples (buffer, 1).empty());
}

// Hosts may deliver empty blocks. Such a block must move no ramp, oscillator or delay position, or
// everything after it would shift against the uninterrupted run.
TYPED_TEST (ModeStage, ABlockOfZeroSamplesChangesNothing)
{
    const auto input = makeNoise (4 * this->blockSize, 0.5f);
    auto reference = input;
    auto withEmptyBlocks = input;

    auto plain = this->makeStage();
    this->run (*plain, reference);

    auto interrupted = this->makeStage();
    DspTest::forEachBlock (withEmptyBlocks, this->blockSize, [&] (juce::dsp::AudioBlock<float>& block) {
        // The same 0.7 that run() uses by default, otherwise the two outputs would differ for
        // another reason.
        StageTraits<TypeParam>::writeBlockSettings (*interrupted, 0.7f);
        // A view of length zero into the real block, keeping its channels.
        auto empty = block.getSubBlock (0, 0);
        interrupted->process (empty);
        interrupted->process (block);
    });

    EXPECT_TRUE (DspTest::identical (reference, withEmptyBlocks));
}

// The stage's own ramps take floor (sampleRate x 0.08f) steps, one per processed sample.
TYPED_TEST (ModeStage, RampsTakeEightyMillisecondsOfSamplesLessTheRoundingOfEightyHundredths)
{
    struct Row
    {
        float sampleRate;
        // One less than the round figure: 0.08f is slightly below 0.08, so 48000 x 0.08f is just
        // under 3840 and floors to 3839.
        int steps;
    };

    for (const auto row : { Row { 44100.0f, 3527 }, Row { 48000.0f, 3839 } })
    {
        auto stage = this->makeStage (row.sampleRate);
        auto& ramp = StageTraits<TypeParam>::ramp (*stage);
        // The target has to differ from the current one, because setting an equal target starts no
        // ramp. The block settings are not written in this test, as they would replace this
        // target.
        ramp.setTargetValue (ramp.getTargetValue() + 0.5f);

        // Stops one step short, so the single sample processed afterwards must finish the ramp.
        // Together the two checks fix the count exactly.
        juce::AudioBuffer<float> silence (2, row.steps - 1);
        silence.clear();
        juce::dsp::AudioBlock<float> block (silence);
        stage->process (block);
        EXPECT_TRUE (ramp.isSmoothing()) << row.sampleRate;

        auto last = block.getSubBlock (0, 1);
        stage->process (last);
        EXPECT_FALSE (ramp.isSmoothing()) << row.sampleRate;
    }
}

TYPED_TEST (ModeStage, ChannelsBeyondTheSecondAreNeitherReadNorMixedIn)
{
    auto stage = this->makeStage();
    juce::AudioBuffer<float> buffer (3, this->blockSize);
    buffer.clear();
    // The impulse on the third channel is the only signal, so anything non-zero on the first two
    // must have come from it. The third channel's own output is not judged here.
    buffer.setSample (2, 0, 1.0f);

    juce::dsp::AudioBlock<float> block (buffer);
    StageTraits<TypeParam>::writeBlockSettings (*stage, 0.5f);
    stage->process (block);

    EXPECT_TRUE (DspTest::nonZeroSamples (buffer, 0).empty());
    EXPECT_TRUE (DspTest::nonZeroSamples (buffer, 1).empty());
}
