// The host state block and the saved editor size.

#include <gtest/gtest.h>

#include "helpers/ProcessorHarness.h"

namespace
{
    // Together with restoreState this takes the same path as a host that saves and reopens a
    // project.
    juce::MemoryBlock saveState (TemplateProcessor& processor)
    {
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        return block;
    }

    void restoreState (TemplateProcessor& processor, const juce::MemoryBlock& block)
    {
        processor.setStateInformation (block.getData(), (int) block.getSize());
    }

    // Gives the whole tree as one string, so that a comparison also catches changed children and
    // properties.
    juce::String stateAsText (TemplateProcessor& processor) { return processor.apvts.copyState().toXmlString(); }

    // A block in the framework's format around the given text, with a length field of our choosing.
    juce::MemoryBlock makeBlock (const juce::String& text, juce::int32 lengthField, juce::uint32 magic = 0x21324356)
    {
        // Integers are written in little-endian order, so the magic number appears as the bytes
        // "VC2!". The layout is four bytes of magic, four of length, the UTF-8 text and a closing
        // zero, which is 9 bytes more than the text.
        juce::MemoryOutputStream out;
        out.writeInt ((int) magic);
        out.writeInt (lengthField);
        out << text;
        out.writeByte (0);
        return out.getMemoryBlock();
    }

    // Holds MIX and a preset name but no other parameter, which the test for missing parameters
    // relies on.
    juce::String minimalState (const juce::String& rootTag, float mix)
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <" + rootTag + "><PARAM id=\"MIX\" value=\""
               + juce::String (mix) + "\"/><preset_state CurrentPreset=\"Brass\"/></" + rootTag + ">";
    }

    // Leaves one undoable change in the history.
    void makeUndoableChange (TemplateProcessor& processor)
    {
        // Starts a step of its own, so the change does not join an earlier transaction.
        processor.undoManager.beginNewTransaction();
        processor.apvts.state.setProperty ("marker", 1, &processor.undoManager);
    }
} // namespace

TEST (PluginState, SavingAndRestoringGivesBackParametersSizeAndPresetState)
{
    TemplateProcessor original;
    setParameter (original, "VANTREL", 0.7f);
    setParameter (original, "MIX", 0.35f);
    setParameter (original, "SPARKLE", 1.0f);
    setParameter (original, "MODE", 3.0f);
    setParameter (original, "VOLUME", -0.5f);
    setParameter (original, "STEREO", 0.6f);
    original.setSavedSize (630, 385);
    original.apvts.state.getOrCreateChildWithName ("preset_state", nullptr)
        .setProperty ("CurrentPreset", "Glass", nullptr);

    const auto block = saveState (original);
    // The length field at offset 4 counts the text alone. The header's 8 bytes and the closing
    // zero make up the other 9.
    ASSERT_EQ (block.getSize(), (size_t) juce::ByteOrder::littleEndianInt (block.begin() + 4) + 9u);
    EXPECT_EQ (juce::String (block.begin(), 4), "VC2!");

    // A second instance starts from the defaults, so matching values must have come through the
    // block.
    TemplateProcessor restored;
    restoreState (restored, block);

    for (const auto* id : { "VANTREL", "MIX", "SPARKLE", "MODE", "VOLUME", "STEREO" })
        EXPECT_FLOAT_EQ (restored.apvts.getRawParameterValue (id)->load(),
                         original.apvts.getRawParameterValue (id)->load())
            << id;

    EXPECT_EQ (restored.getSavedWidth(), 630);
    EXPECT_EQ (restored.getSavedHeight(), 385);
    EXPECT_EQ (restored.apvts.state.getChildWithName ("preset_state").getProperty ("CurrentPreset").toString(),
               "Glass");
}

TEST (PluginState, MalformedBlocksChangeNothing)
{
    // Well-formed, with a MIX of 0.1. If a row built from it were accepted, the 0.6 set below
    // would change.
    const auto goodText = minimalState ("valuetree", 0.1f);

    struct Row
    {
        const char* label;
        juce::MemoryBlock block;
    };

    // Rows differ from a good block in one respect. The wrong magic is off by one in its lowest
    // byte. Eight bytes are a header without text. Cutting the text at 60 characters ends it
    // inside the PARAM tag, right after "id=". The last row has a correct length, so its root tag
    // is the reason for the refusal.
    const Row rows[] = {
        { "empty", {} },
        { "eight bytes", juce::MemoryBlock (makeBlock (goodText, goodText.getNumBytesAsUTF8()).getData(), 8) },
        { "wrong magic", makeBlock (goodText, goodText.getNumBytesAsUTF8(), 0x21324357) },
        { "length field 0", makeBlock (goodText, 0) },
        { "negative length", makeBlock (goodText, -5) },
        { "not XML", makeBlock ("this is not xml at all", 22) },
        { "truncated XML", makeBlock (goodText.substring (0, 60), 60) },
        { "another root tag",
          makeBlock (minimalState ("OtherPlugin", 0.1f), minimalState ("OtherPlugin", 0.1f).getNumBytesAsUTF8()) },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.label);
        TemplateProcessor processor;
        setParameter (processor, "MIX", 0.6f);
        // A successful restore clears the history, so a step that survives shows that the block
        // was rejected before that point.
        makeUndoableChange (processor);
        const auto before = stateAsText (processor);

        processor.setStateInformation (row.block.getData(), (int) row.block.getSize());

        EXPECT_EQ (stateAsText (processor), before);
        EXPECT_FLOAT_EQ (processor.apvts.getRawParameterValue ("MIX")->load(), 0.6f);
        EXPECT_TRUE (processor.undoManager.canUndo());
    }
}

// The tag is compared without regard to case, and the tree then takes over the spelling from the
// block instead of keeping its own.
TEST (PluginState, ARootTagDifferingOnlyInCaseIsAcceptedAndKept)
{
    TemplateProcessor processor;
    const auto text = minimalState ("ValueTree", 0.3f);
    restoreState (processor, makeBlock (text, (juce::int32) text.getNumBytesAsUTF8()));

    EXPECT_FLOAT_EQ (processor.apvts.getRawParameterValue ("MIX")->load(), 0.3f);
    EXPECT_EQ (processor.apvts.state.getType().toString(), "ValueTree");
}

TEST (PluginState, ALengthFieldLargerThanTheBlockIsCutAtTheBlocksEnd)
{
    TemplateProcessor processor;
    // Claims 1048576 bytes, far more than the block holds. The text must be read up to the end of
    // the block and not beyond it.
    restoreState (processor, makeBlock (minimalState ("valuetree", 0.45f), 1 << 20));
    EXPECT_FLOAT_EQ (processor.apvts.getRawParameterValue ("MIX")->load(), 0.45f);
}

// A restore does not reset what the block leaves out: VOLUME stays at 0.5 instead of returning to
// its default, and the tree receives a PARAM child for it.
TEST (PluginState, AParameterMissingFromTheBlockKeepsItsValueAndGainsAChild)
{
    TemplateProcessor processor;
    setParameter (processor, "VOLUME", 0.5f);
    const auto text = minimalState ("valuetree", 0.2f); // holds MIX only
    restoreState (processor, makeBlock (text, (juce::int32) text.getNumBytesAsUTF8()));

    EXPECT_FLOAT_EQ (processor.apvts.getRawParameterValue ("MIX")->load(), 0.2f);
    EXPECT_FLOAT_EQ (processor.apvts.getRawParameterValue ("VOLUME")->load(), 0.5f);
    EXPECT_TRUE (processor.apvts.state.getChildWithProperty ("id", "VOLUME").isValid());
}

TEST (PluginState, ARestoreClearsTheUndoHistory)
{
    TemplateProcessor processor;
    const auto block = saveState (processor);
    makeUndoableChange (processor);
    // Without this check the test would also pass if the change had never entered the history.
    ASSERT_TRUE (processor.undoManager.canUndo());

    restoreState (processor, block);
    EXPECT_FALSE (processor.undoManager.canUndo());
}

TEST (SavedEditorSize, DefaultsTo283By173AndLeavesAnEmptyChild)
{
    TemplateProcessor processor;
    // Shows that the child found further down was created by the two getters.
    ASSERT_FALSE (processor.apvts.state.getChildWithName ("lastSize").isValid());

    EXPECT_EQ (processor.getSavedWidth(), 283);
    EXPECT_EQ (processor.getSavedHeight(), 173);

    const auto size = processor.apvts.state.getChildWithName ("lastSize");
    ASSERT_TRUE (size.isValid());
    // The defaults are returned but not stored, so the child stays without width and height.
    EXPECT_EQ (size.getNumProperties(), 0);
}

TEST (SavedEditorSize, ReadsSizesHeldAsTextAsTheIntegerTheyBeginWith)
{
    struct Row
    {
        juce::var width, height;
        int expectedWidth, expectedHeight;
    };

    // Reading stops at the first character that does not belong to the number, and leading spaces
    // are skipped. Fractions are cut off, not rounded: 500.9 gives 500. Text without a leading
    // number gives 0 and not the default, because the property does exist.
    const Row rows[] = {
        { "640", "391", 640, 391 },
        { "700px", " 12", 700, 12 },
        { 500.9, 300.2, 500, 300 },
        { "wide", "", 0, 0 },
    };

    for (const auto& row : rows)
    {
        TemplateProcessor processor;
        auto size = processor.apvts.state.getOrCreateChildWithName ("lastSize", nullptr);
        size.setProperty ("width", row.width, nullptr);
        size.setProperty ("height", row.height, nullptr);
        EXPECT_EQ (processor.getSavedWidth(), row.expectedWidth) << row.width.toString();
        EXPECT_EQ (processor.getSavedHeight(), row.expectedHeight) << row.height.toString();
    }
}

TEST (SavedEditorSize, StoringASizeAddsNoUndoStepAndReachesTheNextSavedState)
{
    TemplateProcessor processor;
    // Empties the history first, so that a step found afterwards can only come from setSavedSize.
    processor.undoManager.clearUndoHistory();
    processor.setSavedSize (1260, 770);
    EXPECT_FALSE (processor.undoManager.canUndo());

    TemplateProcessor restored;
    // Goes through a real host block to show that the size is part of the saved state and not just
    // held in the instance.
    restoreState (restored, saveState (processor));
    EXPECT_EQ (restored.getSavedWidth(), 1260);
    EXPECT_EQ (restored.getSavedHeight(), 770);
}
