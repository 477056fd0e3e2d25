#pragma once

#include <array>
#include <cmath>
#include <juce_dsp/juce_dsp.h>

#include "LfoOscillator.h"
#include "StageHelpers.h"

/** The parts that the modulated tap stages (ReflectiveStage, ChoralStage, SwirlStage) share: their
    preparation, the reading of their oscillators and the loop of the two stages with parallel taps.

    Each stage lists ModulatedTaps as a friend; the functions work on the stage's own members.
*/
struct ModulatedTaps
{
    /** How long every tap line is, in milliseconds. */
    static constexpr float lineMilliseconds = 500.0f;

    /** The longest delay a tap may ask for, in samples (the clamp applied before every read). The longest
        delays that occur (31 ms x 1.975, 56 ms x 1.425, 15 ms x 1.25) stay far below it, so a third-order
        read, which spans two samples beyond its delay, never wraps onto the sample just written. */
    static float maximumDelay (float sampleRate) { return sampleRate * lineMilliseconds * 0.001f; }

    /** The oscillator's value at its phase; the phase then moves on by one increment. */
    static double nextLfoValue (LfoOscillator& oscillator)
    {
        const double value = oscillator.getValue();
        const double advanced = oscillator.phase + oscillator.increment;
        oscillator.phase = advanced - std::trunc (advanced);
        return value;
    }

    /** Stores the rate and block size, resets the amount ramp (80 ms), sizes every tap line, sets the
        oscillators' rates (their phases run on) and prepares the 100 Hz high-pass with cleared states. */
    template <typename Stage>
    static void prepare (Stage& stage, float sampleRate, float blockSize)
    {
        stage.sampleRate = sampleRate;
        stage.blockSize = blockSize;

        StageHelpers::resetRamp (stage.amountSmoother, sampleRate);

        const auto spec = StageHelpers::makeSpec (sampleRate, blockSize);

        for (size_t k = 0; k < stage.delayLines.size(); ++k)
        {
            StageHelpers::prepareDelayLine (stage.delayLines[k],
                                            spec,
                                            StageHelpers::delayCapacity (sampleRate, lineMilliseconds),
                                            sampleRate);

            auto& oscillator = stage.oscillators[k];
            oscillator.sampleRate = (double) sampleRate;
            oscillator.increment = (double) stage.lfoRates[k] / (double) sampleRate;
        }

        StageHelpers::prepareHighPass (stage.highPass, spec, 100.0f);
    }

    /** The loop of the parallel-tap stages: every tap line is read at its modulated delay and then fed the
        same high-passed input; the taps are summed with alternating signs, scaled by 0.25, and the whole
        block is raised by 2 dB.

        `amountScale` scales the smoothed amount before it is clamped to 0..1; `delayOf (T, lfo, amount)` gives
        a tap's delay in samples from its plain delay T.
    */
    template <typename Stage, typename DelayRule>
    static void processParallelTaps (Stage& stage,
                                     juce::dsp::AudioBlock<float>& block,
                                     float amountScale,
                                     DelayRule delayOf)
    {
        if (! StageHelpers::hasStereo (block))
            return;

        if (stage.highPassOn != 0)
            StageHelpers::highPassInPlace (stage.highPass, block);

        constexpr auto numTaps = std::tuple_size<decltype (stage.delayLines)>::value;

        // The plain tap delays in samples do not change within a block.
        std::array<float, numTaps> plainL {}, plainR {};

        for (size_t j = 0; j < numTaps; ++j)
        {
            plainL[j] = stage.sampleRate * stage.tapTimesL[j];
            plainR[j] = stage.sampleRate * stage.tapTimesR[j];
        }

        const float limit = maximumDelay (stage.sampleRate);

        const auto processFrame = [&] (float& left, float& right) {
            stage.amount = juce::jlimit (0.0f, 1.0f, amountScale * stage.amountSmoother.getNextValue());

            float sumL = 0.0f;
            float sumR = 0.0f;

            for (size_t j = 0; j < numTaps; ++j)
            {
                const double lfo = nextLfoValue (stage.oscillators[j]);
                const float dL = juce::jlimit (0.0f, limit, delayOf (plainL[j], lfo, stage.amount));
                const float dR = juce::jlimit (0.0f, limit, delayOf (plainR[j], lfo, stage.amount));

                // Each line is read before this frame is written into it.
                auto& line = stage.delayLines[j];
                const float tapL = line.popSample (0, dL);
                const float tapR = line.popSample (1, dR);

                // Signs +, -, +, -.
                sumL += j % 2 == 0 ? tapL : -tapL;
                sumR += j % 2 == 0 ? tapR : -tapR;

                line.pushSample (0, left);
                line.pushSample (1, right);
            }

            left = 0.25f * sumL;
            right = 0.25f * sumR;
        };

        StageHelpers::forEachFrame (block, processFrame);

        // JUCE's block operations assert on a block of zero samples.
        if (block.getNumSamples() > 0)
            block.multiplyBy (blockGain());
    }

    /** +2 dB, applied to the whole block of a parallel-tap stage. */
    static float blockGain() { return (float) std::pow (10.0, 0.1); }
};
