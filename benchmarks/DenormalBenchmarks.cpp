// Whether a tail of silence after loud input costs more than the loud input itself, in every mode. Decaying
// delay lines, feedback loops and filter states pass through the denormal range in such a tail, where a
// processor without flush-to-zero slows down many times over.
//
// One iteration is a second of loud noise followed by ten seconds of silence, at 48 kHz in blocks of 512, with
// the effect and the pre-stage on. Reported per mode: the CPU time per block of the loud part (loud_ns), of the
// silent tail (tail_ns), and their ratio (tail_over_loud): about 1 or below, where denormals would make it
// several times 1. Run it from a Release build:
//     vantrel_benchmarks --benchmark_filter=SilentTail --benchmark_repetitions=3

#include <benchmark/benchmark.h>
#include <ctime>

#include "processor/ParameterIds.h"
#include "processor/TemplateProcessor.h"

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    constexpr int loudBlocks = 94; // one second
    constexpr int tailBlocks = 938; // ten seconds

    void setParameter (TemplateProcessor& processor, const char* id, float value)
    {
        auto* parameter = processor.apvts.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    // Runs `numBlocks` blocks through the processor, each filled by `fill`, and returns the CPU time they took
    // in seconds: CPU time rather than wall time, so that other work on a busy machine does not count.
    template <typename Fill>
    double processBlocks (TemplateProcessor& processor, juce::AudioBuffer<float>& buffer, int numBlocks, Fill&& fill)
    {
        juce::MidiBuffer midi;
        std::clock_t elapsed = 0;

        for (int block = 0; block < numBlocks; ++block)
        {
            fill (buffer);

            const auto start = std::clock();
            processor.processBlock (buffer, midi);
            elapsed += std::clock() - start;

            benchmark::DoNotOptimize (buffer.getReadPointer (0));
        }

        return (double) elapsed / CLOCKS_PER_SEC;
    }

    void silentTailAfterLoudInput (benchmark::State& state)
    {
        TemplateProcessor processor;

        setParameter (processor, ParameterIds::mode, (float) state.range (0));
        setParameter (processor, ParameterIds::vantrel, 0.5f);
        setParameter (processor, ParameterIds::mix, 1.0f);
        setParameter (processor, ParameterIds::sparkle, 1.0f);
        setParameter (processor, ParameterIds::stereo, 0.5f);
        processor.prepareToPlay (sampleRate, blockSize);

        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::Random random (3);

        const auto loud = [&random] (juce::AudioBuffer<float>& b) {
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < blockSize; ++i)
                    b.setSample (channel, i, 2.0f * random.nextFloat() - 1.0f);
        };

        const auto silence = [] (juce::AudioBuffer<float>& b) {
            b.clear();
        };

        double loudTime = 0.0, tailTime = 0.0;

        for (auto _ : state)
        {
            loudTime += processBlocks (processor, buffer, loudBlocks, loud);
            tailTime += processBlocks (processor, buffer, tailBlocks, silence);
        }

        const auto iterations = (double) state.iterations();
        const auto loudNs = 1.0e9 * loudTime / (iterations * loudBlocks);
        const auto tailNs = 1.0e9 * tailTime / (iterations * tailBlocks);

        state.counters["loud_ns"] = loudNs;
        state.counters["tail_ns"] = tailNs;
        state.counters["tail_over_loud"] = tailNs / loudNs;
    }
} // namespace

BENCHMARK (silentTailAfterLoudInput)
    ->Name ("SilentTail")
    ->ArgName ("mode")
    ->DenseRange (0, 3)
    ->Unit (benchmark::kMillisecond)
    ->Iterations (5);
