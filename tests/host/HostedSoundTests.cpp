// Each mode heard through the built bundle: audibly different from the dry input, and bounded under abuse.

#include <cmath>

#include "HostedPlugin.h"
#include "OfflineRenderer.h"

namespace
{
    // These serve as value texts for the Mode parameter and, by index, as labels for the rendered
    // outputs.
    const char* const modes[] = { "Vantrel", "Reflective", "Choral", "Swirl" };

    // The level of the difference between two buffers, relative to the first, in dB.
    float differenceDb (const juce::AudioBuffer<float>& reference, const juce::AudioBuffer<float>& other)
    {
        // Subtracting the reference sample by sample leaves only what changed. If the remainder
        // has a tenth of the reference's RMS level, the result is -20 dB; identical buffers give
        // -100 dB, the floor of gainToDecibels. Both buffers need two channels and the same
        // length, and the reference must not be silent, since its level is the divisor.
        auto difference = other;
        for (int channel = 0; channel < 2; ++channel)
            difference.addFrom (channel, 0, reference, channel, 0, reference.getNumSamples(), -1.0f);

        return juce::Decibels::gainToDecibels (measureLevels (difference).rms / measureLevels (reference).rms);
    }

    // Each sample is either 1 or -1, so the signal never leaves full scale. The same seed gives
    // the same noise, which makes a failure repeatable.
    juce::AudioBuffer<float> fullScaleNoise (int length, juce::int64 seed)
    {
        juce::Random random (seed);
        juce::AudioBuffer<float> buffer (2, length);
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < length; ++i)
                buffer.setSample (channel, i, random.nextBool() ? 1.0f : -1.0f);
        return buffer;
    }
} // namespace

TEST_F (HostedPluginTest, EveryModeAtDefaultSettingsDiffersAudiblyFromTheDryInput)
{
    const auto dry = makeDefaultSignal (sampleRate);
    std::vector<juce::AudioBuffer<float>> outputs;

    for (const auto* mode : modes)
    {
        SCOPED_TRACE (mode);
        // A new instance for each mode keeps the sound left over from one mode out of the next
        // one's output.
        auto instance = loadAnother();
        ASSERT_NE (instance, nullptr);
        setParameter (*instance, "Mode", mode);

        auto output = dry;
        renderInPlace (*instance, output, blockSize);
        instance->releaseResources();

        EXPECT_TRUE (measureLevels (output).allFinite);
        EXPECT_GT (differenceDb (dry, output), -20.0f) << "the effect is barely audible";
        // Outputs are stored in the order of the modes table, which lets the comparison below name
        // a pair by its indices.
        outputs.push_back (std::move (output));
    }

    // The four modes sound different from one another too.
    for (size_t a = 0; a < outputs.size(); ++a)
        for (size_t b = a + 1; b < outputs.size(); ++b)
            EXPECT_GT (differenceDb (outputs[a], outputs[b]), -30.0f) << modes[a] << " and " << modes[b];
}

TEST_F (HostedPluginTest, AMinuteOfFullScaleNoiseAtFullAmountStaysFiniteAndBoundedInEveryMode)
{
    for (const auto* mode : modes)
    {
        SCOPED_TRACE (mode);
        auto instance = loadAnother();
        ASSERT_NE (instance, nullptr);
        setParameter (*instance, "Mode", mode);
        setParameter (*instance, "Vantrel-Swirl", "1");
        setParameter (*instance, "Mix", "1");
        setParameter (*instance, "Volume", "1");
        setParameter (*instance, "Sparkle", "1");

        // Gathers the whole minute: the highest peak is kept, and one second with a non-finite
        // sample leaves allFinite false until the end.
        SignalLevels worst;
        for (int second = 0; second < 60; ++second)
        {
            // The second is the seed, so the sixty stretches differ from one another while every
            // mode receives the same minute. Rendering by the second also keeps only one second of
            // audio in memory at a time.
            auto audio = fullScaleNoise ((int) sampleRate, second);
            renderInPlace (*instance, audio, blockSize);
            const auto levels = measureLevels (audio);
            worst.peak = juce::jmax (worst.peak, levels.peak);
            worst.allFinite = worst.allFinite && levels.allFinite;
        }

        instance->releaseResources();
        EXPECT_TRUE (worst.allFinite);
        EXPECT_LE (worst.peak, 52.0f);
        // A plug-in that fell silent under the load would satisfy both checks above, so some
        // output is demanded too.
        EXPECT_GT (worst.peak, 0.5f);
    }
}
