/*
 * Derives specs, capacities and ramps from the sample rate, and wraps the filter and
 * channel-selection calls so that stages handle two channels alike.
 */
#include "StageHelpers.h"

namespace StageHelpers
{
    juce::dsp::ProcessSpec makeSpec (float sampleRate, float blockSize)
    {
        return { (double) sampleRate, (juce::uint32) blockSize, (juce::uint32) stageChannels };
    }

    int delayCapacity (float sampleRate, float milliseconds) { return (int) (sampleRate * milliseconds * 0.001f); }

    float initialDelay (float sampleRate) { return sampleRate * 2.0f * 0.001f; }

    // The single-precision 0.08f lies just below 0.08, so 44100 Hz gives 3527 steps, not 3528.
    void resetRamp (juce::SmoothedValue<float>& smoother, float sampleRate) { smoother.reset (sampleRate, 0.08f); }

    void prepareHighPass (juce::dsp::FirstOrderTPTFilter<float>& filter,
                          const juce::dsp::ProcessSpec& spec,
                          float cutoff)
    {
        // The rate goes in first because JUCE checks the cutoff against half the stored rate.
        filter.prepare (spec);
        filter.setType (juce::dsp::FirstOrderTPTFilterType::highpass);
        filter.setCutoffFrequency (cutoff);
    }

    void highPassInPlace (juce::dsp::FirstOrderTPTFilter<float>& filter, juce::dsp::AudioBlock<float>& block)
    {
        // JUCE's filters assert on a block of zero samples, which has nothing to filter anyway.
        if (block.getNumSamples() == 0)
            return;

        // The sub-block refers to the same samples, so filtering it changes `block`. A mono block
        // yields one channel.
        auto filtered = block.getSubsetChannelBlock (0, juce::jmin (block.getNumChannels(), (size_t) stageChannels));
        filter.process (juce::dsp::ProcessContextReplacing<float> (filtered));
    }

    // Copies no samples, so writes reach `block`. Callers check hasStereo first, as two channels
    // must exist.
    juce::dsp::AudioBlock<float> stereoPart (juce::dsp::AudioBlock<float>& block)
    {
        return block.getSubsetChannelBlock (0, (size_t) stageChannels);
    }
} // namespace StageHelpers
