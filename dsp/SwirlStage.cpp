#include "SwirlStage.h"

#include "ModulatedTaps.h"

void SwirlStage::prepare (float newSampleRate, float newBlockSize)
{
    ModulatedTaps::prepare (*this, newSampleRate, newBlockSize);
}

void SwirlStage::process (juce::dsp::AudioBlock<float>& block)
{
    // The oscillators sweep every tap by +-30 %, VANTREL deepens the sweep by up to a further 12.5 %.
    ModulatedTaps::processParallelTaps (*this, block, 1.0f, [] (float plainDelay, double lfo, float amount) {
        return (float) (plainDelay * (1.0 + 0.3f * lfo + 0.125f * amount * lfo));
    });
}
