#pragma once
#include <array>
#include <juce_dsp/juce_dsp.h>
#include "LfoOscillator.h"
// Placeholder until the stage is written.
struct ChoralStage
{
    juce::SmoothedValue<float> amountSmoother;
    float effectAmount = 0.0f;
    int highPassOn = 0;
    float sampleRate = 44100.0f, blockSize = 512.0f;
    std::array<LfoOscillator, 2> oscillators {};
    float amount = 0.0f;
    std::array<float, 2> lfoRates {};
    void prepare (float rate, float size) { sampleRate = rate; blockSize = size; }
    void process (juce::dsp::AudioBlock<float>&) {}
};
