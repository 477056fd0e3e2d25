#pragma once
#include <juce_dsp/juce_dsp.h>
// Placeholder until the stage is written.
struct FeedbackStage
{
    juce::SmoothedValue<float> delaySmootherL, delaySmootherR;
    float effectAmount = 0.0f;
    int highPassOn = 0;
    float sampleRate = 44100.0f, blockSize = 512.0f;
    const float delayTimeL = 0.012f, delayTimeR = 0.017f;
    void prepare (float rate, float size) { sampleRate = rate; blockSize = size; }
    void process (juce::dsp::AudioBlock<float>&) {}
};
