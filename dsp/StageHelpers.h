#pragma once

#include <juce_dsp/juce_dsp.h>

/** Set-up and block operations that several signal-chain stages share. */
namespace StageHelpers
{
    /** Every stage works on a left and a right channel and sizes its per-channel state for two. */
    inline constexpr int stageChannels = 2;

    /** The spec a stage prepares its parts with: two channels, the block size truncated to whole samples. */
    juce::dsp::ProcessSpec makeSpec (float sampleRate, float blockSize);

    /** Delay-line capacity for `milliseconds` at `sampleRate`, as the single-precision product truncated. */
    int delayCapacity (float sampleRate, float milliseconds);

    /** The delay in samples that a delay line is set to at preparation; the first processed sample replaces it. */
    float initialDelay (float sampleRate);

    /** Resets a stage's 80 ms ramp: floor (sampleRate x 0.08f) steps, the current value set to the target. */
    void resetRamp (juce::SmoothedValue<float>& smoother, float sampleRate);

    /** Prepares `filter` with `spec` as a high-pass at `cutoff` Hz with cleared states. */
    void prepareHighPass (juce::dsp::FirstOrderTPTFilter<float>& filter,
                          const juce::dsp::ProcessSpec& spec,
                          float cutoff);

    /** Runs `filter` in place over the channels it holds states for (further channels are left as they are). */
    void highPassInPlace (juce::dsp::FirstOrderTPTFilter<float>& filter, juce::dsp::AudioBlock<float>& block);

    /** The left and right channels of `block`. */
    juce::dsp::AudioBlock<float> stereoPart (juce::dsp::AudioBlock<float>& block);

    /** Whether `block` has the left and right channels that every stage works on. */
    inline bool hasStereo (const juce::dsp::AudioBlock<float>& block)
    {
        return block.getNumChannels() >= (size_t) stageChannels;
    }

    /** Prepares a two-channel delay line that holds up to `maximumDelay` samples, cleared, at the initial delay. */
    template <typename DelayLine>
    void prepareDelayLine (DelayLine& line, const juce::dsp::ProcessSpec& spec, int maximumDelay, float sampleRate)
    {
        line.prepare (spec);
        line.setMaximumDelayInSamples (maximumDelay);
        line.setDelay (juce::jmin (initialDelay (sampleRate), (float) line.getMaximumDelayInSamples()));
    }

    /** The set-up shared by the stages with two fixed delays: both delay ramps reset (80 ms, no ramp in progress)
    and `line` sized for 100 ms. Returns the spec the stage prepares its other parts with. */
    template <typename DelayLine>
    juce::dsp::ProcessSpec prepareFixedDelays (DelayLine& line,
                                               juce::SmoothedValue<float>& delaySmootherL,
                                               juce::SmoothedValue<float>& delaySmootherR,
                                               float sampleRate,
                                               float blockSize)
    {
        resetRamp (delaySmootherL, sampleRate);
        resetRamp (delaySmootherR, sampleRate);

        const auto spec = makeSpec (sampleRate, blockSize);
        prepareDelayLine (line, spec, delayCapacity (sampleRate, 100.0f), sampleRate);
        return spec;
    }

    /** Calls `processFrame (left, right)` with references to the samples of channels 0 and 1, frame by frame. */
    template <typename FrameFunction>
    void forEachFrame (juce::dsp::AudioBlock<float>& block, FrameFunction&& processFrame)
    {
        const auto numSamples = (int) block.getNumSamples();

        // JUCE asserts on the channel pointers of a block of zero samples.
        if (numSamples == 0)
            return;

        auto* left = block.getChannelPointer (0);
        auto* right = block.getChannelPointer (1);

        for (int n = 0; n < numSamples; ++n)
            processFrame (left[n], right[n]);
    }
} // namespace StageHelpers
