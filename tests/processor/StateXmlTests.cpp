// Damaged and hostile state text, through both ways it enters the plug-in: the block a host restores and a
// preset file loaded by name.

#include <gtest/gtest.h>

#include "helpers/ProcessorHarness.h"
#include "helpers/TemporaryHome.h"

#include <cmath>
#include <limits>

namespace
{
    // ASCII only, as are the texts built on it, so a character index into such a string is also a
    // byte offset into its UTF-8 form. The cases below that overwrite single bytes depend on this.
    const juce::String declaration ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> ");

    // The size leaves out the string's terminating zero, so the block ends with the last byte of
    // the text and stateBlock has to add the zero itself.
    juce::MemoryBlock utf8 (const juce::String& text) { return { text.toRawUTF8(), text.getNumBytesAsUTF8() }; }

    // The framework's binary XML block around the text, with the length field of our choosing.
    juce::MemoryBlock stateBlock (const juce::MemoryBlock& text, juce::int32 lengthField)
    {
        juce::MemoryOutputStream out;
        // writeInt stores little-endian, so this word and the length fill the first eight bytes
        // and the text starts at byte 8. A text of 100 bytes makes a block of 109 bytes with the
        // closing zero.
        out.writeInt (0x21324356);
        // Written as given and not checked against the text, so a case can announce more bytes
        // than the block holds.
        out.writeInt (lengthField);
        out.write (text.getData(), text.getSize());
        out.writeByte (0);
        return out.getMemoryBlock();
    }

    // The well-formed variant: the length field counts the text alone, without the eight bytes
    // before it or the zero after it.
    juce::MemoryBlock stateBlock (const juce::MemoryBlock& text)
    {
        return stateBlock (text, (juce::int32) text.getSize());
    }

    // Depth 2 gives <valuetree><a><a></a></a></valuetree> after the declaration, so the root adds
    // one level to the depth asked for. Two flat loops write the tags, which lets a very deep text
    // be built without recursion here.
    juce::String deeplyNested (int depth)
    {
        juce::MemoryOutputStream text;
        text << declaration << "<valuetree>";

        for (int i = 0; i < depth; ++i)
            text << "<a>";

        for (int i = 0; i < depth; ++i)
            text << "</a>";

        text << "</valuetree>";
        return text.toString();
    }

    // The base class is constructed before the processor member and destroyed after it, so the
    // temporary home outlives the processor. GoogleTest makes a new fixture for each test, so
    // every test starts with a fresh processor.
    class StateTextTest : public TestHelpers::TemporaryHomeTest
    {
    protected:
        TemplateProcessor processor;

        // The whole tree as text, for comparison before and after a load. It also shows stray
        // elements or attributes that a check of one parameter would miss. copyState first brings
        // the tree up to date with the parameters, so a change made just before is included.
        juce::String stateAsText() { return processor.apvts.copyState().toXmlString(); }

        // Writes the bytes unchanged, with no block header or closing zero, so the preset reader
        // meets exactly what the test made. A failed write ends this helper before the load, but
        // not the test that called it.
        void loadPreset (const juce::MemoryBlock& content)
        {
            // The file name without its extension has to match the name passed to loadByName
            // below.
            const auto file = temporaryHome.music().getChildFile ("Zorvi/Ombrix/Vantrel/PluginPresets/Untrusted.zor");
            ASSERT_TRUE (file.replaceWithData (content.getData(), content.getSize()));
            processor.presetManager.loadByName ("Untrusted");
        }

        // Renders 1024 samples in four blocks of 256 with whatever parameter values the test has
        // left behind, so a value that slipped through as NaN or infinity can show up in the
        // sound.
        void expectFiniteOutput()
        {
            processor.prepareToPlay (44100.0, 256);
            auto buffer = makeNoise (1024, 1.0f);
            processInBlocks (processor, buffer, 256);

            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < buffer.getNumSamples(); ++i)
                    ASSERT_TRUE (std::isfinite (buffer.getSample (channel, i)))
                        << "channel " << channel << ", sample " << i;
        }
    };

    //==============================================================================
    // Blocks that JUCE's own reader would parse into a crash or past the end of the text.
    struct HostileBlock
    {
        // Becomes the last part of the test's name, so it has to be unique within the suite and
        // hold only letters, digits and underscores.
        const char* name;
        // A function and not the bytes themselves, so a block is built only when its test runs and
        // not while the tests are being registered.
        std::function<juce::MemoryBlock()> make;

        // GoogleTest finds this by argument-dependent lookup and prints the case by name instead
        // of dumping the object's bytes.
        friend void PrintTo (const HostileBlock& row, std::ostream* os) { *os << row.name; }
    };

    class HostileStateBlocks
        : public StateTextTest
        , public ::testing::WithParamInterface<HostileBlock>
    {};

    // The blocks that set MIX use 0.2, 0.3 or 0.9, so 0.6 survives only if nothing was applied.
    // The nested block sets no parameter; there the comparison of the whole text would reveal its
    // extra elements.
    TEST_P (HostileStateBlocks, AreIgnored)
    {
        setParameter (processor, "MIX", 0.6f);
        const auto before = stateAsText();
        const auto block = GetParam().make();

        processor.setStateInformation (block.getData(), (int) block.getSize());

        EXPECT_EQ (stateAsText(), before);
        // The text above comes from the value tree, while this reads the separate atomic value of
        // the parameter. Both have to be untouched.
        EXPECT_FLOAT_EQ (processor.apvts.getRawParameterValue ("MIX")->load(), 0.6f);
    }

    INSTANTIATE_TEST_SUITE_P (
        StateXml,
        HostileStateBlocks,
        ::testing::Values (
            HostileBlock { "TextThatIsNotUtf8",
                           [] {
                               const auto latin =
                                   declaration
                                   + "<valuetree><PARAM id=\"MIX\" value=\"0.3\"/><note v=\"caf?\"/></valuetree>";
                               auto text = utf8 (latin);
                               // Adding 3 to the index lands on the question mark, which only
                               // holds the place for one byte. In UTF-8, 0xe9 announces two
                               // continuation bytes, but the closing quote follows, so the
                               // sequence is broken while the text keeps its length.
                               static_cast<char*> (text.getData())[latin.indexOf ("caf?") + 3] = (char) 0xe9; // Latin-1
                               return stateBlock (text);
                           } },
            // The parser skips a lead byte's continuation bytes unseen: here the zero after the text.
            // JUCE reads an overlong "2" as a digit of the name while the name keeps the raw bytes.
            HostileBlock { "OverlongEncodingInAName",
                           [] {
                               auto text = utf8 (declaration
                                                 + "<valuetree><PARAM id=\"MIX\" value=\"0.3\"/><notexx/></valuetree>");
                               // The offset of the first of the two placeholder x characters,
                               // found by measuring everything in front of them.
                               const auto at =
                                   (size_t) (declaration + "<valuetree><PARAM id=\"MIX\" value=\"0.3\"/><note")
                                       .getNumBytesAsUTF8();
                               // The pair decodes as 0 from the lead byte and 0x32 from the
                               // second, which is the digit 2. UTF-8 requires the shortest form,
                               // the single byte 0x32, so 0xc0 is never valid.
                               static_cast<unsigned char*> (text.getData())[at] = 0xc0;
                               static_cast<unsigned char*> (text.getData())[at + 1] = 0xb2;
                               return stateBlock (text);
                           } },
            HostileBlock { "LeadByteAtTheEndOfAnOverlongBlock",
                           [] {
                               // The final x only reserves the byte that is overwritten next.
                               auto text =
                                   utf8 (declaration + "<valuetree><PARAM id=\"MIX\" value=\"0.3\"/></valuetree>x");
                               // 0xf0 announces three more bytes, and none of them is there.
                               static_cast<char*> (text.getData())[text.getSize() - 1] = (char) 0xf0;
                               // The length field claims 1048576 bytes, far more than the text
                               // has, so it cannot serve as the limit for reading.
                               auto block = stateBlock (text, 1 << 20);
                               // Cuts off the zero that stateBlock wrote, which leaves the lead
                               // byte as the very last byte of the block.
                               block.setSize (block.getSize() - 1);
                               return block;
                           } },
            HostileBlock { "NestedDeeperThanAStackHolds",
                           [] {
                               // Each level takes seven characters, so this text is about 1.4 MB
                               // long. A parser that calls itself once per level would need 200000
                               // nested calls.
                               return stateBlock (utf8 (deeplyNested (200000)));
                           } },
            // XML allows each attribute once: the parameter tree would play 0.2 while a save writes 0.9.
            HostileBlock { "RepeatedAttribute",
                           [] {
                               return stateBlock (
                                   utf8 (declaration
                                         + "<valuetree><PARAM id=\"MIX\" value=\"0.2\" value=\"0.9\"/></valuetree>"));
                           } },
            // A name XML does not allow, which JUCE's own elements assert on when the state is saved again.
            HostileBlock { "ElementNameXmlDoesNotAllow",
                           [] {
                               return stateBlock (utf8 (
                                   declaration + "<valuetree><PARAM id=\"MIX\" value=\"0.2\"/><1note/></valuetree>"));
                           } },
            // JUCE's parser skips the instruction, sees text, steps back before the instruction, and again.
            HostileBlock { "ProcessingInstructionBeforeText",
                           [] {
                               return stateBlock (utf8 (
                                   declaration + "<valuetree><PARAM id=\"MIX\" value=\"0.2\"/><?x?>y</valuetree>"));
                           } },
            // The hexadecimal reference at the text's end makes JUCE's reader step past the terminating zero.
            HostileBlock { "CharacterReferenceCutOffByTheEnd",
                           [] {
                               return stateBlock (
                                   utf8 (declaration + "<valuetree><PARAM id=\"MIX\" value=\"0.3\"/>&#x4"));
                           } },
            HostileBlock { "EntityThatRefersToItself",
                           [] {
                               // Expanding the entity gives x&a; and then xx&a; and so on without
                               // end. The reference sits in an attribute, so reading the
                               // attribute's value is enough to start the expansion.
                               return stateBlock (
                                   utf8 (declaration + "<!DOCTYPE valuetree [<!ENTITY a \"x&a;\">]>"
                                         + "<valuetree><PARAM id=\"MIX\" value=\"0.3\"/><n v=\"&a;\"/></valuetree>"));
                           } }),
        [] (const auto& info) { return std::string (info.param.name); });

    // The counterpart to the block nested 200000 deep: a limit on depth must still let 100 levels
    // below the root through.
    TEST_F (StateTextTest, AStateBlockNestedAsDeepAsAPresetMayBeIsRestored)
    {
        // The opening tag occurs once, so the parameter is inserted once, ahead of the nested
        // elements. MIX arriving at 0.3 instead of its default 0.8 shows that the state was taken
        // over.
        const auto text = deeplyNested (100).replace ("<valuetree>", "<valuetree><PARAM id=\"MIX\" value=\"0.3\"/>");

        const auto block = stateBlock (utf8 (text));
        processor.setStateInformation (block.getData(), (int) block.getSize());

        EXPECT_FLOAT_EQ (processor.apvts.getRawParameterValue ("MIX")->load(), 0.3f);
    }

    //==============================================================================
    // A parameter value that does not read as a finite number: "nan" and "inf" are numbers to JUCE's reader.
    enum class Source
    {
        hostState,
        presetFile
    };

    struct NonFiniteCase
    {
        const char* name;
        Source source;
        // Goes into the attribute character by character, so the spelling and the case of the
        // letters are part of what is tested.
        const char* valueText;

        friend void PrintTo (const NonFiniteCase& row, std::ostream* os) { *os << row.name; }
    };

    class NonFiniteParameterValues
        : public StateTextTest
        , public ::testing::WithParamInterface<NonFiniteCase>
    {};

    TEST_P (NonFiniteParameterValues, LeaveTheirParametersAtTheDefaults)
    {
        const auto& row = GetParam();
        // VANTREL and MODE are moved away from their defaults first. Finding them at the defaults
        // afterwards proves that the load reset them and did not merely skip them.
        setParameter (processor, "VANTREL", 0.9f);
        setParameter (processor, "MODE", 3.0f);

        juce::String text (declaration + "<valuetree>");

        for (const auto* id : { "VANTREL", "MIX", "SPARKLE", "MODE", "VOLUME" })
            text << "<PARAM id=\"" << id << "\" value=\"" << row.valueText << "\"/>";

        // The one good value is the control: it has to arrive, so a load that rejects the whole
        // state fails the test.
        text << "<PARAM id=\"STEREO\" value=\"0.5\"/></valuetree>";

        if (row.source == Source::hostState)
        {
            const auto block = stateBlock (utf8 (text));
            processor.setStateInformation (block.getData(), (int) block.getSize());
        }
        else
        {
            // A preset file holds the bare text, while a host state needs the binary block around
            // it.
            loadPreset (utf8 (text));
        }

        EXPECT_FLOAT_EQ (processor.apvts.getRawParameterValue ("STEREO")->load(), 0.5f) << "the state was not restored";

        // These are values in each parameter's own range, as the atomics hold them, not normalised
        // to 0 to 1.
        const std::pair<const char*, float> defaults[] = { { "VANTREL", 0.25f },
                                                           { "MIX", 0.8f },
                                                           { "SPARKLE", 0.0f },
                                                           { "MODE", 1.0f },
                                                           { "VOLUME", 0.0f } };

        for (const auto& [id, value] : defaults)
            EXPECT_FLOAT_EQ (processor.apvts.getRawParameterValue (id)->load(), value) << id;

        expectFiniteOutput();
    }

    // 1e39 is finite as a double but lies above the largest float, about 3.4e38, so it turns
    // infinite only when it is narrowed.
    INSTANTIATE_TEST_SUITE_P (
        StateXml,
        NonFiniteParameterValues,
        ::testing::Values (NonFiniteCase { "HostStateNaN", Source::hostState, "nan" },
                           NonFiniteCase { "HostStateInfinity", Source::hostState, "inf" },
                           NonFiniteCase { "HostStateNegativeInfinity", Source::hostState, "-inf" },
                           NonFiniteCase { "HostStateBeyondFloat", Source::hostState, "1e39" },
                           NonFiniteCase { "PresetFileNaN", Source::presetFile, "NaN" },
                           NonFiniteCase { "PresetFileInfinity", Source::presetFile, "Infinity" }),
        [] (const auto& info) { return std::string (info.param.name); });

    //==============================================================================
    // JUCE's own number readers overflow a signed int on some texts: an exponent of ten digits or more, and
    // the negation of "-2147483648".
    TEST_F (StateTextTest, AParameterValueWithAnOverlongExponentLeavesItsParameterAtTheDefault)
    {
        // Both exponents have ten digits. The first exceeds the largest int, 2147483647, but the
        // second is just 1, so its text means 5 and is expected to end at 1.0. Counting digits
        // without skipping leading zeros would confuse the two.
        const auto block = stateBlock (utf8 (declaration + "<valuetree><PARAM id=\"MIX\" value=\"1e4294967296\"/>"
                                             + "<PARAM id=\"STEREO\" value=\"0.5e0000000001\"/></valuetree>"));
        // Moves MIX off its default of 0.8, so that the check below can tell a reset from a value
        // left alone.
        setParameter (processor, "MIX", 0.3f);
        processor.setStateInformation (block.getData(), (int) block.getSize());

        EXPECT_FLOAT_EQ (processor.apvts.getRawParameterValue ("MIX")->load(), 0.8f);
        EXPECT_FLOAT_EQ (processor.apvts.getRawParameterValue ("STEREO")->load(), 1.0f)
            << "leading zeros are no overflow";
    }

    struct SizeTextCase
    {
        const char* name;
        const char* text;
        int expected;

        friend void PrintTo (const SizeTextCase& row, std::ostream* os) { *os << row.name; }
    };

    class SavedSizeTexts
        : public StateTextTest
        , public ::testing::WithParamInterface<SizeTextCase>
    {
    protected:
        // Restores the state before each test body, so both tests below start from the same saved
        // size. Width and height get the same text, and one expected number covers both.
        void SetUp() override
        {
            const juce::String text (GetParam().text);
            const auto block = stateBlock (utf8 (declaration + "<valuetree><lastSize width=\"" + text + "\" height=\""
                                                 + text + "\"/></valuetree>"));
            processor.setStateInformation (block.getData(), (int) block.getSize());
        }
    };

    // The saved size is kept as read, even when it is negative or huge. Bringing it into a usable
    // range is left to the opening of the editor, which the next test covers.
    TEST_P (SavedSizeTexts, ReadAsTheIntegerTheyBeginWith)
    {
        EXPECT_EQ (processor.getSavedWidth(), GetParam().expected);
        EXPECT_EQ (processor.getSavedHeight(), GetParam().expected);
    }

    // Has to hold for every case, including 0, -7 and the largest int. createEditor hands over
    // ownership, and the local pointer deletes the editor before the fixture's processor goes.
    TEST_P (SavedSizeTexts, OpenTheEditorWithinItsSizeLimits)
    {
        const std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());

        EXPECT_GE (editor->getWidth(), 157);
        EXPECT_LE (editor->getWidth(), 1260);
        EXPECT_GE (editor->getHeight(), 96);
        EXPECT_LE (editor->getHeight(), 770);
    }

    // Leading space is skipped and reading stops at the first character that is not a digit, so "
    // 42px" gives 42 and "wide" gives 0. Numbers outside the range of int stop at its nearest end
    // instead of wrapping round.
    INSTANTIATE_TEST_SUITE_P (
        StateXml,
        SavedSizeTexts,
        ::testing::Values (SizeTextCase { "Plain", "566", 566 },
                           SizeTextCase { "FollowedByText", " 42px", 42 },
                           SizeTextCase { "Negative", "-7", -7 },
                           SizeTextCase { "NotANumber", "wide", 0 },
                           SizeTextCase { "SmallestInteger", "-2147483648", std::numeric_limits<int>::min() },
                           SizeTextCase { "BelowTheSmallest", "-2147483649", std::numeric_limits<int>::min() },
                           SizeTextCase { "BeyondTheLargest", "99999999999", std::numeric_limits<int>::max() }),
        [] (const auto& info) { return std::string (info.param.name); });

    //==============================================================================
    // Text between elements has no place in a value tree; JUCE asserts on it and drops it.
    TEST_F (StateTextTest, TextBetweenElementsIsDroppedFromAHostState)
    {
        // Loose text stands both beside the parameter element and inside it, and neither may keep
        // the value from being applied.
        const auto block = stateBlock (
            utf8 (declaration + "<valuetree>loose<PARAM id=\"MIX\" value=\"0.3\">text</PARAM></valuetree>"));
        processor.setStateInformation (block.getData(), (int) block.getSize());

        EXPECT_FLOAT_EQ (processor.apvts.getRawParameterValue ("MIX")->load(), 0.3f);
    }

    TEST_F (StateTextTest, TextBetweenElementsIsDroppedFromAPreset)
    {
        loadPreset (utf8 ("<valuetree>\n  loose\n  <PARAM id=\"MIX\" value=\"0.3\"/>\n</valuetree>\n"));

        EXPECT_FLOAT_EQ (processor.apvts.getRawParameterValue ("MIX")->load(), 0.3f);
        // The name is taken over along with the values, which marks the preset as loaded.
        EXPECT_EQ (processor.presetManager.currentPresetName(), juce::String ("Untrusted"));
    }

    TEST_F (StateTextTest, APresetWithAProcessingInstructionInsideTheStateIsNotLoaded)
    {
        setParameter (processor, "MIX", 0.6f);
        const auto before = stateAsText();

        // The instruction is again followed by text, the order that traps the parser in the
        // host-state case, but here the text comes from a file.
        loadPreset (utf8 (
            "<?xml version=\"1.0\"?>\n<valuetree>\n  <?x?> y\n  <PARAM id=\"MIX\" value=\"0.2\"/>\n</valuetree>\n"));

        EXPECT_EQ (stateAsText(), before);
    }

    TEST_F (StateTextTest, APresetWithAnOverlongEncodingIsNotLoaded)
    {
        setParameter (processor, "MIX", 0.6f);
        const auto before = stateAsText();

        auto content = utf8 ("<valuetree>\n  <PARAM id=\"MIX\" value=\"0.2\"/>\n  <nxx/>\n</valuetree>\n");
        // Counted in characters, which equals bytes because the text is ASCII. It points just past
        // "<n", at the first placeholder x.
        const auto at = (size_t) juce::String ("<valuetree>\n  <PARAM id=\"MIX\" value=\"0.2\"/>\n  <n").length();
        static_cast<unsigned char*> (content.getData())[at] = 0xc0;
        static_cast<unsigned char*> (content.getData())[at + 1] = 0xb2;
        loadPreset (content);

        EXPECT_EQ (stateAsText(), before);
    }

    // JUCE's text decoder reads the byte after a byte-order mark that nothing follows.
    TEST_F (StateTextTest, APresetOfAByteOrderMarkAloneIsNotLoaded)
    {
        setParameter (processor, "MIX", 0.6f);
        const auto before = stateAsText();

        // An array of bytes and not a string literal, so sizeof gives 3 and no terminating zero
        // gets into the file.
        const unsigned char byteOrderMark[] = { 0xef, 0xbb, 0xbf };
        loadPreset (juce::MemoryBlock (byteOrderMark, sizeof (byteOrderMark)));

        EXPECT_EQ (stateAsText(), before);
    }

    TEST_F (StateTextTest, APresetThatRepeatsAnAttributeIsNotLoaded)
    {
        setParameter (processor, "MIX", 0.6f);
        const auto before = stateAsText();

        // Neither 0.2 nor 0.9 equals the 0.6 set before, so the comparison catches a reader that
        // settles for either one.
        loadPreset (utf8 ("<valuetree>\n  <PARAM id=\"MIX\" value=\"0.2\" value=\"0.9\"/>\n</valuetree>\n"));

        EXPECT_EQ (stateAsText(), before);
        // Nothing was loaded before in this fresh processor, so the name has to stay empty: a
        // rejected preset must not be shown as the current one.
        EXPECT_EQ (processor.presetManager.currentPresetName(), juce::String());
    }
} // namespace
