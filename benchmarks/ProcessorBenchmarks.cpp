// How fast the processor runs each mode, beside JUCE's own chorus on the same input, and how much memory an
// instance holds.
//
// Every benchmark processes stereo noise at 48 kHz in blocks of 512 and reports "x_realtime": seconds of audio
// processed per second of CPU time. On a busy machine run repetitions and read the "max" rows:
//     vantrel_benchmarks --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
// The "memory" row reports the heap an instance holds after prepareToPlay (bytes_at_48k, bytes_at_192k) and
// what processing every mode for a second each adds to it once prepared (growth_bytes, which must be 0).

#include <benchmark/benchmark.h>
#include <juce_dsp/juce_dsp.h>
#include <juce_events/juce_events.h>

#include <algorithm>
#include <cstdlib>
#include <malloc.h>

#include "processor/ParameterIds.h"
#include "processor/TemplateProcessor.h"

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    constexpr int inputBlocks = 94; // about one second of input, cycled

    const juce::AudioBuffer<float>& noise()
    {
        static const auto buffer = [] {
            juce::AudioBuffer<float> made (2, inputBlocks * blockSize);
            juce::Random random (7);

            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < made.getNumSamples(); ++i)
                    made.setSample (channel, i, 0.5f * (2.0f * random.nextFloat() - 1.0f));

            return made;
        }();

        return buffer;
    }

    void setParameter (TemplateProcessor& processor, const char* id, float value)
    {
        auto* parameter = processor.apvts.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    // Runs `processBlock` over the noise, one block of 512 per iteration, and reports the real-time factor.
    template <typename ProcessBlock>
    void runBlocks (benchmark::State& state, ProcessBlock&& processBlock)
    {
        juce::AudioBuffer<float> work (2, blockSize);
        int next = 0;

        for (auto _ : state)
        {
            for (int channel = 0; channel < 2; ++channel)
                work.copyFrom (channel, 0, noise(), channel, next * blockSize, blockSize);

            processBlock (work);
            benchmark::DoNotOptimize (work.getReadPointer (0));
            benchmark::ClobberMemory();
            next = (next + 1) % inputBlocks;
        }

        const auto seconds = (double) state.iterations() * blockSize / sampleRate;
        state.counters["x_realtime"] = benchmark::Counter (seconds, benchmark::Counter::kIsRate);
    }

    std::unique_ptr<TemplateProcessor> makeProcessor (int mode, bool sparkle, float stereo)
    {
        auto processor = std::make_unique<TemplateProcessor>();
        setParameter (*processor, ParameterIds::mode, (float) mode);
        setParameter (*processor, ParameterIds::sparkle, sparkle ? 1.0f : 0.0f);
        setParameter (*processor, ParameterIds::stereo, stereo);
        processor->prepareToPlay (sampleRate, blockSize);
        return processor;
    }

    void processorMode (benchmark::State& state)
    {
        const auto mode = (int) state.range (0);
        const auto withSparkleAndWidening = state.range (1) != 0;
        auto processor = makeProcessor (mode, withSparkleAndWidening, withSparkleAndWidening ? 1.0f : 0.0f);
        juce::MidiBuffer midi;

        runBlocks (state, [&] (juce::AudioBuffer<float>& buffer) { processor->processBlock (buffer, midi); });
    }

    void juceChorus (benchmark::State& state)
    {
        juce::dsp::Chorus<float> chorus;
        chorus.prepare ({ sampleRate, (juce::uint32) blockSize, 2 });

        runBlocks (state, [&] (juce::AudioBuffer<float>& buffer) {
            juce::dsp::AudioBlock<float> block (buffer);
            chorus.process (juce::dsp::ProcessContextReplacing<float> (block));
        });
    }

    // The bytes the allocator has handed out and not taken back (small chunks and mapped ones).
    double heapInUse()
    {
        const auto info = mallinfo2();
        return (double) (info.uordblks + info.hblkhd);
    }

    double instanceBytes (double rate)
    {
        // A first instance creates the framework's lazily built singletons, which are not the instance's.
        {
            TemplateProcessor warmUp;
            warmUp.prepareToPlay (rate, blockSize);
        }

        const auto before = heapInUse();
        TemplateProcessor processor;
        processor.prepareToPlay (rate, blockSize);
        return heapInUse() - before;
    }

    void memory (benchmark::State& state)
    {
        double at48k = 0.0, at192k = 0.0, growth = 0.0;

        for (auto _ : state)
        {
            at48k = instanceBytes (48000.0);
            at192k = instanceBytes (192000.0);

            // Every mode, the pre-stage and the widening for a second each, after preparation.
            auto processor = makeProcessor (0, true, 1.0f);
            juce::AudioBuffer<float> work (2, blockSize);
            juce::MidiBuffer midi;
            const auto prepared = heapInUse();

            for (int mode = 0; mode < 4; ++mode)
            {
                setParameter (*processor, ParameterIds::mode, (float) mode);

                for (int block = 0; block < inputBlocks; ++block)
                {
                    for (int channel = 0; channel < 2; ++channel)
                        work.copyFrom (channel, 0, noise(), channel, block * blockSize, blockSize);

                    processor->processBlock (work, midi);
                }
            }

            growth = heapInUse() - prepared;
        }

        state.counters["bytes_at_48k"] = at48k;
        state.counters["bytes_at_192k"] = at192k;
        state.counters["growth_bytes"] = growth;
    }
} // namespace

namespace
{
    double smallest (const std::vector<double>& values) { return *std::min_element (values.begin(), values.end()); }
    double largest (const std::vector<double>& values) { return *std::max_element (values.begin(), values.end()); }
} // namespace

// With repetitions the best run says most about the code: "min" for times, "max" for x_realtime.
BENCHMARK (processorMode)
    ->ArgNames ({ "mode", "sparkle_wide" })
    ->ArgsProduct ({ { 0, 1, 2, 3 }, { 0, 1 } })
    ->ComputeStatistics ("min", smallest)
    ->ComputeStatistics ("max", largest)
    ->Unit (benchmark::kMicrosecond);
BENCHMARK (juceChorus)
    ->ComputeStatistics ("min", smallest)
    ->ComputeStatistics ("max", largest)
    ->Unit (benchmark::kMicrosecond);
BENCHMARK (memory)->Iterations (1)->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    // The processor's preset service creates folders under the user's documents: keep them in a scratch home.
    const auto home = juce::File::createTempFile ("vantrel-benchmark-home");
    home.createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    setenv ("XDG_CONFIG_HOME", home.getChildFile (".config").getFullPathName().toRawUTF8(), 1);

    juce::ScopedJuceInitialiser_GUI juce;

    benchmark::Initialize (&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    home.deleteRecursively();
    return 0;
}
