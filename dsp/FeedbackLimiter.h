#pragma once

#include <juce_dsp/juce_dsp.h>

/** A two-stage limiter that runs one sample at a time, for use inside a feedback loop.

    It has the structure and update rule of juce::dsp::Limiter (a 4:1 compressor at -10 dB feeding a 1000:1
    compressor at the threshold, then a make-up gain), which processes whole blocks only. The make-up gain
    ramps over 1 ms and advances once per processed sample, whatever the channel.

    prepare, setThreshold and setRelease run while no audio is processed; processSample runs on the audio thread.
*/
class FeedbackLimiter
{
public:
    FeedbackLimiter() = default;

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset();

    /** Sets the second stage's threshold in dB and updates both stages and the make-up gain. */
    void setThreshold (float newThresholdDb);

    /** Sets the second stage's release time in milliseconds and updates both stages. */
    void setRelease (float newReleaseMs);

    /** Applies both stages to `input` on `channel` and the next step of the make-up gain. */
    float processSample (int channel, float input);

    /** Writes the current settings into both compressors and retargets the make-up gain. */
    void update();

private:
    juce::dsp::Compressor<float> firstStage;
    juce::dsp::Compressor<float> secondStage;
    juce::SmoothedValue<float> outputVolume;
    double sampleRate = 44100.0;
    float thresholdDb = -10.0f;
    float releaseTime = 100.0f;
};
