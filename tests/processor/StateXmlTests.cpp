// Damaged and hostile state text, through both ways it enters the plug-in: the block a host restores and a
// preset file loaded by name.

#include <gtest/gtest.h>

#include "helpers/ProcessorHarness.h"
#include "helpers/TemporaryHome.h"
#include "processor/StateXml.h"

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

    // `levels` elements, each inside the one before.
    juce::String nested (int levels)
    {
        juce::MemoryOutputStream text;

        for (int i = 0; i < levels; ++i)
            text << "<a>";

        for (int i = 0; i < levels; ++i)
            text << "</a>";

        return text.toString();
    }

    // A state whose MIX value shows whether it was taken; `extra` stands among the root's children.
    juce::String stateWithMix (const juce::String& mix, const juce::String& extra = {})
    {
        return declaration + "<valuetree><PARAM id=\"MIX\" value=\"" + mix + "\"/>" + extra + "</valuetree>";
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
    // Well-formed text that JUCE's parser reads safely, as a host state and as a preset file written by hand.
    struct LegalText
    {
        const char* name;
        float mix; // a value of its own, so that the load shows
        std::function<juce::String (const juce::String& mix)> make;

        friend void PrintTo (const LegalText& row, std::ostream* os) { *os << row.name; }
    };

    class LegalStateTexts
        : public StateTextTest
        , public ::testing::WithParamInterface<LegalText>
    {
    protected:
        void SetUp() override { setParameter (processor, "MIX", 0.5f); }

        juce::String text() const { return GetParam().make (juce::String (GetParam().mix, 2)); }
    };

    TEST_P (LegalStateTexts, AreRestoredAsAHostState)
    {
        const auto block = stateBlock (utf8 (text()));
        processor.setStateInformation (block.getData(), (int) block.getSize());

        EXPECT_FLOAT_EQ (processor.apvts.getRawParameterValue ("MIX")->load(), GetParam().mix);
    }

    TEST_P (LegalStateTexts, LoadAsAPreset)
    {
        loadPreset (utf8 (text()));

        EXPECT_FLOAT_EQ (processor.apvts.getRawParameterValue ("MIX")->load(), GetParam().mix);
        EXPECT_EQ (processor.presetManager.currentPresetName(), juce::String ("Untrusted"));
    }

    INSTANTIATE_TEST_SUITE_P (
        StateXml,
        LegalStateTexts,
        ::testing::Values (
            LegalText { "CommentWithAnAmpersand",
                        0.31f,
                        [] (const juce::String& mix) {
                            return stateWithMix (mix, "<!-- pads & strings -->");
                        } },
            LegalText { "CommentWithMarkupBeforeTheRoot",
                        0.32f,
                        [] (const juce::String& mix) {
                            return stateWithMix (mix).replace (
                                "<valuetree>",
                                "<!-- <PARAM id=\"MIX\" value=\"0.9\"/> & <?x?> -->\n<valuetree>");
                        } },
            LegalText { "BareDocumentType",
                        0.33f,
                        [] (const juce::String& mix) {
                            return stateWithMix (mix).replace ("<valuetree>", "<!DOCTYPE valuetree>\n<valuetree>");
                        } },
            LegalText { "CommentAfterTheRootWithAProcessingInstruction",
                        0.34f,
                        [] (const juce::String& mix) {
                            return stateWithMix (mix) + "\n<!-- <?x?> -->\n";
                        } },
            LegalText { "ProcessingInstructionsOutsideTheRoot",
                        0.35f,
                        [] (const juce::String& mix) {
                            return stateWithMix (mix).replace ("<valuetree>", "<?app before?><valuetree>")
                                   + "<?app after?>";
                        } },
            LegalText { "CdataWithAnAmpersandAndALessThan",
                        0.36f,
                        [] (const juce::String& mix) {
                            return stateWithMix (mix, "<note><![CDATA[a & b < c <?x?> d]]></note>");
                        } },
            LegalText { "ReferencesXmlDefines",
                        0.37f,
                        [] (const juce::String& mix) {
                            return stateWithMix (mix, "<note v=\"&amp;&lt;&gt;&quot;&apos;&#65;&#x42;&#x00000043;\"/>");
                        } },
            // Text has no place in a value tree and is dropped.
            LegalText {
                "TextBetweenElements",
                0.38f,
                [] (const juce::String& mix) {
                    return stateWithMix (mix, "loose<n>text &amp; more</n>\n  ").replace ("<PARAM", "\n loose <PARAM");
                } },
            // XML 1.0 allows no control character but tab, line feed and carriage return, no U+FFFE, U+FFFF or
            // surrogate, not even as a reference; JUCE's writer spells them so all the same.
            LegalText { "ReferenceToAControlCharacter",
                        0.41f,
                        [] (const juce::String& mix) {
                            return stateWithMix (mix, "<n v=\"&#1;\"/>");
                        } },
            LegalText { "ReferencesToCharactersXmlForbids",
                        0.42f,
                        [] (const juce::String& mix) {
                            return stateWithMix (mix,
                                                 "<note v=\"&#1;&#31;&#x1F;&#x1b;&#65534;&#xFFFF;&#55296;&#xdbff;"
                                                 "&#xDC00;&#57343;\" w=\"&#127;&#x10FFFF;\"/>");
                        } },
            LegalText { "ReferencesToCharactersXmlForbidsInText",
                        0.43f,
                        [] (const juce::String& mix) {
                            return stateWithMix (mix, "<note>a&#1;b&#x1f;&#65535;<i/>&#xD800;</note>&#8;");
                        } },
            LegalText { "ReferencesToCharactersXmlForbidsWithAllTheDigitsJuceReads",
                        0.44f,
                        [] (const juce::String& mix) {
                            return stateWithMix (mix, "<note v=\"&#000000000001;&#x0000FFFE;\">&#000000055296;</note>");
                        } },
            LegalText { "NestedToTheDepthLimit",
                        0.39f,
                        [] (const juce::String& mix) {
                            return stateWithMix (mix, nested (StateXml::maximumDepth - 1));
                        } }),
        [] (const auto& info) { return std::string (info.param.name); });

    // The references that JUCE's writer gives the characters XML forbids read back as those characters (not as the
    // tabs that expat is shown in their place), and a state holding them saves and restores as it was.
    TEST_F (StateTextTest, ReferencesToCharactersXmlForbidsReadAsTheCharacters)
    {
        const auto block =
            stateBlock (utf8 (stateWithMix ("0.2", "<note v=\"A&#1;B&#x1F;&#65534;&#xffff;&#55296;\"/>")));
        processor.setStateInformation (block.getData(), (int) block.getSize());

        juce::String expected ("A");

        for (const auto character : { 0x01, (int) 'B', 0x1f, 0xfffe, 0xffff, 0xd800 })
            expected += juce::String::charToString ((juce::juce_wchar) character);

        EXPECT_EQ (processor.apvts.state.getChildWithName ("note")["v"].toString(), expected);

        juce::MemoryBlock saved;
        processor.getStateInformation (saved);
        TemplateProcessor restored;
        restored.setStateInformation (saved.getData(), (int) saved.getSize());

        EXPECT_EQ (restored.apvts.state.getChildWithName ("note")["v"].toString(), expected);
        EXPECT_FLOAT_EQ (restored.apvts.getRawParameterValue ("MIX")->load(), 0.2f);
    }

    //==============================================================================
    // Text that is not well-formed or that JUCE's parser does not read safely: it must change nothing, as a
    // host state or as a preset file.
    struct RefusedText
    {
        const char* name;
        std::function<juce::MemoryBlock()> make;

        friend void PrintTo (const RefusedText& row, std::ostream* os) { *os << row.name; }
    };

    // The state with MIX at 0.2 and `extra` among its children, one byte of which is replaced by each of
    // `bytes` in turn, from the first character of `marker` on.
    juce::MemoryBlock withBytesAt (const juce::String& extra, const char* marker, std::initializer_list<int> bytes)
    {
        const auto text = stateWithMix ("0.2", extra);
        auto block = utf8 (text);
        auto at = (size_t) text.substring (0, text.indexOf (marker)).getNumBytesAsUTF8();

        for (const auto byte : bytes)
            static_cast<unsigned char*> (block.getData())[at++] = (unsigned char) byte;

        return block;
    }

    class RefusedStateTexts
        : public StateTextTest
        , public ::testing::WithParamInterface<RefusedText>
    {
    protected:
        juce::String before;

        void SetUp() override
        {
            setParameter (processor, "MIX", 0.6f);
            before = stateAsText();
        }
    };

    TEST_P (RefusedStateTexts, AreIgnoredAsAHostState)
    {
        const auto block = stateBlock (GetParam().make());
        processor.setStateInformation (block.getData(), (int) block.getSize());

        EXPECT_EQ (stateAsText(), before);
        EXPECT_FLOAT_EQ (processor.apvts.getRawParameterValue ("MIX")->load(), 0.6f);
    }

    TEST_P (RefusedStateTexts, AreNotLoadedAsAPreset)
    {
        loadPreset (GetParam().make());

        EXPECT_EQ (stateAsText(), before);
        EXPECT_EQ (processor.presetManager.currentPresetName(), juce::String());
    }

    RefusedText refusedText (const char* name, const juce::String& text)
    {
        return { name, [text] {
                    return utf8 (text);
                } };
    }

    INSTANTIATE_TEST_SUITE_P (
        StateXml,
        RefusedStateTexts,
        ::testing::Values (
            // JUCE reads an overlong "2" as a digit of the name while the name keeps the raw bytes.
            RefusedText { "OverlongEncodingInAName",
                          [] {
                              return withBytesAt ("<notexx/>", "xx/>", { 0xc0, 0xb2 });
                          } },
            RefusedText { "EncodedSurrogate",
                          [] {
                              return withBytesAt ("<n v=\"xxx\"/>", "xxx", { 0xed, 0xa0, 0x80 });
                          } },
            RefusedText { "CodePointBeyondUnicode",
                          [] {
                              return withBytesAt ("<n v=\"xxxx\"/>", "xxxx", { 0xf4, 0x90, 0x80, 0x80 });
                          } },
            refusedText ("NestedOneLevelBeyondTheLimit", stateWithMix ("0.2", nested (StateXml::maximumDepth))),
            refusedText ("NestedDeeperThanAStackHolds", stateWithMix ("0.2", nested (200000))),
            // XML allows each attribute once: the parameter tree would play 0.2 while a save writes 0.9.
            refusedText ("RepeatedAttribute",
                         declaration + "<valuetree><PARAM id=\"MIX\" value=\"0.2\" value=\"0.9\"/></valuetree>"),
            // A name XML does not allow, which JUCE's own elements assert on when the state is saved again.
            refusedText ("ElementNameXmlDoesNotAllow", stateWithMix ("0.2", "<1note/>")),
            // JUCE's parser skips the instruction, sees text, steps back before the instruction, and again.
            refusedText ("ProcessingInstructionBeforeText", stateWithMix ("0.2", "<?x?>y")),
            refusedText ("ProcessingInstructionInsideTheRoot", stateWithMix ("0.2", "\n  <?x?>\n")),
            // The hexadecimal reference at the text's end makes JUCE's reader step past the terminating zero.
            refusedText ("CharacterReferenceCutOffByTheEnd",
                         declaration + "<valuetree><PARAM id=\"MIX\" value=\"0.2\"/>&#x4"),
            // JUCE takes eight hexadecimal digits and reads the ninth as text.
            refusedText ("CharacterReferenceLongerThanJuceReads", stateWithMix ("0.2", "<n v=\"&#x000000041;\"/>")),
            // JUCE reads the five named references in any case; XML knows them in lower case only.
            refusedText ("NamedReferenceInUpperCase", stateWithMix ("0.2", "<n v=\"&AMP;\"/>")),
            refusedText ("UndeclaredEntity", stateWithMix ("0.2", "<n v=\"&pad;\"/>")),
            // JUCE's reader writes nothing for a reference to 0, and cuts a code point beyond 32 bits.
            refusedText ("ReferenceToZero", stateWithMix ("0.2", "<n v=\"&#0;\"/>")),
            refusedText ("HexadecimalReferenceToZero", stateWithMix ("0.2", "<n v=\"&#x00;\"/>")),
            refusedText ("ReferenceToZeroInText", stateWithMix ("0.2", "<n>&#000;</n>")),
            refusedText ("ReferenceBeyondUnicode", stateWithMix ("0.2", "<n v=\"&#1114112;\"/>")),
            refusedText ("HexadecimalReferenceBeyondUnicode", stateWithMix ("0.2", "<n v=\"&#x110000;\"/>")),
            refusedText ("ReferenceBeyondUnicodeInText", stateWithMix ("0.2", "<n>&#x110000;</n>")),
            refusedText ("ReferenceThatJuceCutsToAControlCharacter", stateWithMix ("0.2", "<n v=\"&#4294967297;\"/>")),
            refusedText ("ControlCharacterReferenceLongerThanJuceReadsInText",
                         stateWithMix ("0.2", "<n>&#0000000000001;</n>")),
            refusedText ("UpperCaseHexadecimalMarker", stateWithMix ("0.2", "<n v=\"&#X41;\"/>")),
            refusedText ("EntityThatRefersToItself",
                         declaration + "<!DOCTYPE valuetree [<!ENTITY a \"x&a;\">]>"
                             + "<valuetree><PARAM id=\"MIX\" value=\"0.2\"/><n v=\"&a;\"/></valuetree>"),
            refusedText ("InternalDocumentType",
                         "<?xml version=\"1.0\"?>\n<!DOCTYPE valuetree [<!ENTITY a \"&a;\">]>\n"
                         "<valuetree><PARAM id=\"MIX\" value=\"0.2\"/><x>&a;</x></valuetree>"),
            // JUCE finds the end of the declaration by counting '<' and '>': here before the subset ends.
            refusedText ("InternalSubsetWithoutEntities",
                         stateWithMix ("0.2").replace ("<valuetree>",
                                                       "<!DOCTYPE valuetree [<!-- > --><!ELEMENT valuetree ANY>]>"
                                                       "<valuetree>")),
            refusedText ("ParameterEntity",
                         stateWithMix ("0.2").replace (
                             "<valuetree>",
                             "<!DOCTYPE valuetree [<!ENTITY % p \"<!ENTITY a 'x'>\"> %p;]><valuetree>")),
            refusedText ("SystemIdentifier",
                         stateWithMix ("0.2").replace ("<valuetree>",
                                                       "<!DOCTYPE valuetree SYSTEM \"/etc/hostname\"><valuetree>")),
            refusedText ("PublicIdentifier",
                         stateWithMix ("0.2").replace (
                             "<valuetree>",
                             "<!DOCTYPE valuetree PUBLIC \"-//Zorvi//State//EN\" \"s.dtd\"><valuetree>")),
            refusedText ("MismatchedEndTag", stateWithMix ("0.2", "<n></m>")),
            refusedText ("TextAfterTheRoot", stateWithMix ("0.2") + "trailing")),
        [] (const auto& info) { return std::string (info.param.name); });

    //==============================================================================
    // Blocks whose framing, not their text, is the point; as preset files these bytes mean something else.
    struct HostileBlock
    {
        const char* name;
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
            // A preset file of these bytes is read as Windows-1252.
            HostileBlock { "TextThatIsNotUtf8",
                           [] {
                               return stateBlock (withBytesAt ("<note v=\"caf?\"/>", "?\"/>", { 0xe9 }));
                           } },
            // The parser skips a lead byte's continuation bytes unseen: here the zero after the text.
            HostileBlock { "LeadByteAtTheEndOfAnOverlongBlock",
                           [] {
                               auto text = utf8 (stateWithMix ("0.2") + "x");
                               static_cast<char*> (text.getData())[text.getSize() - 1] = (char) 0xf0;
                               auto block = stateBlock (text, 1 << 20);
                               block.setSize (block.getSize() - 1);
                               return block;
                           } }),
        [] (const auto& info) { return std::string (info.param.name); });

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
} // namespace
