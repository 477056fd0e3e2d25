/*
 * Sends each stereo frame through two modulated delay lines in series, the second fed with the
 * inverted output of the first. The frame loop draws one smoothed amount per frame and one
 * oscillator value per pass, both shared by the two channels, and passDelay turns them into delays
 * in samples. The lines, the smoother and the oscillators carry their state from block to block.
 */
#include "ChoralStage.h"

#include "ModulatedTaps.h"

void ChoralStage::prepare (float newSampleRate, float newBlockSize)
{
    ModulatedTaps::prepare (*this, newSampleRate, newBlockSize);
}

void ChoralStage::process (juce::dsp::AudioBlock<float>& block)
{
    if (! StageHelpers::hasStereo (block))
        return;

    if (highPassOn != 0)
        StageHelpers::highPassInPlace (highPass, block);

    const float plainL0 = sampleRate * tapTimesL[0];
    const float plainR0 = sampleRate * tapTimesR[0];
    const float plainL1 = sampleRate * tapTimesL[1];
    const float plainR1 = sampleRate * tapTimesR[1];
    const float limit = ModulatedTaps::maximumDelay (sampleRate);

    auto& firstLine = delayLines[0];
    auto& secondLine = delayLines[1];

    const auto processFrame = [&] (float& left, float& right) {
        amount = juce::jlimit (0.0f, 1.0f, amountSmoother.getNextValue());

        // Each line is written before it is read.
        firstLine.pushSample (0, left);
        firstLine.pushSample (1, right);

        const double firstLfo = ModulatedTaps::nextLfoValue (oscillators[0]);
        const float dL0 = juce::jlimit (0.0f, limit, passDelay (plainL0, firstLfo));
        const float dR0 = juce::jlimit (0.0f, limit, passDelay (plainR0, firstLfo));
        const float firstL = -0.9f * firstLine.popSample (0, dL0);
        const float firstR = -0.9f * firstLine.popSample (1, dR0);

        secondLine.pushSample (0, firstL);
        secondLine.pushSample (1, firstR);

        const double secondLfo = ModulatedTaps::nextLfoValue (oscillators[1]);
        const float dL1 = juce::jlimit (0.0f, limit, passDelay (plainL1, secondLfo));
        const float dR1 = juce::jlimit (0.0f, limit, passDelay (plainR1, secondLfo));

        // With the wobble at rest, left input comes back at -0.81 after 15 + 7 = 22 ms and at
        // -0.09 after 15 ms.
        left = 0.9f * secondLine.popSample (0, dL1) + 0.1f * firstL;
        right = 0.9f * secondLine.popSample (1, dR1) + 0.1f * firstR;
    };

    StageHelpers::forEachFrame (block, processFrame);
}

float ChoralStage::passDelay (float plainDelay, double lfo) const
{
    // At 48 kHz a 15 ms tap is 720 samples; an lfo of 1 stretches it to 810 at amount 0 and to 900
    // at amount 1.
    return (float) (plainDelay * (1.0 + 0.125f * lfo + 0.125f * amount * lfo));
}
