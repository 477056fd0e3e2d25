/*
 * Builds and compares test buffers, cuts them into blocks, and runs an effect chain without a full
 * plug-in around it. A harness owns a do-nothing processor, a parameter tree with the plug-in's
 * layout and a chain on that tree. Tests set parameters and prepare the chain, then process
 * buffers; each block makes the chain read its parameters again before it runs.
 */
#include "DspTestSupport.h"

#include <cmath>
#include <cstring>

#include "processor/TemplateProcessor.h"

namespace DspTest
{
    juce::AudioBuffer<float> impulse (int length, int channel, float value, int at)
    {
        juce::AudioBuffer<float> buffer (2, length);
        // A new AudioBuffer's samples are uninitialised, so the silence has to be written.
        buffer.clear();
        buffer.setSample (channel, at, value);
        return buffer;
    }

    std::vector<std::pair<int, float>> nonZeroSamples (const juce::AudioBuffer<float>& buffer, int channel)
    {
        std::vector<std::pair<int, float>> found;

        // Pairs come out in ascending index order. A NaN counts as non-zero, while -0.0 does not.
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (buffer.getSample (channel, i) != 0.0f)
                found.emplace_back (i, buffer.getSample (channel, i));

        return found;
    }

    bool identical (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
    {
        if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
            return false;

        // Comparing bytes instead of values makes equal NaN patterns match and tells 0.0 from
        // -0.0, which == would do the other way round.
        for (int channel = 0; channel < a.getNumChannels(); ++channel)
            if (std::memcmp (a.getReadPointer (channel),
                             b.getReadPointer (channel),
                             sizeof (float) * (size_t) a.getNumSamples())
                != 0)
                return false;

        return true;
    }

    bool allFinite (const juce::AudioBuffer<float>& buffer)
    {
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                if (! std::isfinite (buffer.getSample (channel, i)))
                    return false;

        return true;
    }

    void forEachBlock (juce::AudioBuffer<float>& buffer,
                       int blockSize,
                       const std::function<void (juce::dsp::AudioBlock<float>&)>& processBlock)
    {
        juce::dsp::AudioBlock<float> whole (buffer);
        const auto total = (int) whole.getNumSamples();

        // 1000 samples at a block size of 512 give blocks of 512 and 488. The block size must be
        // positive for the loop to advance, and an empty buffer leads to no call at all.
        for (int start = 0; start < total; start += blockSize)
        {
            auto block = whole.getSubBlock ((size_t) start, (size_t) juce::jmin (blockSize, total - start));
            processBlock (block);
        }
    }

    namespace
    {
        // The smallest processor a parameter tree can belong to.
        class NullProcessor : public juce::AudioProcessor
        {
        public:
            const juce::String getName() const override { return "NullProcessor"; }
            void prepareToPlay (double, int) override {}
            void releaseResources() override {}
            using juce::AudioProcessor::processBlock;
            void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
            double getTailLengthSeconds() const override { return 0.0; }
            bool acceptsMidi() const override { return false; }
            bool producesMidi() const override { return false; }
            juce::AudioProcessorEditor* createEditor() override { return nullptr; }
            bool hasEditor() const override { return false; }
            int getNumPrograms() override { return 1; }
            int getCurrentProgram() override { return 0; }
            void setCurrentProgram (int) override {}
            const juce::String getProgramName (int) override { return {}; }
            void changeProgramName (int, const juce::String&) override {}
            void getStateInformation (juce::MemoryBlock&) override {}
            void setStateInformation (const void*, int) override {}
        };
    } // namespace

    // Member order matters: the tree needs the processor and the chain needs the tree, and
    // destruction runs in reverse, so the chain goes first.
    struct ChainHarness::Holder
    {
        NullProcessor processor;
        juce::AudioProcessorValueTreeState apvts { processor,
                                                   nullptr,
                                                   "valuetree",
                                                   TemplateProcessor::createParameterLayout() };
        EffectChain chain { apvts };
    };

    ChainHarness::ChainHarness()
        : holder (std::make_unique<Holder>())
    {
    }

    // Defined here because the unique_ptr needs the complete Holder type to delete it.
    ChainHarness::~ChainHarness() = default;

    void ChainHarness::set (const char* id, float value)
    {
        auto* parameter = holder->apvts.getParameter (id);
        // The parameter expects a normalised value, so one given in its own range is converted
        // first: a STEREO of -0.5 becomes 0.25. The id must be one from the layout, as
        // getParameter returns null for others.
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    void ChainHarness::prepare (float sampleRate, int blockSize)
    {
        holder->chain.prepare (sampleRate, (float) blockSize);
    }

    void ChainHarness::process (juce::AudioBuffer<float>& buffer, int blockSize)
    {
        forEachBlock (buffer, blockSize, [this] (juce::dsp::AudioBlock<float>& block) { processBlock (block); });
    }

    // Runs the chain alone: the processor's output limit and its slicing of oversized buffers are
    // not applied, so a block should be no longer than the size given to prepare.
    void ChainHarness::processBlock (juce::dsp::AudioBlock<float>& block)
    {
        holder->chain.updateParameters();
        holder->chain.process (block);
    }

    // Gives tests access to the stages' internal state; the reference is valid as long as the
    // harness lives.
    EffectChain& ChainHarness::chain() { return holder->chain; }
} // namespace DspTest
