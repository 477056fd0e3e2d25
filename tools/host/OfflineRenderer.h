#pragma once

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>

/** Peak and RMS of a buffer over all channels, and whether every sample is finite. */
struct SignalLevels
{
    float peak = 0.0f;
    float rms = 0.0f;
    bool allFinite = true;

    juce::String describe() const;
};

SignalLevels measureLevels (const juce::AudioBuffer<float>& buffer);

/** The host's built-in test signal, 4 seconds of stereo: plucked notes panned left and right, a click and a
    noise burst, then silence for the tails. The same samples on every run. */
juce::AudioBuffer<float> makeDefaultSignal (double sampleRate);

/** Runs the whole buffer through the plug-in in place, in blocks of at most blockSize samples, as a host's
    offline render does. The plug-in must be prepared for blockSize. */
void renderInPlace (juce::AudioPluginInstance& instance, juce::AudioBuffer<float>& buffer, int blockSize);

/** Reads a WAV file as stereo (a mono file is copied to both channels). */
bool readWav (const juce::File& file, juce::AudioBuffer<float>& buffer, double& sampleRate, juce::String& errorMessage);

/** Writes a 32-bit float WAV file. */
bool writeWav (const juce::File& file,
               const juce::AudioBuffer<float>& buffer,
               double sampleRate,
               juce::String& errorMessage);
