#include <gtest/gtest.h>

#include "helpers/TemporaryHome.h"
#include "processor/TemplateProcessor.h"

#include <atomic>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>

namespace juce
{
    // One step of the Linux message loop, as JUCE's own plug-in message thread runs it.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int maximumBlockSize = 256;
    constexpr float outputLimit = 52.0f;

    // A host session in fast motion, on the threads a host uses: an audio thread processing blocks of random
    // sizes (applying its automation queue first, as the VST3 client does on that thread), automation threads
    // moving every parameter, a UI thread saving and restoring the state on the message thread, and preset
    // loads both from the message thread and from a worker that takes the message-manager lock, while the
    // editor is open.
    class HostSession
    {
    public:
        explicit HostSession (TemplateProcessor& processorToUse)
            : processor (processorToUse)
        {
        }

        void addSavedState (juce::MemoryBlock block) { savedStates.push_back (std::move (block)); }
        void addPresetName (const juce::String& name) { presetNames.add (name); }

        void run (int numAutomationThreads, int rounds)
        {
            std::vector<std::thread> workers;

            for (int i = 0; i < numAutomationThreads; ++i)
                workers.emplace_back ([this, i, rounds] { automate (i + 1, rounds); });

            workers.emplace_back ([this, rounds] { saveAndRestoreState (rounds); });
            workers.emplace_back ([this, rounds] { loadPresets (rounds); });

            numWorkers = (int) workers.size();
            std::thread audio ([this] { processBlocks(); });

            // The test's thread is the message thread: it runs the loop until every worker is done.
            while (finishedWorkers.load() < (int) workers.size())
                if (! juce::dispatchNextMessageOnSystemQueue (true))
                    std::this_thread::yield();

            for (auto& worker : workers)
                worker.join();

            stopAudio = true;
            audio.join();
        }

        int getBlocksProcessed() const { return blocksProcessed.load(); }
        int getBlocksWhileOthersWorked() const { return blocksWhileOthersWorked.load(); }
        int getBadSamples() const { return badSamples.load(); }

    private:
        TemplateProcessor& processor;
        std::vector<juce::MemoryBlock> savedStates;
        juce::StringArray presetNames;

        std::atomic<int> numWorkers { 0 };
        std::atomic<int> finishedWorkers { 0 };
        std::atomic<bool> stopAudio { false };
        std::atomic<int> blocksProcessed { 0 };
        std::atomic<int> blocksWhileOthersWorked { 0 };
        std::atomic<int> badSamples { 0 };

        // Hands a job to the message thread and waits for it, as a host's UI thread calls the plug-in there.
        static void onMessageThread (const std::function<void()>& job)
        {
            juce::WaitableEvent done;
            juce::MessageManager::callAsync ([&job, &done] {
                job();
                done.signal();
            });
            done.wait();
        }

        void processBlocks()
        {
            juce::AudioBuffer<float> buffer (2, 2 * maximumBlockSize);
            juce::MidiBuffer midi;
            juce::Random random (7);
            const auto& parameters = processor.getParameters();

            // At least a few hundred blocks, and blocks for as long as the other threads are busy.
            for (int block = 0; block < 300 || ! stopAudio; ++block)
            {
                buffer.setSize (2, random.nextInt (2 * maximumBlockSize + 1), false, false, true);

                for (int channel = 0; channel < 2; ++channel)
                    for (int i = 0; i < buffer.getNumSamples(); ++i)
                        buffer.setSample (channel, i, random.nextFloat() * 2.0f - 1.0f);

                {
                    const juce::ScopedLock callbackLock (processor.getCallbackLock());

                    auto* parameter = parameters[random.nextInt (parameters.size())];
                    const auto value = random.nextFloat();
                    parameter->setValue (value);
                    parameter->sendValueChangedMessageToListeners (value);

                    processor.processBlock (buffer, midi);
                }

                countBadSamples (buffer);
                ++blocksProcessed;

                if (finishedWorkers.load() < numWorkers.load())
                    ++blocksWhileOthersWorked;
            }
        }

        void countBadSamples (const juce::AudioBuffer<float>& buffer)
        {
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    if (const auto sample = buffer.getSample (channel, i);
                        ! std::isfinite (sample) || std::abs (sample) > outputLimit)
                        ++badSamples;
        }

        void automate (int seed, int rounds)
        {
            juce::Random random (seed);
            const auto& parameters = processor.getParameters();

            for (int round = 0; round < rounds; ++round)
            {
                for (auto* parameter : parameters)
                {
                    parameter->beginChangeGesture();
                    parameter->setValueNotifyingHost (random.nextFloat());
                    parameter->endChangeGesture();
                }

                std::this_thread::yield();
            }

            ++finishedWorkers;
        }

        void saveAndRestoreState (int rounds)
        {
            for (int round = 0; round < rounds; ++round)
            {
                juce::MemoryBlock saved;
                onMessageThread ([&] { processor.getStateInformation (saved); });

                const auto& restored = (round % 2 == 0) ? saved : savedStates[(size_t) round % savedStates.size()];
                onMessageThread ([&] { processor.setStateInformation (restored.getData(), (int) restored.getSize()); });
            }

            ++finishedWorkers;
        }

        void loadPresets (int rounds)
        {
            for (int round = 0; round < rounds; ++round)
            {
                const auto name = presetNames[round % presetNames.size()];

                if (round % 2 == 0)
                    onMessageThread ([&] { processor.presetManager.loadByName (name); });
                else
                    processor.presetManager.loadByName (name);
            }

            ++finishedWorkers;
        }
    };

    class ProcessorConcurrencyTest : public TestHelpers::TemporaryHomeTest
    {
    protected:
        TemplateProcessor processor;

        juce::File presetFolder() const
        {
            return temporaryHome.music().getChildFile ("Zorvi/Ombrix/Vantrel/PluginPresets");
        }

        // Distinct parameter values, written through the real state and preset code.
        void setParameters (float normalisedValue)
        {
            for (auto* parameter : processor.getParameters())
                parameter->setValueNotifyingHost (normalisedValue);
        }

        juce::MemoryBlock saveState()
        {
            juce::MemoryBlock block;
            processor.getStateInformation (block);
            return block;
        }
    };
} // namespace

TEST_F (ProcessorConcurrencyTest, BlocksStayCleanWhileTheHostAutomatesSavesRestoresAndLoadsPresets)
{
    HostSession session (processor);
    const std::vector<float> settings { 0.0f, 0.3f, 0.7f, 1.0f };

    for (size_t i = 0; i < settings.size(); ++i)
    {
        setParameters (settings[i]);
        session.addSavedState (saveState());

        const auto name = "Concurrent " + juce::String ((int) i);
        processor.presetManager.saveToFile (presetFolder().getChildFile (name + ".zor"));
        session.addPresetName (name);
    }

    processor.prepareToPlay (sampleRate, maximumBlockSize);

    // The window stays open throughout: its controls follow every change, from whichever thread it comes.
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);

    session.run (2, 150);

    // Closed as the VST3 client closes it.
    processor.editorBeingDeleted (editor.get());
    editor.reset();

    EXPECT_GE (session.getBlocksProcessed(), 300);
    EXPECT_GE (session.getBlocksWhileOthersWorked(), 100) << "the threads hardly overlapped";
    EXPECT_EQ (session.getBadSamples(), 0) << "output samples that are not finite or exceed the output limit";

    // Once the threads are done, every parameter's value and the atomic the audio thread reads agree.
    for (auto* parameter : processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        ASSERT_NE (ranged, nullptr);
        EXPECT_FLOAT_EQ (processor.apvts.getRawParameterValue (ranged->getParameterID())->load(),
                         ranged->convertFrom0to1 (ranged->getValue()))
            << ranged->getParameterID();
    }
}
