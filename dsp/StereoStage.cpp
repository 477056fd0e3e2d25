/*
 * Keeps the incoming signal as the dry part, overwrites the block with a wet version and blends
 * the two. The sign of `amount` selects fold or widen, its magnitude the share of wet signal.
 * prepare must come first, because it sizes both the delay line and the mixer's dry buffer.
 */
#include "StereoStage.h"

#include <cmath>

#include "StageHelpers.h"

void StereoStage::prepare (float newSampleRate, float newBlockSize)
{
    sampleRate = newSampleRate;
    blockSize = newBlockSize;

    const auto spec = StageHelpers::makeSpec (sampleRate, blockSize);

    // Sets the channel count, for which setMaximumDelayInSamples then allocates the buffer.
    delayLine.prepare (spec);
    delayLine.reset();
    delayLine.setMaximumDelayInSamples ((int) (sampleRate * 0.1f));
    delayLine.setDelay (juce::jmin (sampleRate * 100.0f * 0.001f, (float) delayLine.getMaximumDelayInSamples()));

    mixer.prepare (spec);
    mixer.setMixingRule (juce::dsp::DryWetMixingRule::linear);
}

void StereoStage::process (juce::dsp::AudioBlock<float>& block)
{
    if (! StageHelpers::hasStereo (block))
        return;

    // The mixer holds two channels of dry signal.
    auto stereo = StageHelpers::stereoPart (block);

    const float s = juce::jlimit (-1.0f, 1.0f, amount);
    // An amount of -0.5 therefore heads for half original and half fold-down.
    mixer.setWetMixProportion (juce::jlimit (0.0f, 1.0f, std::abs (s)));

    // A block of zero samples only moves the blend's target: JUCE's mixer and block operations assert on it.
    if (stereo.getNumSamples() == 0)
        return;

    // Must precede fold and widen, which overwrite these samples in place.
    mixer.pushDrySamples (stereo);

    // Zero also lands here, with a wet target of 0.
    if (s <= 0.0f)
        fold (stereo);

    if (s > 0.0f)
        widen (stereo);

    mixer.mixWetSamples (stereo);
}

void StereoStage::fold (juce::dsp::AudioBlock<float>& block) const
{
    const float gain = (float) std::pow (10.0, -0.15);
    auto* left = block.getChannelPointer (0);
    auto* right = block.getChannelPointer (1);
    const auto numSamples = (int) block.getNumSamples();

    // Both channels are scaled before the sum, and left is complete before it is copied. L = 0, R
    // = 1 gives about 0.354 on both sides.
    juce::FloatVectorOperations::multiply (left, gain, numSamples);
    juce::FloatVectorOperations::multiply (right, gain, numSamples);
    juce::FloatVectorOperations::addWithMultiply (left, right, 0.5f, numSamples);
    juce::FloatVectorOperations::copy (right, left, numSamples);
}

// The delay line advances only in blocks that come through here.
void StereoStage::widen (juce::dsp::AudioBlock<float>& block)
{
    // 4.25 ms and 8.25 ms in samples, kept inside the line.
    const float millisecond = 0.001f * sampleRate;
    const float limit = (float) (delayLine.getMaximumDelayInSamples() - 1);
    const float delayL = juce::jlimit (0.0f, limit, millisecond * 3.25f + millisecond);
    const float delayR = juce::jlimit (0.0f, limit, millisecond * 1.25f + sampleRate * 7.0f * 0.001f);

    const auto processFrame = [this, delayL, delayR] (float& left, float& right) {
        // Written before it is read, so a delay of 0 would return this frame's own sample. At
        // 44100 Hz the delays are about 187.4 and 363.8 samples, and the line, which does not
        // interpolate, drops the fractions.
        delayLine.pushSample (0, left);
        delayLine.pushSample (1, right);
        left = delayLine.popSample (0, delayL);
        right = delayLine.popSample (1, delayR);
    };

    StageHelpers::forEachFrame (block, processFrame);
}
