#pragma once

#include <juce_dsp/juce_dsp.h>

/** Adds a quarter of the signal's content above 2500 Hz: y = x + 0.25 x highpass (x), on channels 0 and 1. */
class BrightnessBoost
{
public:
    BrightnessBoost() = default;

    /** Prepares `filter` as a high-pass at 2500 Hz with cleared states. */
    void prepare (const juce::dsp::ProcessSpec& spec);

    /** Brightens channels 0 and 1 of `block` in place. */
    void process (juce::dsp::AudioBlock<float>& block);

    // EffectChain clears its near-zero states once per block (it runs sample by sample, without the
    // framework's per-block snap).
    juce::dsp::FirstOrderTPTFilter<float> filter;
};

/** The SPARKLE pre-stage: while on, it replaces the signal by a copy delayed 3 ms (left) and 17 ms (right)
    and brightens it; while off the block passes unchanged, bit for bit.

    The delays ramp over 80 ms. EffectChain sets their targets from the previous block's flag and then copies
    the current flag into `sparkleOn`, so the stage runs by this block's flag while its targets lag one block.

    prepare runs while no block is processed; the chain's per-block writes and process run on the audio
    thread; process allocates nothing.
*/
class SparkleStage
{
public:
    SparkleStage() = default;

    /** `newSparkleOn` is the chain's flag at the time; the initial delays come from the flag held before. */
    void prepare (float newSampleRate, float newBlockSize, bool newSparkleOn);

    /** Delays and brightens channels 0 and 1 of `block` in place while `sparkleOn` is set. */
    void process (juce::dsp::AudioBlock<float>& block);

    // Delays in samples, advanced once per processed sample and only while the stage runs.
    juce::SmoothedValue<float> delaySmootherL;
    juce::SmoothedValue<float> delaySmootherR;

    // The stage's copy of the chain's flag, written by EffectChain as the last per-block step.
    bool sparkleOn = false;

    float sampleRate = 44100.0f;
    float blockSize = 512.0f;

    const float delayTimeL = 0.003f;
    const float delayTimeR = 0.017f;

    BrightnessBoost brightness;

private:
    juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::None> delayLine;
};
