#include "EffectChain.h"

#include "processor/ParameterIds.h"

EffectChain::EffectChain (juce::AudioProcessorValueTreeState& state)
    : apvts (state)
{
}

void EffectChain::prepare (float newSampleRate, float newBlockSize)
{
    sampleRate = newSampleRate;
    blockSize = newBlockSize;

    effectAmountValue = apvts.getRawParameterValue (ParameterIds::vantrel);
    mixValue = apvts.getRawParameterValue (ParameterIds::mix);
    sparkleValue = apvts.getRawParameterValue (ParameterIds::sparkle);
    modeValue = apvts.getRawParameterValue (ParameterIds::mode);
    volumeValue = apvts.getRawParameterValue (ParameterIds::volume);
    stereoValue = apvts.getRawParameterValue (ParameterIds::stereo);

    volumeSmoother.setCurrentAndTargetValue (volumeValue->load());
    stereoSmoother.setCurrentAndTargetValue (stereoValue->load());
    effectAmountSmoother.setCurrentAndTargetValue (effectAmountValue->load());
    mixSmoother.setCurrentAndTargetValue (wetProportion (mixValue->load()));

    sparkleOn = isOn (sparkleValue->load());
    modeIndex = toModeIndex (modeValue->load());

    // Zero-step ramps: a new target is taken over at once, so each smoother holds the current block's value.
    for (auto* smoother : { &effectAmountSmoother, &mixSmoother, &volumeSmoother, &stereoSmoother })
        smoother->reset (0);

    outputMixer.prepare ({ (double) sampleRate, (juce::uint32) blockSize, 2 });
    outputMixer.setMixingRule (juce::dsp::DryWetMixingRule::linear);

    feedbackStage.prepare (sampleRate, blockSize);
    feedbackStage.effectAmount = effectAmountSmoother.getCurrentValue();
    reflectiveStage.prepare (sampleRate, blockSize);
    reflectiveStage.effectAmount = effectAmountSmoother.getCurrentValue();
    choralStage.prepare (sampleRate, blockSize);
    choralStage.effectAmount = effectAmountSmoother.getCurrentValue();
    swirlStage.prepare (sampleRate, blockSize);
    swirlStage.effectAmount = effectAmountSmoother.getCurrentValue();

    sparkleStage.prepare (sampleRate, blockSize, sparkleOn);
    stereoStage.prepare (sampleRate, blockSize);
}

void EffectChain::updateParameters()
{
    effectAmountSmoother.setTargetValue (effectAmountValue->load());
    stereoSmoother.setTargetValue (stereoValue->load());
    volumeSmoother.setTargetValue (volumeValue->load());
    mixSmoother.setTargetValue (wetProportion (mixValue->load()));

    sparkleOn = isOn (sparkleValue->load());
    modeIndex = toModeIndex (modeValue->load());

    const auto effectAmount = effectAmountSmoother.getNextValue();
    const auto mix = mixSmoother.getNextValue();
    const auto stereo = stereoSmoother.getNextValue();

    outputMixer.setWetMixProportion (mix);

    updateModeStages (effectAmount);

    stereoStage.amount = stereo;

    updateSparkleStage();
}

// Every mode stage follows the parameters in every block, selected or not, so a stage that is switched to
// continues with current settings.
void EffectChain::updateModeStages (float effectAmount)
{
    feedbackStage.effectAmount = effectAmount;
    feedbackStage.highPassOn = 1;
    feedbackStage.delaySmootherL.setTargetValue (feedbackStage.sampleRate * feedbackStage.delayTimeL);
    feedbackStage.delaySmootherR.setTargetValue (feedbackStage.sampleRate * feedbackStage.delayTimeR);

    reflectiveStage.effectAmount = effectAmount;
    reflectiveStage.highPassOn = 1;
    reflectiveStage.amountSmoother.setTargetValue (effectAmount);

    choralStage.effectAmount = effectAmount;
    choralStage.highPassOn = 1;
    choralStage.amountSmoother.setTargetValue (effectAmount);
    choralStage.amount = juce::jlimit (0.0f, 1.0f, choralStage.amountSmoother.getCurrentValue());

    for (size_t k = 0; k < choralStage.oscillators.size(); ++k)
    {
        auto& oscillator = choralStage.oscillators[k];
        const float rate = choralStage.lfoRates[k];
        oscillator.increment = (double) (rate * (1.5f * choralStage.amount) + rate) / oscillator.sampleRate;
    }

    swirlStage.effectAmount = effectAmount;
    swirlStage.highPassOn = 1;

    // Written as a negated equality so that a NaN on either side counts as a change.
    if (! (swirlStage.amountSmoother.getCurrentValue() == effectAmount))
    {
        swirlStage.amountSmoother.setTargetValue (effectAmount);

        for (size_t i = 0; i < swirlStage.oscillators.size(); ++i)
        {
            auto& oscillator = swirlStage.oscillators[i];
            oscillator.increment =
                (double) (0.0037f * swirlStage.effectAmount + swirlStage.lfoRates[i]) / oscillator.sampleRate;
        }
    }
}

// The pre-stage's delay targets follow the previous block's flag; its run/rest decision follows this one's.
void EffectChain::updateSparkleStage()
{
    const float wasOn = sparkleStage.sparkleOn ? 1.0f : 0.0f;
    sparkleStage.delaySmootherL.setTargetValue ((wasOn * sparkleStage.sampleRate) * sparkleStage.delayTimeL);
    sparkleStage.delaySmootherR.setTargetValue ((wasOn * sparkleStage.sampleRate) * sparkleStage.delayTimeR);

    sparkleStage.brightness.filter.snapToZero();

    sparkleStage.sparkleOn = sparkleOn;
}

void EffectChain::process (juce::dsp::AudioBlock<float>& wholeBlock)
{
    // The mixers and the stages hold state for a left and a right channel; any further channel is left alone
    // rather than read past that state.
    if (wholeBlock.getNumChannels() < 2)
        return;

    auto block = wholeBlock.getSubsetChannelBlock (0, 2);

    // JUCE's mixer and block operations assert on a block of zero samples; the stages are still called for
    // what they set up per block.
    const bool hasSamples = block.getNumSamples() > 0;

    if (hasSamples)
        outputMixer.pushDrySamples (block);

    sparkleStage.process (block);

    switch (modeIndex)
    {
        case 0:
            feedbackStage.process (block);
            break;
        case 1:
            reflectiveStage.process (block);
            break;
        case 2:
            choralStage.process (block);
            break;
        case 3:
            swirlStage.process (block);
            break;
        default:
            break;
    }

    stereoStage.process (block);

    const auto makeUp = juce::Decibels::decibelsToGain (6.0f * mixSmoother.getCurrentValue());
    const auto volume = juce::Decibels::decibelsToGain (12.0f * volumeSmoother.getNextValue());

    if (! hasSamples)
        return;

    block.multiplyBy (makeUp);
    block.multiplyBy (volume);
    outputMixer.mixWetSamples (block);
}
