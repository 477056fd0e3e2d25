#pragma once
#include <juce_dsp/juce_dsp.h>
// Placeholder until the stage is written.
struct BrightnessBoost
{
    juce::dsp::FirstOrderTPTFilter<float> filter;
};
struct SparkleStage
{
    juce::SmoothedValue<float> delaySmootherL, delaySmootherR;
    bool sparkleOn = false;
    float sampleRate = 44100.0f, blockSize = 512.0f;
    const float delayTimeL = 0.003f, delayTimeR = 0.017f;
    BrightnessBoost brightness;
    void prepare (float rate, float size, bool on) { sampleRate = rate; blockSize = size; sparkleOn = on; }
    void process (juce::dsp::AudioBlock<float>&) {}
};
