#pragma once

#include <juce_dsp/juce_dsp.h>

/** The STEREO stage: blends the signal with a mono fold-down, both channels 0.7079 x (L + 0.5 R), for
    STEREO at or below 0, or with a widened copy (left 4.25 ms, right 8.25 ms late) above 0. The blend
    proportion is |STEREO|, reached through the mixer's 0.05 s gain ramps.

    prepare runs while no block is processed; EffectChain writes `amount` and then calls process on the audio
    thread, which allocates nothing. Blocks must not exceed the prepared block size.
*/
class StereoStage
{
public:
    StereoStage() = default;

    void prepare (float newSampleRate, float newBlockSize);

    /** Processes channels 0 (left) and 1 (right) of `block` in place. */
    void process (juce::dsp::AudioBlock<float>& block);

    float sampleRate = 44100.0f;
    float blockSize = 512.0f;

    // The STEREO value (-1 to +1), written by EffectChain before every block; beyond the range it acts as -1 or +1.
    float amount = 0.0f;

private:
    juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::None> delayLine;
    juce::dsp::DryWetMixer<float> mixer;

    void fold (juce::dsp::AudioBlock<float>& block) const;
    void widen (juce::dsp::AudioBlock<float>& block);
};
