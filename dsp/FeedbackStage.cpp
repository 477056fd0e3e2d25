#include "FeedbackStage.h"

#include <cmath>

#include "StageHelpers.h"

void FeedbackStage::prepare (float newSampleRate, float newBlockSize)
{
    sampleRate = newSampleRate;
    blockSize = newBlockSize;

    const auto spec =
        StageHelpers::prepareFixedDelays (delayLine, delaySmootherL, delaySmootherR, sampleRate, blockSize);

    limiter.prepare (spec);
    limiter.setThreshold (2.0f);
    limiter.setRelease (50.0f);

    delaySmootherL.setCurrentAndTargetValue (sampleRate * delayTimeL);
    delaySmootherR.setCurrentAndTargetValue (sampleRate * delayTimeR);

    StageHelpers::prepareHighPass (highPass, spec, 100.0f);
}

void FeedbackStage::process (juce::dsp::AudioBlock<float>& block)
{
    if (! StageHelpers::hasStereo (block))
        return;

    if (highPassOn != 0)
        StageHelpers::highPassInPlace (highPass, block);

    const auto processFrame = [this] (float& left, float& right) {
        feedback = juce::jlimit (0.0f, 1.0f, 0.5f * effectAmount + 0.35f);

        const float dL = delaySmootherL.getNextValue();
        const float dR = delaySmootherR.getNextValue();

        // Both taps are read before either channel's output goes into the line.
        const float tapL = delayLine.popSample (0, dL);
        const float tapR = delayLine.popSample (1, dR);

        left = loopSample (0, left, tapL);
        right = loopSample (1, right, tapR);

        // A NaN or infinity would circulate for ever and lock the compressors' envelopes; the loop keeps
        // silence in its place (the sample itself still goes out as it is).
        delayLine.pushSample (0, std::isfinite (left) ? left : 0.0f);
        delayLine.pushSample (1, std::isfinite (right) ? right : 0.0f);
    };

    StageHelpers::forEachFrame (block, processFrame);
}

float FeedbackStage::loopSample (int channel, float input, float tap)
{
    const float limited = limiter.processSample (channel, feedback * tap);
    return input - juce::jlimit (-1.0f, 1.0f, limited);
}
