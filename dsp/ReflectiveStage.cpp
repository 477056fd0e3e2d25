#include "ReflectiveStage.h"

#include "ModulatedTaps.h"

void ReflectiveStage::prepare (float newSampleRate, float newBlockSize)
{
    ModulatedTaps::prepare (*this, newSampleRate, newBlockSize);
}

void ReflectiveStage::process (juce::dsp::AudioBlock<float>& block)
{
    // VANTREL lengthens every tap by up to 47.5 %; the oscillators drift it by up to +-50 % over periods of
    // 14 minutes to almost 3 hours.
    ModulatedTaps::processParallelTaps (*this, block, 0.95f, [] (float plainDelay, double lfo, float amount) {
        return (float) (plainDelay * (1.0 + 0.5f * lfo + 0.5f * amount));
    });
}
