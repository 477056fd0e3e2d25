#pragma once

#include <array>
#include <juce_dsp/juce_dsp.h>

#include "LfoOscillator.h"

/** The "Reflective" mode: four parallel taps of the high-passed input, summed with alternating signs, their
    delays (11 to 31 ms) lengthened by up to half by VANTREL and drifting with oscillators of periods from
    833 s to 10,000 s; the result is raised by 2 dB. Wet only.

    prepare runs while no block is processed; EffectChain writes the public per-block fields and then calls
    process on the audio thread, which allocates nothing.
*/
class ReflectiveStage
{
public:
    ReflectiveStage() = default;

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

    std::array<LfoOscillator, 4> oscillators {};

    // The clamped amount of the current sample.
    float amount = 0.0f;

    const std::array<float, 4> tapTimesL { 15.0f * 0.001f, 11.0f * 0.001f, 31.0f * 0.001f, 23.0f * 0.001f };
    const std::array<float, 4> tapTimesR { 17.0f * 0.001f, 29.0f * 0.001f, 23.0f * 0.001f, 11.0f * 0.001f };
    const std::array<float, 4> lfoRates { 0.00031f, 0.0001f, 0.0007f, 0.0012f };

private:
    friend struct ModulatedTaps;

    juce::dsp::FirstOrderTPTFilter<float> highPass;
    std::array<juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::None>, 4> delayLines;
};
