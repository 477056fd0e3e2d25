// The built bundle under a host's rough handling, in every mode: several instances at once, re-prepared for
// every sample rate from 8 kHz to 384 kHz, blocks of random sizes up to the prepared maximum (empty ones
// included), every parameter moved before every block, bypass toggled, and the state saved and restored in
// the middle of the stream. Run under the sanitizers (tools/ci/sanitizers.sh), which also check for leaks.
//
// Blocks stop at the prepared maximum here: JUCE 7.0.5's VST3 client copies a larger block into scratch
// buffers sized for the maximum, past their end, before the processor is called. The processor itself takes
// blocks of up to twice its maximum (tests/processor).

#include <cmath>

#include "HostedPlugin.h"

namespace
{
    constexpr float outputLimit = 52.0f;
    constexpr int numInstances = 3;
    constexpr int blocksPerRun = 48;

    const double sampleRates[] = { 8000.0,  11025.0,  22050.0,  44100.0,  48000.0, 88200.0,
                                   96000.0, 176400.0, 192000.0, 352800.0, 384000.0 };
    const int preparedBlockSizes[] = { 32, 512, 1024 };

    struct StressFigures
    {
        juce::int64 samples = 0;
        int blocks = 0;
        int emptyBlocks = 0;
        int bypassedBlocks = 0;
        int restores = 0;
        int badSamples = 0;
    };

    class HostedStressTest
        : public HostedPluginTest
        , public ::testing::WithParamInterface<const char*>
    {
    protected:
        juce::Random random { 20261226 };
        StressFigures figures;

        // Noise with loud bursts well past full scale, so that the limiter and the output clip are reached.
        void fillInput (juce::AudioBuffer<float>& buffer)
        {
            const float gain = random.nextInt (4) == 0 ? 8.0f : 1.0f;

            for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    buffer.setSample (channel, i, gain * (2.0f * random.nextFloat() - 1.0f));
        }

        // The host's automation: every parameter but the mode gets a new value before the block.
        void sweepParameters (juce::AudioPluginInstance& instance)
        {
            for (auto* parameter : instance.getParameters())
            {
                const auto name = parameter->getName (64);

                if (name.equalsIgnoreCase ("Mode") || name.equalsIgnoreCase ("Bypass"))
                    continue;

                parameter->setValue (random.nextFloat());
            }
        }

        void toggleBypassNow (juce::AudioPluginInstance& instance)
        {
            if (auto* bypass = findParameter (instance, "Bypass"))
                bypass->setValue (bypass->getValue() < 0.5f ? 1.0f : 0.0f);
        }

        void restoreMidStream (juce::AudioPluginInstance& instance)
        {
            juce::MemoryBlock state;
            instance.getStateInformation (state);
            instance.setStateInformation (state.getData(), (int) state.getSize());
            ++figures.restores;
        }

        void checkOutput (const juce::AudioBuffer<float>& buffer)
        {
            for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    if (const auto sample = buffer.getSample (channel, i);
                        ! std::isfinite (sample) || std::abs (sample) > outputLimit)
                        ++figures.badSamples;
        }

        void runBlocks (std::vector<std::unique_ptr<juce::AudioPluginInstance>>& instances, int preparedBlockSize)
        {
            juce::AudioBuffer<float> buffer (2, preparedBlockSize);
            juce::MidiBuffer midi;

            for (int block = 0; block < blocksPerRun; ++block)
            {
                for (auto& instance : instances)
                {
                    const auto numSamples = block == 0 ? 0 : random.nextInt (preparedBlockSize + 1);
                    buffer.setSize (2, numSamples, false, false, true);
                    fillInput (buffer);

                    sweepParameters (*instance);

                    if (random.nextInt (6) == 0)
                        toggleBypassNow (*instance);

                    if (block == blocksPerRun / 2)
                        restoreMidStream (*instance);

                    const auto* bypass = findParameter (*instance, "Bypass");
                    figures.bypassedBlocks += (bypass != nullptr && bypass->getValue() >= 0.5f) ? 1 : 0;

                    instance->processBlock (buffer, midi);
                    checkOutput (buffer);

                    ++figures.blocks;
                    figures.emptyBlocks += numSamples == 0 ? 1 : 0;
                    figures.samples += numSamples;
                }
            }
        }
    };
} // namespace

TEST_P (HostedStressTest, EverySampleStaysFiniteAndBoundedUnderAHostsRoughHandling)
{
    std::vector<std::unique_ptr<juce::AudioPluginInstance>> instances;

    for (int i = 0; i < numInstances; ++i)
    {
        instances.push_back (loadAnother());
        ASSERT_NE (instances.back(), nullptr);
        setParameter (*instances.back(), "Mode", GetParam());
    }

    for (const auto preparedBlockSize : preparedBlockSizes)
    {
        for (const auto rate : sampleRates)
        {
            SCOPED_TRACE (juce::String (rate) + " Hz, blocks of up to " + juce::String (preparedBlockSize));

            for (auto& instance : instances)
            {
                instance->releaseResources();
                PluginLoader::prepare (*instance, rate, preparedBlockSize);
            }

            runBlocks (instances, preparedBlockSize);
        }
    }

    for (auto& instance : instances)
        instance->releaseResources();

    EXPECT_EQ (figures.badSamples, 0) << "samples not finite or beyond the output limit";
    EXPECT_GT (figures.emptyBlocks, 0);
    EXPECT_GT (figures.bypassedBlocks, 0);

    std::cout << GetParam() << ": " << figures.blocks << " blocks (" << figures.emptyBlocks << " empty, "
              << figures.bypassedBlocks << " bypassed), " << figures.samples << " samples per channel, "
              << figures.restores << " states restored mid-stream, " << numInstances << " instances at once"
              << std::endl;
}

INSTANTIATE_TEST_SUITE_P (HostedStress,
                          HostedStressTest,
                          ::testing::Values ("Vantrel", "Reflective", "Choral", "Swirl"),
                          [] (const auto& info) { return std::string (info.param); });
