#pragma once

#include "processor/ParameterIds.h"
#include "processor/TemplateProcessor.h"

/** Sets a parameter of the processor to a value in its own range, as the editor or the host would. */
inline void setParameter (TemplateProcessor& processor, const char* id, float value)
{
    auto* parameter = processor.apvts.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

/** A stereo buffer filled by `generator (channel, index)`. */
template <typename Generator>
juce::AudioBuffer<float> makeStereo (int length, Generator&& generator)
{
    juce::AudioBuffer<float> buffer (2, length);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < length; ++i)
            buffer.setSample (channel, i, generator (channel, i));
    return buffer;
}

/** Seeded stereo noise in -gain..gain. */
inline juce::AudioBuffer<float> makeNoise (int length, float gain, juce::int64 seed = 1)
{
    juce::Random random (seed);
    return makeStereo (length, [&] (int, int) { return gain * (2.0f * random.nextFloat() - 1.0f); });
}

/** Runs the buffer through the processor in place, in blocks of blockSize. */
inline void processInBlocks (TemplateProcessor& processor, juce::AudioBuffer<float>& buffer, int blockSize)
{
    juce::MidiBuffer midi;
    for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
    {
        const auto length = juce::jmin (blockSize, buffer.getNumSamples() - start);
        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, length);
        processor.processBlock (block, midi);
    }
}
