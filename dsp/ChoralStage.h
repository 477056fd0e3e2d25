#pragma once

#include <array>
#include <juce_dsp/juce_dsp.h>

#include "LfoOscillator.h"

/** The "Choral" mode: a cascade of two modulated delay passes. The first pass inverts a 15 ms (left) / 7 ms
    (right) echo of the high-passed input into the second line; the output is 0.9 of the second pass's
    7 ms / 12 ms echo of that plus 0.1 of the first pass. Both delays wobble by up to +-12.5 %, twice as much
    at full VANTREL, with oscillators that run 1 to 2.5 times faster as VANTREL rises. Wet only.

    prepare runs while no block is processed; EffectChain writes the public per-block fields (the oscillator
    increments among them) and then calls process on the audio thread, which allocates nothing.
*/
class ChoralStage
{
public:
    ChoralStage() = default;

    void prepare (float newSampleRate, float newBlockSize);

    /** Overwrites channels 0 (left) and 1 (right) of `block` in place. */
    void process (juce::dsp::AudioBlock<float>& block);

    // Follows effectAmount over 80 ms; advanced once per processed sample.
    juce::SmoothedValue<float> amountSmoother;

    // Written by EffectChain before every block.
    float effectAmount = 0.0f;
    juce::int32 highPassOn = 0;

    float sampleRate = 44100.0f;
    float blockSize = 512.0f;

    std::array<LfoOscillator, 2> oscillators {};

    // The clamped amount: set by EffectChain for the oscillator rates, then per processed sample.
    float amount = 0.0f;

    const std::array<float, 2> tapTimesL { 15.0f * 0.001f, 7.0f * 0.001f };
    const std::array<float, 2> tapTimesR { 7.0f * 0.001f, 12.0f * 0.001f };
    const std::array<float, 2> lfoRates { 0.147f, 0.11f };

private:
    friend struct ModulatedTaps;

    juce::dsp::FirstOrderTPTFilter<float> highPass;
    std::array<juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::Lagrange3rd>, 2> delayLines;

    float passDelay (float plainDelay, double lfo) const;
};
