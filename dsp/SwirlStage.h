#pragma once

#include <array>
#include <juce_dsp/juce_dsp.h>

#include "LfoOscillator.h"

/** The "Swirl" mode: four parallel taps of the high-passed input, summed with alternating signs, their delays
    (9 to 56 ms) swept by oscillators of periods from 4.8 s to 6.6 s, deeper and a little faster with VANTREL;
    the result is raised by 2 dB. Wet only.

    prepare runs while no block is processed; EffectChain writes the public per-block fields and then calls
    process on the audio thread, which allocates nothing.
*/
class SwirlStage
{
public:
    SwirlStage() = default;

    void prepare (float newSampleRate, float newBlockSize);

    /** Overwrites channels 0 (left) and 1 (right) of `block` in place. */
    void process (juce::dsp::AudioBlock<float>& block);

    // Follows effectAmount over 80 ms; advanced once per processed sample.
    juce::SmoothedValue<float> amountSmoother;

    // Written by EffectChain before every block; the chain reads effectAmount back for the oscillator rates.
    float effectAmount = 0.0f;
    juce::int32 highPassOn = 0;

    float sampleRate = 44100.0f;
    float blockSize = 512.0f;

    std::array<LfoOscillator, 4> oscillators {};

    // The clamped amount of the current sample.
    float amount = 0.0f;

    const std::array<float, 4> tapTimesL { 9.0f * 0.001f, 41.0f * 0.001f, 56.0f * 0.001f, 21.0f * 0.001f };
    const std::array<float, 4> tapTimesR { 19.0f * 0.001f, 23.0f * 0.001f, 38.0f * 0.001f, 35.0f * 0.001f };
    const std::array<float, 4> lfoRates { 0.21f, 0.151f, 0.1717f, 0.21f };

private:
    friend struct ModulatedTaps;

    juce::dsp::FirstOrderTPTFilter<float> highPass;
    std::array<juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::Lagrange3rd>, 4> delayLines;
};
