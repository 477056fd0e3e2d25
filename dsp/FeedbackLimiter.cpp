/*
 * Runs each sample through two compressors in series and scales the result by a ramped make-up
 * gain. Both setters go through update, which rewrites the settings of both stages and retargets
 * the gain.
 */
#include "FeedbackLimiter.h"

#include <cmath>

void FeedbackLimiter::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;

    firstStage.prepare (spec);
    secondStage.prepare (spec);

    // Must come before reset: SmoothedValue's reset jumps to the current target, so the gain
    // starts at its final value instead of ramping towards it.
    update();
    reset();
}

void FeedbackLimiter::reset()
{
    firstStage.reset();
    secondStage.reset();

    outputVolume.reset (sampleRate, 0.001);
}

void FeedbackLimiter::setThreshold (float newThresholdDb)
{
    thresholdDb = newThresholdDb;
    update();
}

void FeedbackLimiter::setRelease (float newReleaseMs)
{
    releaseTime = newReleaseMs;
    update();
}

float FeedbackLimiter::processSample (int channel, float input)
{
    const auto limited = secondStage.processSample (channel, firstStage.processSample (channel, input));
    return limited * outputVolume.getNextValue();
}

void FeedbackLimiter::update()
{
    firstStage.setThreshold (-10.0f);
    firstStage.setRatio (4.0f);
    firstStage.setAttack (2.0f);
    firstStage.setRelease (200.0f);

    secondStage.setThreshold (thresholdDb);
    secondStage.setRatio (1000.0f);
    secondStage.setAttack (0.001f);
    secondStage.setRelease (releaseTime);

    // juce::dsp::Limiter's make-up rule: +3.75 dB for the first stage, and the second stage's threshold undone.
    auto gain = (float) std::pow (10.0, 10.0 * (1.0 - 1.0 / 4.0) / 40.0);
    // A threshold of 2 dB gives 3.75 - 2 = +1.75 dB in total, a gain of about 1.22.
    gain *= juce::Decibels::decibelsToGain (-thresholdDb);

    outputVolume.setTargetValue (gain);
}
