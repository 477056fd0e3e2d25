/*
 * Delays left and right by different times through one two-channel line, then lifts the treble of
 * the delayed signal. prepare must run first, since it sizes the line and sets the rate from which
 * process derives its delay limit.
 */
#include "SparkleStage.h"

#include "StageHelpers.h"

void BrightnessBoost::prepare (const juce::dsp::ProcessSpec& spec)
{
    StageHelpers::prepareHighPass (filter, spec, 2500.0f);
}

void BrightnessBoost::process (juce::dsp::AudioBlock<float>& block)
{
    const auto processFrame = [this] (float& left, float& right) {
        // Far above the cutoff the high-pass passes nearly everything, so the gain approaches
        // 1.25; far below it stays near 1. Each channel index has its own filter state.
        left += 0.25f * filter.processSample (0, left);
        right += 0.25f * filter.processSample (1, right);
    };

    StageHelpers::forEachFrame (block, processFrame);
}

void SparkleStage::prepare (float newSampleRate, float newBlockSize, bool newSparkleOn)
{
    sampleRate = newSampleRate;
    blockSize = newBlockSize;

    const auto spec =
        StageHelpers::prepareFixedDelays (delayLine, delaySmootherL, delaySmootherR, sampleRate, blockSize);

    // A flag that was already on doubles the starting delays; the next block's targets bring them back.
    const float wasOn = sparkleOn ? 1.0f : 0.0f;
    // Setting current and target together starts no ramp. At 44100 Hz the left delay is 132.3
    // samples, or 264.6 if the flag was on.
    delaySmootherL.setCurrentAndTargetValue (delayTimeL * (wasOn * sampleRate) + delayTimeL * sampleRate);
    delaySmootherR.setCurrentAndTargetValue (delayTimeR * (wasOn * sampleRate) + delayTimeR * sampleRate);

    brightness.prepare (spec);

    // Stored last because `wasOn` above needs the previous flag.
    sparkleOn = newSparkleOn;
}

void SparkleStage::process (juce::dsp::AudioBlock<float>& block)
{
    // Returning here also leaves the ramps, the delay line and the filter where they stopped.
    if (! sparkleOn || block.getNumSamples() == 0 || ! StageHelpers::hasStereo (block))
        return;

    // Matches the 100 ms the line was sized for.
    const float limit = sampleRate * 100.0f * 0.001f;

    const auto processFrame = [this, limit] (float& left, float& right) {
        const float dL = juce::jlimit (0.0f, limit, delaySmootherL.getNextValue());
        const float dR = juce::jlimit (0.0f, limit, delaySmootherR.getNextValue());

        // Read before write: the delayed signal replaces the input.
        const float tapL = delayLine.popSample (0, dL);
        const float tapR = delayLine.popSample (1, dR);

        delayLine.pushSample (0, left);
        delayLine.pushSample (1, right);

        left = tapL;
        right = tapR;
    };

    StageHelpers::forEachFrame (block, processFrame);

    brightness.process (block);
}
