// The preset service on Windows: its folders come from the shell's documents and music folders, and preset
// files are found by name without regard to case. These tests write into the user's own Documents and Music,
// so they run only under Wine, whose prefix is made for the test run and thrown away afterwards.

#include <gtest/gtest.h>

#include "processor/ParameterIds.h"
#include "processor/TemplateProcessor.h"

#include <windows.h>

#include <shlobj.h>

namespace
{
    bool runsUnderWine()
    {
        const auto ntdll = GetModuleHandleW (L"ntdll.dll");
        return ntdll != nullptr && GetProcAddress (ntdll, "wine_get_version") != nullptr;
    }

    juce::File shellFolder (int folderId)
    {
        WCHAR path[MAX_PATH + 1] = {};
        return SHGetSpecialFolderPathW (nullptr, path, folderId, FALSE) ? juce::File (juce::String (path))
                                                                        : juce::File();
    }

    juce::File presetFolderUnder (const juce::File& base)
    {
        return base.getChildFile ("Zorvi").getChildFile ("Ombrix").getChildFile ("Vantrel").getChildFile (
            "PluginPresets");
    }

    class ShellFolderPresetTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            if (! runsUnderWine())
                GTEST_SKIP() << "writes into the user's Documents and Music; runs only in a throwaway Wine prefix";

            ASSERT_NE (documents, juce::File()) << "the shell has no documents folder";
            ASSERT_NE (music, juce::File()) << "the shell has no music folder";
            ASSERT_NE (documents, music);
        }

        void TearDown() override
        {
            for (const auto& file : written)
                file.deleteRecursively();
        }

        /** A file that the test creates in the user's folders and that is removed afterwards. */
        juce::File scratch (const juce::File& file)
        {
            written.add (file);
            return file;
        }

        float vantrelValue() const { return processor->apvts.getRawParameterValue (ParameterIds::vantrel)->load(); }

        void setVantrel (float plainValue)
        {
            auto* parameter = processor->apvts.getParameter (ParameterIds::vantrel);
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
        }

        const juce::File documents = shellFolder (CSIDL_PERSONAL);
        const juce::File music = shellFolder (CSIDL_MYMUSIC);
        std::unique_ptr<TemplateProcessor> processor = std::make_unique<TemplateProcessor>();
        juce::Array<juce::File> written;
    };
} // namespace

TEST_F (ShellFolderPresetTest, ProcessorCreatesBothPresetFoldersUnderTheShellFolders)
{
    EXPECT_TRUE (presetFolderUnder (documents).isDirectory()) << presetFolderUnder (documents).getFullPathName();
    EXPECT_TRUE (presetFolderUnder (music).isDirectory()) << presetFolderUnder (music).getFullPathName();
}

TEST_F (ShellFolderPresetTest, SavedPresetIsListedAndLoadsBackByANameInAnotherCase)
{
    auto& presets = processor->presetManager;
    const auto file = scratch (presetFolderUnder (music).getChildFile ("Wine Check.zor"));

    setVantrel (0.75f);
    presets.saveToFile (file);

    ASSERT_TRUE (file.existsAsFile());
    EXPECT_TRUE (presets.listLoosePresets().contains ("Wine Check"));
    EXPECT_EQ (presets.currentPresetName(), "Wine Check");

    // Windows files are written with CR LF line ends, the last line included.
    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n")) << text;
    EXPECT_TRUE (text.endsWith ("</valuetree>\r\n")) << text;

    setVantrel (0.1f);
    presets.loadByName ("WINE CHECK");

    EXPECT_NEAR (vantrelValue(), 0.75f, 1.0e-6f);
    EXPECT_EQ (presets.currentPresetName(), "Wine Check") << "the name is recorded as it is spelled on disk";
}

TEST_F (ShellFolderPresetTest, CategoryPresetInTheDocumentsFolderLoadsAndBlocksASaveOfTheSameName)
{
    auto& presets = processor->presetManager;
    const auto category = scratch (presetFolderUnder (documents).getChildFile ("Wine Pads"));
    ASSERT_TRUE (category.createDirectory());

    setVantrel (0.6f);
    presets.saveToFile (category.getChildFile ("Soft Glass.zor"));
    ASSERT_TRUE (category.getChildFile ("Soft Glass.zor").existsAsFile());
    EXPECT_TRUE (presets.listCategories().contains ("Wine Pads"));

    // Another file of that name, in any case, is refused wherever it would go.
    const auto duplicate = scratch (presetFolderUnder (music).getChildFile ("soft glass.zor"));
    presets.saveToFile (duplicate);
    EXPECT_FALSE (duplicate.exists());

    setVantrel (0.2f);
    presets.loadByName ("soft GLASS");
    EXPECT_NEAR (vantrelValue(), 0.6f, 1.0e-6f);
    EXPECT_EQ (presets.currentPresetName(), "Soft Glass");
}
