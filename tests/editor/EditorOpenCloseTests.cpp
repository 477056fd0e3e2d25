// Opening and closing the editor again and again while the audio thread processes: the audio thread never
// allocates or waits on a lock, keeps processing while each editor is open, and the editors leave no memory
// behind.

#include <gtest/gtest.h>

#include "EditorTestSupport.h"
#include "helpers/ProcessorHarness.h"
#include "helpers/RealtimeWatch.h"
#include "helpers/TemporaryHome.h"

#include <atomic>
#include <malloc.h>
#include <thread>

namespace
{
    std::size_t heapInUse() { return mallinfo2().uordblks; }

    class AudioThread
    {
    public:
        explicit AudioThread (TemplateProcessor& processorToRun)
            : processor (processorToRun)
            , thread ([this] { run(); })
        {
        }

        ~AudioThread()
        {
            running = false;
            thread.join();
        }

        std::size_t blocks() const { return processed.load(); }
        std::size_t allocations() const { return allocated.load(); }
        std::size_t locks() const { return locked.load(); }

    private:
        void run()
        {
            auto buffer = makeNoise (256, 0.5f);
            juce::MidiBuffer midi;

            while (running)
            {
                const RealtimeWatch watch;
                processor.processBlock (buffer, midi);
                allocated += watch.allocations();
                locked += watch.locks();
                ++processed;
                std::this_thread::yield();
            }
        }

        TemplateProcessor& processor;
        std::atomic<bool> running { true };
        std::atomic<std::size_t> processed { 0 }, allocated { 0 }, locked { 0 };
        std::thread thread;
    };

    class EditorOpenClose : public TestHelpers::TemporaryHomeTest
    {
    protected:
        EditorOpenClose()
        {
            const auto presets = temporaryHome.music().getChildFile ("Zorvi/Ombrix/Vantrel/PluginPresets");
            for (const auto* name : { "Bass/Deep", "Bass/Round", "Pads/Wide", "Loose" })
                presets.getChildFile (juce::String (name) + ".zor").create();

            processor.prepareToPlay (48000.0, 256);
        }

        /** Opens the editor, lets it run until the audio thread has processed a few more blocks, closes it. */
        void openAndClose (const AudioThread& audio)
        {
            std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
            ASSERT_NE (editor, nullptr);
            editor->setSize (1260, 770);

            const auto blocksAtOpening = audio.blocks();
            EXPECT_TRUE (EditorTestSupport::dispatchMessagesUntil ([&] {
                return audio.blocks() > blocksAtOpening + 8;
            })) << "the audio thread stalled while the editor was open";

            // As a plug-in client closes a window: the processor lets go of it first.
            processor.editorBeingDeleted (editor.get());
            editor.reset();
            processor.undoManager.clearUndoHistory();
        }

        TemplateProcessor processor;
    };
} // namespace

TEST_F (EditorOpenClose, ManyOpeningsWhileAudioRunsLeaveNothingBehindAndNeverHoldUpTheAudioThread)
{
    const AudioThread audio (processor);

    // The first openings fill the framework's caches (fonts, typefaces) once for the whole process.
    for (int i = 0; i < 3; ++i)
        ASSERT_NO_FATAL_FAILURE (openAndClose (audio));

    const auto heapBefore = heapInUse();

    for (int i = 0; i < 40; ++i)
        ASSERT_NO_FATAL_FAILURE (openAndClose (audio));

    // One editor holds several hundred kilobytes of decoded pictures, so even a part of one left behind per
    // opening would exceed this many times over.
    const auto growth = (std::ptrdiff_t) heapInUse() - (std::ptrdiff_t) heapBefore;
    // A sanitizer build has neither the allocation hooks nor the plain heap; its leak checker looks at the
    // openings instead when the run ends.
    if (! RealtimeWatch::available())
        return;

    EXPECT_LT (growth, 128 * 1024) << "bytes still allocated after 40 openings";
    EXPECT_EQ (audio.allocations(), 0u);
    EXPECT_EQ (audio.locks(), 0u);
}
