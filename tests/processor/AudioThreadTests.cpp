// What the audio thread may not do in processBlock: allocate, lock, or call into the kernel.

#include <gtest/gtest.h>

#include "helpers/ProcessorHarness.h"
#include "helpers/RealtimeWatch.h"

namespace
{
    // Passed to prepareToPlay as the maximum block length, and the upper end of the sizes tried
    // below.
    constexpr int preparedBlockSize = 512;

    struct Setting
    {
        const char* label;
        int mode;
        float sparkle, stereo;
    };

    // Every mode, and the branches of the pre-stage and the stereo stage.
    const Setting settings[] = {
        { "Vantrel", 0, 0.0f, 0.0f },
        { "Reflective", 1, 0.0f, 0.0f },
        { "Choral", 2, 0.0f, 0.0f },
        { "Swirl", 3, 0.0f, 0.0f },
        { "Vantrel, sparkle, wide", 0, 1.0f, 1.0f },
        { "Reflective, sparkle, folded", 1, 1.0f, -1.0f },
        { "Choral, wide", 2, 0.0f, 0.7f },
        { "Swirl, sparkle, folded", 3, 1.0f, -0.4f },
    };

    // Sets the parameters before prepareToPlay is called. The amount serves both VANTREL and MIX,
    // and it is above zero in both tests.
    void apply (TemplateProcessor& processor, const Setting& setting, float amount)
    {
        setParameter (processor, "MODE", (float) setting.mode);
        setParameter (processor, "SPARKLE", setting.sparkle);
        setParameter (processor, "STEREO", setting.stereo);
        setParameter (processor, "VANTREL", amount);
        setParameter (processor, "MIX", amount);
    }

    // Blocks of every size from 0 to the prepared maximum, then one that the processor must split.
    template <typename Check>
    void processEveryBlockSize (TemplateProcessor& processor, juce::AudioBuffer<float>& scratch, Check&& check)
    {
        // Built outside the check and reused empty, so that its own cost is not counted against
        // the processor.
        juce::MidiBuffer midi;
        // Runs from 0 to 512 inclusive, which makes 513 calls. The empty block is a valid length
        // that a host may pass.
        for (int length = 0; length <= preparedBlockSize; ++length)
        {
            // Refers to the scratch memory without copying it, so each block is processed in place
            // over what the previous one left there.
            juce::AudioBuffer<float> block (scratch.getArrayOfWritePointers(), 2, 0, length);
            check ([&] { processor.processBlock (block, midi); });
        }

        juce::AudioBuffer<float> oversized (scratch.getArrayOfWritePointers(), 2, 0, scratch.getNumSamples());
        check ([&] { processor.processBlock (oversized, midi); });
    }
} // namespace

TEST (AudioThread, ProcessBlockAllocatesAndLocksNothingForAnyModeOrBlockSize)
{
    if (! RealtimeWatch::available())
        GTEST_SKIP() << "the allocation hooks are left out of sanitizer builds";

    for (const auto& setting : settings)
    {
        SCOPED_TRACE (setting.label);
        // A new processor for each setting keeps one mode's buffers and history from hiding a late
        // allocation in the next.
        TemplateProcessor processor;
        apply (processor, setting, 0.9f);
        processor.prepareToPlay (48000.0, preparedBlockSize);
        // 3 * 512 + 17 = 1553 samples, so the oversized block does not divide evenly and leaves a
        // remainder of 17.
        auto scratch = makeNoise (3 * preparedBlockSize + 17, 0.8f);

        size_t allocations = 0, locks = 0;
        processEveryBlockSize (processor, scratch, [&] (auto&& process) {
            // Lives just around the call, so that building the processor and the noise is not
            // counted. The counts are read before it goes out of scope.
            const RealtimeWatch watch;
            process();
            allocations += watch.allocations();
            locks += watch.locks();
        });

        // Totals over the 514 calls of one setting. The trace label names the setting that failed.
        EXPECT_EQ (allocations, 0u);
        EXPECT_EQ (locks, 0u);
    }
}

TEST (AudioThreadDeathTest, ProcessBlockMakesNoSystemCall)
{
    // Runs the child by starting the test program afresh instead of only forking, which matters
    // when other threads may exist.
    GTEST_FLAG_SET (death_test_style, "threadsafe");

    EXPECT_EXIT (
        {
            for (const auto& setting : settings)
            {
                // Building, preparing and filling the noise may enter the kernel, so they stay
                // outside the restricted call. Only processBlock and the loop around it run
                // inside.
                TemplateProcessor processor;
                apply (processor, setting, 0.6f);
                processor.prepareToPlay (44100.0, preparedBlockSize);
                auto scratch = makeNoise (2 * preparedBlockSize, 0.8f);

                // The kernel kills the process at the first system call the audio thread makes.
                runWithoutSystemCalls (
                    [&] { processEveryBlockSize (processor, scratch, [] (auto&& process) { process(); }); });
            }
            std::_Exit (0);
        },
        ::testing::ExitedWithCode (0),
        "");
}
