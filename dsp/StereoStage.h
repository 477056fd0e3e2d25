#pragma once
#include <juce_dsp/juce_dsp.h>
// Placeholder until the stage is written.
struct StereoStage
{
    float sampleRate = 44100.0f, blockSize = 512.0f;
    float amount = 0.0f;
    void prepare (float rate, float size) { sampleRate = rate; blockSize = size; }
    void process (juce::dsp::AudioBlock<float>&) {}
};
