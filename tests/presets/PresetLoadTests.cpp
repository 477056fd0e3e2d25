/*
 * Writes preset files into the temporary home's music and documents preset folders, loads them by
 * name, and reads back the parameter values, the state tree, the undo history and the current
 * preset name. Successful loads are told apart by the VANTREL value that a file carries. For loads
 * that must fail, the tests put the processor into a known state, take a snapshot and expect an
 * equal one afterwards. The parameterised suites feed rows of damaged files, text encodings,
 * pattern-like names and unusual names through one test body each, so a new case usually needs
 * only a new row.
 */
#include "PresetManagerFixture.h"
#include "helpers/UnusualPresetNames.h"
#include "processor/ParameterIds.h"

#include <unistd.h>

using namespace PresetTesting;

namespace
{
    using PresetLoad = PresetManagerTest;

    // An absent preset-state child gives an invalid tree, whose property reads as void and turns
    // into an empty string. A state without a recorded preset and one without that child therefore
    // look the same here.
    juce::String currentPresetProperty (const TemplateProcessor& processor)
    {
        return processor.apvts.state.getChildWithName (StateIds::presetState)[StateIds::currentPreset].toString();
    }

    TEST_F (PresetLoad, ReplacesTheStateAndRecordsTheName)
    {
        // The file lies two folders deep, yet it is requested by its bare name, so the search has
        // to descend. The lastSize child goes in verbatim and shows that more than parameters is
        // restored.
        writeFile (musicPresets().getChildFile ("Bass/Deep/Sub.zor"),
                   presetText ({ { ParameterIds::vantrel, "0.64" },
                                 { ParameterIds::mix, "0.3" },
                                 { ParameterIds::sparkle, "1" },
                                 { ParameterIds::mode, "3" },
                                 { ParameterIds::volume, "-0.5" },
                                 { ParameterIds::stereo, "0.25" } },
                               "  <lastSize width=\"500\" height=\"300\"/>\n"));

        presets().loadByName ("Sub");

        // The audio thread reads these atomics at its next block.
        EXPECT_FLOAT_EQ (parameterValue (ParameterIds::vantrel), 0.64f);
        EXPECT_FLOAT_EQ (parameterValue (ParameterIds::mix), 0.3f);
        EXPECT_FLOAT_EQ (parameterValue (ParameterIds::sparkle), 1.0f);
        EXPECT_FLOAT_EQ (parameterValue (ParameterIds::mode), 3.0f);
        EXPECT_FLOAT_EQ (parameterValue (ParameterIds::volume), -0.5f);
        EXPECT_FLOAT_EQ (parameterValue (ParameterIds::stereo), 0.25f);
        EXPECT_EQ (processor->getSavedWidth(), 500);
        EXPECT_EQ (processor->getSavedHeight(), 300);

        // The name is held twice: by the preset manager and as a property in the state tree, which
        // is what gets saved. A load has to set both.
        EXPECT_EQ (presets().currentPresetName(), juce::String ("Sub"));
        EXPECT_EQ (currentPresetProperty (*processor), juce::String ("Sub"));
    }

    // The file in the music folder is the most deeply nested of the three and still has to win, so
    // the order of the two preset folders counts for more than depth. Reading 0.1 or 0.2 would
    // reveal which documents file was taken instead.
    TEST_F (PresetLoad, MusicFolderWinsOverDocumentsFolder)
    {
        writeFile (documentsPresets().getChildFile ("Same.zor"), presetWithVantrel ("0.1"));
        writeFile (documentsPresets().getChildFile ("Bass/Same.zor"), presetWithVantrel ("0.2"));
        writeFile (musicPresets().getChildFile ("Keys/Deeper/Same.zor"), presetWithVantrel ("0.9"));

        presets().loadByName ("Same");

        EXPECT_FLOAT_EQ (parameterValue (ParameterIds::vantrel), 0.9f);
    }

    TEST_F (PresetLoad, FindsFilesThatAreNotListed)
    {
        // This file lies directly in the documents preset folder, not in a subfolder.
        writeFile (documentsPresets().getChildFile ("Top.zor"), presetWithVantrel ("0.81"));

        presets().loadByName ("Top");

        EXPECT_FLOAT_EQ (parameterValue (ParameterIds::vantrel), 0.81f);
        EXPECT_EQ (presets().currentPresetName(), juce::String ("Top"));
    }

    TEST_F (PresetLoad, ClearsTheUndoHistoryAndAddsNoUndoStepOfItsOwn)
    {
        // Gives the history something to lose; without this step the canUndo check after the load
        // would pass even if nothing had been cleared.
        changeParameterWithUndo (ParameterIds::mix, 0.25f);
        ASSERT_TRUE (processor->undoManager.canUndo());
        // 0.333 lies between the 0.01 steps of "MIX": the parameter snaps and writes its own value back.
        writeFile (musicPresets().getChildFile ("Snap.zor"), presetText ({ { ParameterIds::mix, "0.333" } }));

        presets().loadByName ("Snap");
        // copyState flushes parameter values into the tree at once instead of waiting for the
        // timer. A difference left between the file's 0.333 and the snapped 0.33 would be written
        // here and could appear as an undo step, so the flush has to come before the undo checks.
        processor->apvts.copyState();

        EXPECT_FALSE (processor->undoManager.canUndo());
        EXPECT_FALSE (processor->undoManager.canRedo());
        // The tolerance is far below the 0.003 between the file's value and the snapped one, so an
        // unsnapped 0.333 fails.
        EXPECT_NEAR (parameterValue (ParameterIds::mix), 0.33f, 1.0e-6f);
    }

    TEST_F (PresetLoad, FileWithoutPresetStateGainsIt)
    {
        writeFile (musicPresets().getChildFile ("Bare.zor"), presetWithVantrel ("0.3"));

        presets().loadByName ("Bare");

        const auto& state = processor->apvts.state;
        EXPECT_EQ (currentPresetProperty (*processor), juce::String ("Bare"));
        // The missing child is expected at the end, after the children that came from the file.
        EXPECT_EQ (state.getChild (state.getNumChildren() - 1).getType().toString(),
                   juce::String (StateIds::presetState));
    }

    // Leaving a parameter out of the file differs from listing it without a value: the first keeps
    // the current value, the second, tested below, resets it to the default.
    TEST_F (PresetLoad, ParameterMissingFromTheFileKeepsItsValue)
    {
        processor->apvts.getParameter (ParameterIds::stereo)->setValueNotifyingHost (0.9f);
        // setValueNotifyingHost takes a normalised position from 0 to 1, while parameterValue
        // gives the parameter's own units. The result is therefore read back here rather than
        // compared with 0.9.
        const auto stereoBefore = parameterValue (ParameterIds::stereo);
        writeFile (musicPresets().getChildFile ("Partial.zor"), presetText ({ { ParameterIds::vantrel, "0.49" } }));

        presets().loadByName ("Partial");

        EXPECT_FLOAT_EQ (parameterValue (ParameterIds::vantrel), 0.49f);
        EXPECT_FLOAT_EQ (parameterValue (ParameterIds::stereo), stereoBefore);
        // The loaded tree must hold a child for the parameter again, although the file had none.
        EXPECT_TRUE (processor->apvts.state.getChildWithProperty ("id", ParameterIds::stereo).isValid());
    }

    TEST_F (PresetLoad, ParameterChildWithoutValueGoesToItsDefault)
    {
        // Moves MIX away from its default of 0.8 first, so that a load which merely kept the old
        // value would be noticed.
        processor->apvts.getParameter (ParameterIds::mix)->setValueNotifyingHost (0.1f);
        writeFile (musicPresets().getChildFile ("NoValue.zor"), presetText ({}, "  <PARAM id=\"MIX\"/>\n"));

        presets().loadByName ("NoValue");

        EXPECT_FLOAT_EQ (parameterValue (ParameterIds::mix), 0.8f);
    }

    TEST_F (PresetLoad, NameIsRecordedAsSpelledOnDisk)
    {
        writeFile (musicPresets().getChildFile ("Warm Pad.zor"), presetWithVantrel ("0.7"));

        // Asks in lower case for a file spelled with capitals. Where the file system ignores case,
        // the recorded name must come from the file and not from the request; elsewhere nothing
        // matches and the name stays empty.
        presets().loadByName ("warm pad");

        // The search compares names as the platform's file system does.
        if (juce::File::areFileNamesCaseSensitive())
        {
            EXPECT_EQ (presets().currentPresetName(), juce::String());
        }
        else
        {
            EXPECT_EQ (presets().currentPresetName(), juce::String ("Warm Pad"));
            EXPECT_FLOAT_EQ (parameterValue (ParameterIds::vantrel), 0.7f);
        }
    }

    // The root tag is in capitals here, unlike the lower-case valuetree in the other handwritten
    // files. The load has to accept it and leave a state that a later setStateInformation can
    // still replace.
    TEST_F (PresetLoad, RestoredHostStatesAreStillAcceptedAfterALoad)
    {
        writeFile (musicPresets().getChildFile ("Upper.zor"),
                   "<VALUETREE><PARAM id=\"VANTREL\" value=\"0.36\"/></VALUETREE>");
        presets().loadByName ("Upper");
        ASSERT_FLOAT_EQ (parameterValue (ParameterIds::vantrel), 0.36f);

        TemplateProcessor other;
        other.apvts.getParameter (ParameterIds::vantrel)->setValueNotifyingHost (0.1f);
        juce::MemoryBlock block;
        other.getStateInformation (block);
        processor->setStateInformation (block.getData(), (int) block.getSize());

        // Compares with the other processor's raw value because the 0.1 set above is a normalised
        // position, not necessarily the value in the parameter's units.
        EXPECT_FLOAT_EQ (parameterValue (ParameterIds::vantrel),
                         other.apvts.getRawParameterValue (ParameterIds::vantrel)->load());
    }

    // The search follows links to folders, but never back into a folder that it has been through: links to the
    // preset folder itself or to a folder above it would make the walk endless.
    TEST_F (PresetLoad, FollowsLinksToFoldersButNeverRoundACycle)
    {
        const auto elsewhere = temporaryHome.home().getChildFile ("Elsewhere");
        writeFile (elsewhere.getChildFile ("Linked.zor"), presetWithVantrel ("0.61"));
        writeFile (documentsPresets().getChildFile ("Pads/Documented.zor"), presetWithVantrel ("0.27"));
        // Three links lead back: "Again" to the music preset folder by its path, "Here" to the
        // same folder through a relative target, and "Up" to the folder above it. Only "Shared"
        // leads to something new, the folder holding "Linked".
        ASSERT_TRUE (musicPresets().createSymbolicLink (musicPresets().getChildFile ("Again"), false));
        ASSERT_TRUE (juce::File::createSymbolicLink (musicPresets().getChildFile ("Here"), ".", false));
        ASSERT_TRUE (juce::File::createSymbolicLink (musicPresets().getChildFile ("Up"), "..", false));
        ASSERT_TRUE (elsewhere.createSymbolicLink (musicPresets().getChildFile ("Shared"), false));

        presets().loadByName ("Linked");
        EXPECT_FLOAT_EQ (parameterValue (ParameterIds::vantrel), 0.61f);
        EXPECT_EQ (presets().currentPresetName(), juce::String ("Linked"));

        // The music folder is searched before the documents folder, so this preset is reached only
        // if the walk through the cyclic links comes to an end.
        presets().loadByName ("Documented");
        EXPECT_FLOAT_EQ (parameterValue (ParameterIds::vantrel), 0.27f);
        EXPECT_EQ (presets().currentPresetName(), juce::String ("Documented"));
    }

    //==============================================================================
    // Every case starts from a state with a recorded preset, a moved parameter and an undo step; a load that
    // fails must leave all of it as it was.
    struct UnusableFileCase
    {
        const char* name;
        std::function<void (const juce::File&)> create; // makes the preset file "Broken" at the given place

        // GoogleTest finds this function by argument-dependent lookup and prints the row's name in
        // failure messages. Without it the row would be printed as raw bytes.
        friend void PrintTo (const UnusableFileCase& row, std::ostream* os) { *os << row.name; }
    };

    // Takes one byte from each int, the first in memory. On a little-endian machine that is the
    // low byte: 0xff is stored as ff 00 00 00 and contributes ff.
    juce::MemoryBlock bytesOf (std::initializer_list<int> values)
    {
        juce::MemoryBlock block;

        for (const auto value : values)
            block.append (&value, 1);

        return block;
    }

    // Writes each character as one 16-bit unit in the machine's byte order. This holds for
    // characters up to U+FFFF, since no surrogate pairs are formed. The loop stops at the
    // terminator, so no zero unit is appended.
    juce::MemoryBlock utf16WithoutByteOrderMark (const juce::String& text)
    {
        juce::MemoryBlock block;

        for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        {
            const auto unit = (juce::uint16) *p;
            block.append (&unit, 2);
        }

        return block;
    }

    // Ten characters repeated 3 * 1024 * 1024 times give 31,457,280 characters inside an attribute
    // whose closing quote never comes.
    juce::String hugeUnterminatedAttribute()
    {
        juce::String text ("<valuetree big=\"");
        return text + juce::String::repeatedString ("0123456789", 3 * 1024 * 1024);
    }

    class UnusablePresetFiles
        : public PresetManagerTest
        , public ::testing::WithParamInterface<UnusableFileCase>
    {};

    // The order matters: a load clears the undo history, so the undo step is made after "Good" is
    // loaded, and the snapshot is taken last, just before the failing load.
    TEST_P (UnusablePresetFiles, ChangeNothing)
    {
        writeFile (musicPresets().getChildFile ("Good.zor"), presetWithVantrel ("0.5"));
        presets().loadByName ("Good");
        changeParameterWithUndo (ParameterIds::mix, 0.42f);
        GetParam().create (musicPresets().getChildFile ("Sub/Broken.zor"));
        const auto before = snapshot();

        presets().loadByName ("Broken");

        EXPECT_TRUE (snapshot() == before);
        // Equal snapshots alone would also pass if the setup had achieved nothing. These two
        // checks prove that there was a current preset and an undo step to keep.
        EXPECT_EQ (presets().currentPresetName(), juce::String ("Good"));
        EXPECT_TRUE (processor->undoManager.canUndo());
    }

    // The last argument names each test after its row. GoogleTest accepts only letters, digits and
    // underscores there and needs each name to be unique within the suite, which binds the name
    // field of new rows.
    INSTANTIATE_TEST_SUITE_P (
        PresetLoad,
        UnusablePresetFiles,
        ::testing::Values (
            UnusableFileCase { "Empty",
                               [] (const juce::File& f) {
                                   writeFile (f, juce::MemoryBlock());
                               } },
            UnusableFileCase { "NotXml",
                               [] (const juce::File& f) {
                                   writeFile (f, "VANTREL=0.9\nMIX=0.1\n");
                               } },
            UnusableFileCase { "OnlyTheDeclaration",
                               [] (const juce::File& f) {
                                   writeFile (f, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
                               } },
            UnusableFileCase { "Truncated",
                               [] (const juce::File& f) {
                                   // Forty characters are more than the 12 of the closing root
                                   // tag, so the root element is left open.
                                   writeFile (f, presetWithVantrel ("0.9").dropLastCharacters (40));
                               } },
            UnusableFileCase { "UnclosedAttribute",
                               [] (const juce::File& f) {
                                   // The quote after VANTREL is missing, so the id runs on to the
                                   // next quote and becomes "VANTREL value=". The 0.9 that follows
                                   // is then not a valid attribute.
                                   writeFile (f, "<valuetree><PARAM id=\"VANTREL value=\"0.9\"/></valuetree>");
                               } },
            UnusableFileCase {
                "ForeignRoot",
                [] (const juce::File& f) {
                    // Well-formed XML with a usable PARAM child: the root's name is the only
                    // reason to refuse it.
                    writeFile (f, "<?xml version=\"1.0\"?>\n<plist><PARAM id=\"VANTREL\" value=\"0.9\"/></plist>");
                } },
            UnusableFileCase { "ForeignRootLookingAlike",
                               [] (const juce::File& f) {
                                   // The root name begins with the right word, so a check of the
                                   // prefix alone would let this file through.
                                   writeFile (f, "<valuetree2><PARAM id=\"VANTREL\" value=\"0.9\"/></valuetree2>");
                               } },
            UnusableFileCase {
                "Binary",
                [] (const juce::File& f) {
                    writeFile (
                        f,
                        bytesOf (
                            { 0x00, 0xff, 0x3c, 0x00, 0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0xfe, 0x3e }));
                } },
            UnusableFileCase { "NulAfterTheRootTag",
                               [] (const juce::File& f) {
                                   // A zero byte ends a C string, so a reader that treats the
                                   // content as one sees the opening tag and never the closing
                                   // one.
                                   writeFile (f,
                                              bytesOf ({ '<', 'v', 'a', 'l', 'u', 'e', 't', 'r', 'e', 'e', '>', 0,
                                                         '<', '/', 'v', 'a', 'l', 'u', 'e', 't', 'r', 'e', 'e', '>' }));
                               } },
            UnusableFileCase { "Latin1Garbage",
                               [] (const juce::File& f) {
                                   writeFile (f, bytesOf ({ 0xe9, 0xe8, 0xff, 0xfe, 0xfd, 0x80, 0x81, 0xc0, 0xc1 }));
                               } },
            UnusableFileCase { "Utf16WithoutByteOrderMark",
                               [] (const juce::File& f) {
                                   // Each ASCII character becomes two bytes, one of them zero, and
                                   // no mark at the start announces the encoding.
                                   writeFile (f, utf16WithoutByteOrderMark (presetWithVantrel ("0.9")));
                               } },
            UnusableFileCase { "HugeAndUnterminated",
                               [] (const juce::File& f) {
                                   writeFile (f, hugeUnterminatedAttribute());
                               } },
            UnusableFileCase {
                "ExternalDocumentType",
                [] (const juce::File& f) {
                    // The neighbouring file declares the entity that the preset refers to. The
                    // preset has to be refused as a whole: neither the text of the other file nor
                    // the VANTREL value of 0.9 may reach the state.
                    writeFile (f.getSiblingFile ("private.txt"), "<!ENTITY secret \"text of another file\">");
                    writeFile (f,
                               "<?xml version=\"1.0\"?>\n<!DOCTYPE valuetree SYSTEM \"private.txt\">\n"
                               "<valuetree><PARAM id=\"VANTREL\" value=\"0.9\"/><x v=\"&secret;\"/></valuetree>");
                } },
            UnusableFileCase { "Unreadable",
                               [] (const juce::File& f) {
                                   // Reading the start of a process's own memory map fails for every user, root included.
                                   f.getParentDirectory().createDirectory();
                                   // Needs a system with /proc, such as Linux. A failing ASSERT
                                   // leaves only this lambda, not the test that called it.
                                   ASSERT_EQ (::symlink ("/proc/self/mem", f.getFullPathName().toRawUTF8()), 0);
                               } },
            UnusableFileCase { "DanglingLink",
                               [] (const juce::File& f) {
                                   // symlink does not create missing folders, and "Sub" does not
                                   // exist yet at this point.
                                   f.getParentDirectory().createDirectory();
                                   // The relative target is looked up in the link's own folder,
                                   // where no such file exists. The directory therefore has an
                                   // entry of the right name that cannot be opened.
                                   ASSERT_EQ (::symlink ("nowhere.zor", f.getFullPathName().toRawUTF8()), 0);
                               } },
            UnusableFileCase { "FolderOfThatName",
                               [] (const juce::File& f) {
                                   // The parent of "inside.zor" is f itself, so this makes a
                                   // folder called "Broken.zor"; the inner file is never written.
                                   f.getChildFile ("inside.zor").getParentDirectory().createDirectory();
                               } },
            UnusableFileCase { "NoSuchPreset",
                               [] (const juce::File&) {
                               } }),
        [] (const auto& info) { return std::string (info.param.name); });

    TEST_F (PresetLoad, EmptyNameChangesNothing)
    {
        // An empty name plus the extension gives exactly this file name. The file is there so that
        // a search which simply appended the extension would find it and change the state.
        writeFile (musicPresets().getChildFile (".zor"), presetWithVantrel ("0.9"));
        changeParameterWithUndo (ParameterIds::mix, 0.42f);
        const auto before = snapshot();

        presets().loadByName ({});

        EXPECT_TRUE (snapshot() == before);
    }

    //==============================================================================
    struct EncodingCase
    {
        const char* name;
        // Turns the preset text into the bytes that are written to disk.
        std::function<juce::MemoryBlock (const juce::String&)> encode;

        friend void PrintTo (const EncodingCase& row, std::ostream* os) { *os << row.name; }
    };

    class PresetFileEncodings
        : public PresetManagerTest
        , public ::testing::WithParamInterface<EncodingCase>
    {};

    TEST_P (PresetFileEncodings, AreReadLikeTheFrameworksXmlReader)
    {
        // The accented letter is what separates the encodings. The rest of this child is ASCII,
        // which has the same bytes in UTF-8 and Windows-1252.
        const auto text = presetText ({ { ParameterIds::vantrel, "0.59" } },
                                      juce::String::fromUTF8 ("  <note text=\"caf\xc3\xa9\"/>\n"));
        writeFile (musicPresets().getChildFile ("Encoded.zor"), GetParam().encode (text));

        presets().loadByName ("Encoded");

        EXPECT_FLOAT_EQ (parameterValue (ParameterIds::vantrel), 0.59f);
        // The parameter value alone could survive a wrong single-byte decoding; the accented
        // letter could not.
        EXPECT_EQ (processor->apvts.state.getChildWithName ("note")["text"].toString(),
                   juce::String::fromUTF8 ("caf\xc3\xa9"));
    }

    INSTANTIATE_TEST_SUITE_P (
        PresetLoad,
        PresetFileEncodings,
        ::testing::Values (EncodingCase { "Utf8",
                                          [] (const juce::String& t) {
                                              return juce::MemoryBlock (t.toRawUTF8(), t.getNumBytesAsUTF8());
                                          } },
                           EncodingCase { "Utf8WithByteOrderMark",
                                          [] (const juce::String& t) {
                                              auto block = bytesOf ({ 0xef, 0xbb, 0xbf });
                                              block.append (t.toRawUTF8(), t.getNumBytesAsUTF8());
                                              return block;
                                          } },
                           EncodingCase { "Utf16LittleEndianWithByteOrderMark",
                                          [] (const juce::String& t) {
                                              // These two bytes are the little-endian mark. The
                                              // units after it are in the machine's own byte
                                              // order, so mark and text agree on little-endian
                                              // machines.
                                              auto block = bytesOf ({ 0xff, 0xfe });
                                              block.append (utf16WithoutByteOrderMark (t).getData(),
                                                            utf16WithoutByteOrderMark (t).getSize());
                                              return block;
                                          } },
                           EncodingCase { "Windows1252",
                                          [] (const juce::String& t) {
                                              // Swaps the accented letter, two bytes in UTF-8, for
                                              // a one-byte placeholder. With only ASCII left, a
                                              // character index is also a byte offset.
                                              const auto latin =
                                                  t.replace (juce::String::fromUTF8 ("caf\xc3\xa9"), "caf?");
                                              juce::MemoryBlock block (latin.toRawUTF8(), latin.getNumBytesAsUTF8());
                                              // The placeholder stands three characters after the
                                              // start of "caf?". It is overwritten with 0xe9, the
                                              // accented letter in Windows-1252, which is not
                                              // valid UTF-8 at this place.
                                              static_cast<char*> (block.getData())[latin.indexOf ("caf?") + 3] =
                                                  (char) 0xe9;
                                              return block;
                                          } }),
        [] (const auto& info) { return std::string (info.param.name); });

    //==============================================================================
    // Names reach the search from the menu and from file names; none of their characters is a pattern.
    struct LiteralNameCase
    {
        const char* name;
        const char* requested;
        const char* expectedPreset; // nullptr when nothing may load

        friend void PrintTo (const LiteralNameCase& row, std::ostream* os) { *os << row.name; }
    };

    class LiteralPresetNames
        : public PresetManagerTest
        , public ::testing::WithParamInterface<LiteralNameCase>
    {};

    // No preset is loaded beforehand, so an empty current name means that nothing matched. The
    // name is enough to identify the file, because the four names differ.
    TEST_P (LiteralPresetNames, MatchOnlyTheFileOfThatName)
    {
        const auto& row = GetParam();
        writeFile (musicPresets().getChildFile ("Pad 1.zor"), presetWithVantrel ("0.1"));
        writeFile (musicPresets().getChildFile ("Pad 2.zor"), presetWithVantrel ("0.2"));
        // Without its last extension this file is named "Pad 1.zor". A request for that name must
        // load this file and not "Pad 1.zor" by treating the extension as already given.
        writeFile (musicPresets().getChildFile ("Pad 1.zor.zor"), presetWithVantrel ("0.3"));
        // The star is part of the file name. Read as a pattern, "Pad *" would match the files in
        // the music folder, which is searched first; only a literal comparison gets as far as this
        // one.
        writeFile (documentsPresets().getChildFile ("Odd/Pad *.zor"), presetWithVantrel ("0.4"));

        presets().loadByName (row.requested);

        EXPECT_EQ (presets().currentPresetName(),
                   juce::String (row.expectedPreset != nullptr ? row.expectedPreset : ""));
    }

    // Each row expecting nullptr would find a file if read as a JUCE wildcard: "Pad ?" fits "Pad
    // 1" and "Pad 2", and "x,Pad 2" would split at the comma into two patterns, the second of
    // which matches.
    INSTANTIATE_TEST_SUITE_P (
        PresetLoad,
        LiteralPresetNames,
        ::testing::Values (LiteralNameCase { "Star", "*", nullptr },
                           LiteralNameCase { "QuestionMark", "Pad ?", nullptr },
                           LiteralNameCase { "TrailingStar", "Pad 1*", nullptr },
                           LiteralNameCase { "CommaSeparatesNoPatterns", "x,Pad 2", nullptr },
                           LiteralNameCase { "SemicolonSeparatesNoPatterns", "x;Pad 2", nullptr },
                           LiteralNameCase { "StarAsPartOfAFileName", "Pad *", "Pad *" },
                           LiteralNameCase { "NameWithTheExtensionInIt", "Pad 1.zor", "Pad 1.zor" },
                           LiteralNameCase { "PlainName", "Pad 2", "Pad 2" }),
        [] (const auto& info) { return std::string (info.param.name); });

    //==============================================================================
    // Every preset saved while a preset is current carries that preset's name, spelled as JUCE's XML writer
    // spells it: as character references where XML 1.0 cannot hold the characters. Such a file must load.
    class PresetsSavedUnderUnusualNames
        : public PresetManagerTest
        , public ::testing::WithParamInterface<TestHelpers::UnusualPresetName>
    {};

    // Goes round once: load under the unusual name, save as "Kept", move the parameters away, load
    // "Kept". The name matters in the second load, where it has to be parsed out of the saved
    // file.
    TEST_P (PresetsSavedUnderUnusualNames, LoadAndBecomeCurrent)
    {
        const auto& name = GetParam().name;
        const std::pair<const char*, float> values[] = {
            { ParameterIds::vantrel, 0.64f }, { ParameterIds::mix, 0.3f },     { ParameterIds::sparkle, 1.0f },
            { ParameterIds::mode, 3.0f },     { ParameterIds::volume, -0.5f }, { ParameterIds::stereo, 0.25f }
        };
        writeFile (musicPresets().getChildFile ("Odd/" + name + ".zor"),
                   presetText ({ { ParameterIds::vantrel, "0.64" },
                                 { ParameterIds::mix, "0.3" },
                                 { ParameterIds::sparkle, "1" },
                                 { ParameterIds::mode, "3" },
                                 { ParameterIds::volume, "-0.5" },
                                 { ParameterIds::stereo, "0.25" } }));
        presets().loadByName (name);
        ASSERT_EQ (presets().currentPresetName(), name);

        const auto saved = musicPresets().getChildFile ("Kept.zor");
        presets().saveToFile (saved);
        const auto savedXml = juce::XmlDocument::parse (saved);
        ASSERT_NE (savedXml, nullptr);
        // Confirms that the saved file really holds the unusual name; otherwise the second load
        // would prove nothing about it.
        ASSERT_EQ (savedXml->getChildByName (StateIds::presetState)->getStringAttribute (StateIds::currentPreset), name)
            << "the saved preset carries the name of the one loaded before";

        // Puts the parameters back to their defaults, so that the values checked below have to
        // come from the second load.
        for (const auto& [id, value] : values)
        {
            auto* parameter = processor->apvts.getParameter (id);
            parameter->setValueNotifyingHost (parameter->getDefaultValue());
        }

        presets().loadByName ("Kept");

        for (const auto& [id, value] : values)
            EXPECT_FLOAT_EQ (parameterValue (id), value) << id;

        // The file still contains the earlier name, but the name of the file that was loaded has
        // to win.
        EXPECT_EQ (presets().currentPresetName(), juce::String ("Kept"));
    }

    // The tests are named by label because the preset names themselves may hold characters that
    // GoogleTest does not allow in a test name.
    INSTANTIATE_TEST_SUITE_P (PresetLoad,
                              PresetsSavedUnderUnusualNames,
                              ::testing::ValuesIn (TestHelpers::unusualPresetNames()),
                              [] (const auto& info) { return std::string (info.param.label); });
} // namespace
