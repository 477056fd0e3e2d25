#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "dsp/EffectChain.h"
#include "presets/PresetManager.h"

/** The plug-in's audio processor: one per plug-in instance, built by the VST3 client through
    createPluginFilter.

    It owns the parameter tree with its undo history, the preset service and the signal chain. The audio
    thread calls processBlock only; everything else runs on the host's UI thread (normally the message thread).
*/
class TemplateProcessor : public juce::AudioProcessor
{
public:
    TemplateProcessor();
    ~TemplateProcessor() override;

    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;

    using juce::AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
    static void createParameters (std::vector<std::unique_ptr<juce::RangedAudioParameter>>& parameters);

    /** The editor size to open with, from the state's "lastSize" (283 x 173 when none is stored).
        Creates an empty "lastSize" child when it is missing. Message thread only. */
    int getSavedWidth();
    int getSavedHeight();

    /** Records the editor size in "lastSize", outside the undo history. Message thread only. */
    void setSavedSize (int width, int height);

    juce::UndoManager undoManager;
    juce::AudioProcessorValueTreeState apvts;
    Halvoran::Service::PresetManager presetManager;

private:
    EffectChain effectChain;

    // The largest block the chain was prepared for; 0 until the first prepareToPlay.
    int preparedBlockSize = 0;

    void processInSlices (juce::AudioBuffer<float>& buffer);

    JUCE_DECLARE_NON_COPYABLE (TemplateProcessor)
};
