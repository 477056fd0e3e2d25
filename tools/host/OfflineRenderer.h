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

/** Reads a mono or stereo WAV file as stereo (a mono file is copied to both channels). False, with a message that
    names the file and what is wrong with it, for a file that does not exist, is not WAV or has more channels. */
bool readWav (const juce::File& file, juce::AudioBuffer<float>& buffer, double& sampleRate, juce::String& errorMessage);

/** False, with a message that names the file and why, when no file can be created there: it is a folder, or its
    folder does not exist or cannot be written. Lets a command fail before it renders. */
bool checkCanCreate (const juce::File& file, juce::String& errorMessage);

/** Writes a 32-bit float WAV file through a temporary file beside it, which replaces the file only once it is
    complete: a write that fails leaves no partial file, and an earlier file of that name as it was. */
bool writeWav (const juce::File& file,
               const juce::AudioBuffer<float>& buffer,
               double sampleRate,
               juce::String& errorMessage);
