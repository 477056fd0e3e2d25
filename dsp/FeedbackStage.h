#pragma once

#include <juce_dsp/juce_dsp.h>

#include "FeedbackLimiter.h"

/** The "Vantrel" mode: a stereo feedback comb. Each channel subtracts from its high-passed input a limited,
    scaled copy of its own output from 12 ms (left) or 17 ms (right) earlier; VANTREL sets the feedback from
    0.35 to 0.85. The subtracted value is clamped to [-1, 1], so no output sample differs from its high-passed
    input by more than 1.

    prepare runs while no block is processed; EffectChain writes the public per-block fields and then calls
    process on the audio thread, which allocates nothing.
*/
class FeedbackStage
{
public:
    FeedbackStage() = default;

    void prepare (float newSampleRate, float newBlockSize);

    /** Overwrites channels 0 (left) and 1 (right) of `block` in place. */
    void process (juce::dsp::AudioBlock<float>& block);

    // Delays in samples, advanced once per processed sample; their targets stay at the fixed delay times.
    juce::SmoothedValue<float> delaySmootherL;
    juce::SmoothedValue<float> delaySmootherR;

    // Written by EffectChain before every block.
    float effectAmount = 0.0f;
    juce::int32 highPassOn = 0;

    float sampleRate = 44100.0f;
    float blockSize = 512.0f;

    const float delayTimeL = 0.012f;
    const float delayTimeR = 0.017f;

private:
    float feedback = 0.0f;
    juce::dsp::FirstOrderTPTFilter<float> highPass;
    juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::None> delayLine;
    FeedbackLimiter limiter;

    float loopSample (int channel, float input, float tap);
};
