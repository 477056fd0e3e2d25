/*
 * Measures, generates, renders, reads and writes audio for a command-line style run through a
 * hosted plug-in. The signal comes from makeDefaultSignal or readWav as a stereo buffer,
 * renderInPlace overwrites it with the plug-in's output, and measureLevels or writeWav takes the
 * result. The functions share no state: the buffer and its sample rate are handed from step to
 * step by the caller. Those that touch files return false and fill errorMessage on failure, and
 * leave errorMessage alone on success.
 */
#include "OfflineRenderer.h"

#include <cmath>

juce::String SignalLevels::describe() const
{
    // The floor of -150 dB gives silence a printable value: a gain of 0 reads "-150.0 dBFS"
    // instead of minus infinity, and a gain of 0.5 reads "-6.0 dBFS".
    const auto toDb = [] (float gain) {
        return juce::String (juce::Decibels::gainToDecibels (gain, -150.0f), 1) + " dBFS";
    };
    return "peak " + toDb (peak) + ", RMS " + toDb (rms) + (allFinite ? "" : ", NOT FINITE");
}

SignalLevels measureLevels (const juce::AudioBuffer<float>& buffer)
{
    SignalLevels levels;
    // Summed in double, because a float total would soon stop registering small squares in a long
    // buffer.
    double sumOfSquares = 0.0;

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
    {
        const auto* samples = buffer.getReadPointer (channel);

        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            // A NaN or infinity is flagged and left out, since a single one in the sum would make
            // the RMS useless for the whole buffer.
            if (! std::isfinite (samples[i]))
            {
                levels.allFinite = false;
                continue;
            }

            levels.peak = juce::jmax (levels.peak, std::abs (samples[i]));
            sumOfSquares += (double) samples[i] * samples[i];
        }
    }

    // The count covers all channels together, skipped samples included. Two channels of four
    // samples at 0.5 give 2.0 / 8 = 0.25, whose root is 0.5. An empty buffer gives 0 instead of a
    // division by zero.
    const auto count = (double) buffer.getNumChannels() * buffer.getNumSamples();
    levels.rms = count > 0 ? (float) std::sqrt (sumOfSquares / count) : 0.0f;
    return levels;
}

namespace
{
    // A plucked string: a few decaying harmonics with a soft attack.
    void addPluck (juce::AudioBuffer<float>& buffer,
                   double sampleRate,
                   double startSeconds,
                   double frequency,
                   float leftGain,
                   float rightGain)
    {
        const auto start = (int) (startSeconds * sampleRate);
        // A note lasts 1.5 seconds or up to the end of the buffer. A start beyond the end makes
        // the length negative, so the loop does not run.
        const auto length = juce::jmin (buffer.getNumSamples() - start, (int) (1.5 * sampleRate));

        for (int i = 0; i < length; ++i)
        {
            const auto t = i / sampleRate;
            // The first factor rises from 0 with a time constant of 2.5 ms, so the note starts
            // without a step. The second has fallen to about 0.011 after 1.5 seconds, which keeps
            // the cut at the end small.
            const auto envelope = (1.0 - std::exp (-t * 400.0)) * std::exp (-t * 3.0);
            double value = 0.0;

            // Harmonic n starts at 1/n of the fundamental's strength and decays n times as fast,
            // so the tone grows duller as it fades.
            for (int harmonic = 1; harmonic <= 4; ++harmonic)
                value += std::sin (juce::MathConstants<double>::twoPi * frequency * harmonic * t)
                         * std::exp (-t * 2.0 * harmonic) / harmonic;

            const auto sample = (float) (0.3 * envelope * value);
            // Added, not set, because the notes start 0.5 seconds apart and overlap. The buffer
            // must therefore be cleared before the first note and have two channels.
            buffer.addSample (0, start + i, sample * leftGain);
            buffer.addSample (1, start + i, sample * rightGain);
        }
    }
} // namespace

juce::AudioBuffer<float> makeDefaultSignal (double sampleRate)
{
    juce::AudioBuffer<float> buffer (2, (int) (4.0 * sampleRate));
    // A new AudioBuffer holds undefined samples, and the notes are added to what is there.
    buffer.clear();

    addPluck (buffer, sampleRate, 0.0, 220.0, 1.0f, 0.4f);
    addPluck (buffer, sampleRate, 0.5, 277.18, 0.4f, 1.0f);
    addPluck (buffer, sampleRate, 1.0, 329.63, 0.8f, 0.8f);

    // A click shows the echoes of each mode one by one.
    buffer.setSample (0, (int) (2.0 * sampleRate), 0.8f);
    // The click replaces the sample in both channels, so its height is exactly 0.8 even though the
    // third note still sounds until 2.5 seconds.
    buffer.setSample (1, (int) (2.0 * sampleRate), 0.8f);

    // A short burst of noise, fixed seed.
    juce::Random random (2001);
    // The burst begins where the last note ends (1.0 + 1.5 seconds) and stops at 2.6, which leaves
    // 1.4 seconds of silence. The channels draw in turn from one generator, so swapping the two
    // loops would change the samples.
    const auto burstStart = (int) (2.5 * sampleRate);
    for (int i = 0; i < (int) (0.1 * sampleRate); ++i)
        for (int channel = 0; channel < 2; ++channel)
            buffer.setSample (channel, burstStart + i, 0.25f * (random.nextFloat() * 2.0f - 1.0f));

    return buffer;
}

// Each block is copied out, processed and copied back to the same position, so the plug-in's
// latency stays in the result and a tail beyond the buffer's end is not rendered. blockSize is the
// loop's step and must be above zero.
void renderInPlace (juce::AudioPluginInstance& instance, juce::AudioBuffer<float>& buffer, int blockSize)
{
    juce::MidiBuffer midi;
    // The plug-in may have more channels than the buffer, for instance for a side chain, and
    // processBlock needs room for all its inputs and outputs.
    const auto channels = juce::jmax (2, instance.getTotalNumInputChannels(), instance.getTotalNumOutputChannels());
    juce::AudioBuffer<float> block (channels, blockSize);

    for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
    {
        const auto length = juce::jmin (blockSize, buffer.getNumSamples() - start);
        // The last block may be shorter: 1000 samples in blocks of 512 run as 512 and 488. The
        // final argument keeps the memory already allocated.
        block.setSize (channels, length, false, false, true);
        // Channels that get no input below must be silent, not carry the previous block's output.
        block.clear();

        for (int channel = 0; channel < juce::jmin (2, buffer.getNumChannels()); ++channel)
            block.copyFrom (channel, 0, buffer, channel, start, length);

        instance.processBlock (block, midi);
        // Events the plug-in wrote must not come back to it as input with the next block.
        midi.clear();

        for (int channel = 0; channel < juce::jmin (2, buffer.getNumChannels()); ++channel)
            buffer.copyFrom (channel, start, block, channel, 0, length);
    }
}

bool readWav (const juce::File& file, juce::AudioBuffer<float>& buffer, double& sampleRate, juce::String& errorMessage)
{
    // JUCE's WAV reader takes the stream as given: a null one, for a file that cannot be opened, crashes it.
    if (! file.exists())
    {
        errorMessage = "Cannot read " + file.getFullPathName() + ": there is no such file";
        return false;
    }

    juce::WavAudioFormat format;
    auto stream = file.createInputStream();
    // The reader takes over the stream on release; the true makes createReaderFor delete it when
    // the data is not WAV.
    std::unique_ptr<juce::AudioFormatReader> reader (
        stream == nullptr ? nullptr : format.createReaderFor (stream.release(), true));

    if (reader == nullptr)
    {
        errorMessage = "Cannot read " + file.getFullPathName() + " as a WAV file";
        return false;
    }

    // The reader counts samples in 64 bits but AudioBuffer takes an int, so this limit has to be
    // checked before the cast below.
    if (reader->lengthInSamples > std::numeric_limits<int>::max() || reader->numChannels == 0)
    {
        errorMessage = file.getFullPathName() + " is empty or too long";
        return false;
    }

    // The plug-in is stereo; other channels would be dropped without a word.
    if (reader->numChannels > 2)
    {
        errorMessage = "Cannot process " + file.getFullPathName() + ": it has " + juce::String (reader->numChannels)
                       + " channels, and the input must be mono or stereo";
        return false;
    }

    // The checks all come before this point, so a refused file leaves buffer and sampleRate as
    // they were.
    const auto length = (int) reader->lengthInSamples;
    buffer.setSize (2, length);
    reader->read (&buffer, 0, length, 0, true, true);

    if (reader->numChannels == 1)
        buffer.copyFrom (1, 0, buffer, 0, 0, length);

    sampleRate = reader->sampleRate;
    return true;
}

namespace
{
    // The writer and its stream are destroyed on return, which completes and closes the file. That
    // has to happen before writeWav moves it over the target, so the two steps must not be merged
    // into one scope.
    bool writeWavTo (const juce::File& file, const juce::AudioBuffer<float>& buffer, double sampleRate)
    {
        auto stream = file.createOutputStream();

        if (stream == nullptr)
            return false;

        juce::WavAudioFormat format;
        // The writer gets a plain pointer and owns the stream only if it is created; until then
        // the unique_ptr above still deletes it.
        std::unique_ptr<juce::AudioFormatWriter> writer (
            format.createWriterFor (stream.get(), sampleRate, (unsigned int) buffer.getNumChannels(), 32, {}, 0));

        if (writer == nullptr)
            return false;

        stream.release(); // now owned by the writer
        return writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
    }
} // namespace

bool checkCanCreate (const juce::File& file, juce::String& errorMessage)
{
    const auto folder = file.getParentDirectory();
    const auto cannotWrite = "Cannot write " + file.getFullPathName() + ": ";

    // The order picks the most specific message: the parent must be known to exist before its
    // write access says anything useful.
    if (file.isDirectory())
        errorMessage = cannotWrite + "it is a folder";
    else if (! folder.isDirectory())
        errorMessage = cannotWrite + "there is no folder " + folder.getFullPathName();
    else if (! folder.hasWriteAccess())
        errorMessage = cannotWrite + "the folder " + folder.getFullPathName() + " is not writable";
    else
        return true;

    return false;
}

bool writeWav (const juce::File& file,
               const juce::AudioBuffer<float>& buffer,
               double sampleRate,
               juce::String& errorMessage)
{
    // The samples go to a file beside the target that replaces it only once complete; on a failure the
    // temporary file is deleted, so no partial file is left under the target's name.
    const juce::TemporaryFile temporary (file);

    // The target is replaced only after a full write, because || skips the second call when the
    // first one fails.
    if (! writeWavTo (temporary.getFile(), buffer, sampleRate) || ! temporary.overwriteTargetFileWithTemporary())
    {
        errorMessage = "Cannot write " + file.getFullPathName();
        return false;
    }

    return true;
}
