#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <functional>
#include <vector>

#include "dsp/EffectChain.h"

namespace DspTest
{
    /** A silent stereo buffer with `value` at sample `at` of `channel`. */
    juce::AudioBuffer<float> impulse (int length, int channel, float value = 1.0f, int at = 0);

    /** The samples of `channel` that are not exactly 0, as (index, value) pairs. */
    std::vector<std::pair<int, float>> nonZeroSamples (const juce::AudioBuffer<float>& buffer, int channel);

    /** Whether two buffers hold the same samples, bit for bit. */
    bool identical (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b);

    /** Whether every sample of the buffer is finite. */
    bool allFinite (const juce::AudioBuffer<float>& buffer);

    /** Runs `processBlock (block)` over the buffer in consecutive blocks of at most `blockSize` samples. */
    void forEachBlock (juce::AudioBuffer<float>& buffer,
                       int blockSize,
                       const std::function<void (juce::dsp::AudioBlock<float>&)>& processBlock);

    /** Runs a stage over the buffer in place, block by block, with `beforeBlock` called before each block (where
        the chain writes its per-block settings). */
    template <typename Stage>
    void processStage (Stage& stage,
                       juce::AudioBuffer<float>& buffer,
                       int blockSize,
                       const std::function<void()>& beforeBlock = {})
    {
        forEachBlock (buffer, blockSize, [&] (juce::dsp::AudioBlock<float>& block) {
            if (beforeBlock)
                beforeBlock();
            stage.process (block);
        });
    }

    /** An EffectChain on a parameter tree of its own, made with the processor's parameter layout, driven the
        way the processor drives it: updateParameters, then process, once per block. */
    class ChainHarness
    {
    public:
        ChainHarness();
        ~ChainHarness();

        /** Sets a parameter to a value in its own range. */
        void set (const char* id, float value);

        void prepare (float sampleRate, int blockSize);

        /** Processes the buffer in place in blocks of at most `blockSize` samples. */
        void process (juce::AudioBuffer<float>& buffer, int blockSize);

        /** One block, as one processBlock call. */
        void processBlock (juce::dsp::AudioBlock<float>& block);

        EffectChain& chain();

    private:
        struct Holder;
        std::unique_ptr<Holder> holder;
    };
} // namespace DspTest
