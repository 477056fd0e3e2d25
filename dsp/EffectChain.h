#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include "ChoralStage.h"
#include "FeedbackStage.h"
#include "ReflectiveStage.h"
#include "SparkleStage.h"
#include "StereoStage.h"
#include "SwirlStage.h"

/** The processor's whole signal path: dry capture, the Sparkle pre-stage, the one mode stage that MODE
    selects, the stereo stage, make-up and volume gains, and the dry/wet mix.

    prepare runs while no block is processed; updateParameters and process run once per block on the audio
    thread, in that order, allocate nothing and take no lock. Parameters are read once per block from the
    parameter tree's atomics.
*/
class EffectChain
{
public:
    explicit EffectChain (juce::AudioProcessorValueTreeState& apvts);

    void prepare (float sampleRate, float blockSize);
    void updateParameters();
    void process (juce::dsp::AudioBlock<float>& block);

    FeedbackStage feedbackStage;
    ReflectiveStage reflectiveStage;
    ChoralStage choralStage;
    SwirlStage swirlStage;
    SparkleStage sparkleStage;
    StereoStage stereoStage;

private:
    juce::AudioProcessorValueTreeState& apvts;

    // Each holds the current block's value: they are reset to ramps of zero steps.
    juce::SmoothedValue<float> effectAmountSmoother;
    juce::SmoothedValue<float> mixSmoother;
    juce::SmoothedValue<float> stereoSmoother;
    juce::SmoothedValue<float> volumeSmoother;

    bool sparkleOn = false;
    int modeIndex = 0;

    std::atomic<float>* effectAmountValue = nullptr;
    std::atomic<float>* mixValue = nullptr;
    std::atomic<float>* sparkleValue = nullptr;
    std::atomic<float>* modeValue = nullptr;
    std::atomic<float>* volumeValue = nullptr;
    std::atomic<float>* stereoValue = nullptr;

    float sampleRate = 44100.0f;
    float blockSize = 512.0f;

    juce::dsp::DryWetMixer<float> outputMixer;

    static float wetProportion (float mix) { return 0.8f * mix; }
    static bool isOn (float value) { return value != 0.0f; }

    // A host can automate a NaN past the parameter's range check; converting it to int would be undefined, so
    // it selects no mode stage, like any other value outside 0 to 3.
    static int toModeIndex (float value) { return std::isfinite (value) ? (int) value : -1; }

    void updateModeStages (float effectAmount);
    void updateSparkleStage();

    JUCE_DECLARE_NON_COPYABLE (EffectChain)
};
