// What the bundle exposes at the VST3 level, below JUCE's hosting: the factory's classes and the program list.

#include <juce_audio_processors/juce_audio_processors.h>

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstunits.h>

#include "HostedPlugin.h"

namespace
{
    using GetFactory = Steinberg::IPluginFactory*(PLUGIN_API*) ();

    // The array parameter is really a pointer, so the text is read up to its terminating zero and
    // not by length. The cast is needed because JUCE's UTF-16 pointer uses its own character type.
    juce::String toString (const Steinberg::Vst::String128 text)
    {
        return juce::String (
            juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (text)));
    }

    // Finds the interface of the hosted instance's audio component.
    struct ComponentVisitor : public juce::ExtensionsVisitor
    {
        // Called only for a VST3 instance; for another format the pointer stays null, which the
        // test asserts against. No reference is taken, so the pointer must not be used after the
        // instance is gone.
        void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
        Steinberg::Vst::IComponent* component = nullptr;
    };
} // namespace

// Opens the binary directly, without JUCE's hosting, and walks through the factory as a host's
// scanner would. The order counts: look up the entry points, start the module where that applies,
// use the factory, release it, and then shut the module down.
TEST (Vst3Module, TheFactoryListsTheAudioModuleAndTheController)
{
    juce::DynamicLibrary library;
    ASSERT_TRUE (library.open (VANTREL_PLUGIN_BINARY));

    auto getFactory = (GetFactory) library.getFunction ("GetPluginFactory");
    ASSERT_NE (getFactory, nullptr);
#if JUCE_WINDOWS
    // A Windows host calls InitDll before using the factory and ExitDll after it; both report success.
    using ModuleFunction = bool (*)();
    const auto initDll = (ModuleFunction) library.getFunction ("InitDll");
    const auto exitDll = (ModuleFunction) library.getFunction ("ExitDll");
    ASSERT_NE (initDll, nullptr);
    ASSERT_NE (exitDll, nullptr);
    EXPECT_TRUE (initDll());
#else
    // Here the entry and exit functions are only looked up, not called.
    EXPECT_NE (library.getFunction ("ModuleEntry"), nullptr);
    EXPECT_NE (library.getFunction ("ModuleExit"), nullptr);
#endif

    auto* factory = getFactory();
    ASSERT_NE (factory, nullptr);

    Steinberg::PFactoryInfo factoryInfo;
    ASSERT_EQ (factory->getFactoryInfo (&factoryInfo), Steinberg::kResultOk);
    EXPECT_STREQ (factoryInfo.vendor, "Zorvi");

    juce::StringArray categories;
    for (Steinberg::int32 i = 0; i < factory->countClasses(); ++i)
    {
        Steinberg::PClassInfo info;
        ASSERT_EQ (factory->getClassInfo (i, &info), Steinberg::kResultOk);
        categories.add (info.category);
        if (juce::String (info.category) == "Audio Module Class")
        {
            EXPECT_STREQ (info.name, "Vantrel");
        }
    }

    // The comparison covers order and number as well, so a swapped, repeated or additional class
    // fails the test.
    EXPECT_EQ (categories, (juce::StringArray { "Audio Module Class", "Component Controller Class" }));
    // GetPluginFactory hands over a reference, which has to be given back while the module is
    // still loaded and, on Windows, before ExitDll.
    factory->release();

#if JUCE_WINDOWS
    EXPECT_TRUE (exitDll());
#endif
}

TEST_F (HostedPluginTest, OffersOneProgramListNamedFactoryPresetsWithOneProgram)
{
    ComponentVisitor visitor;
    plugin->getExtensions (visitor);
    ASSERT_NE (visitor.component, nullptr);

    Steinberg::Vst::IUnitInfo* units = nullptr;
    // A successful query adds a reference to the object, which the release at the end of the test
    // balances.
    ASSERT_EQ (visitor.component->queryInterface (Steinberg::Vst::IUnitInfo::iid, (void**) &units),
               Steinberg::kResultOk);
    ASSERT_NE (units, nullptr);

    // Asserted before use, so that index 0 below is known to be valid.
    ASSERT_EQ (units->getProgramListCount(), 1);
    Steinberg::Vst::ProgramListInfo list {};
    ASSERT_EQ (units->getProgramListInfo (0, list), Steinberg::kResultTrue);
    EXPECT_EQ (toString (list.name), "Factory Presets");
    EXPECT_EQ (list.programCount, 1);

    Steinberg::Vst::String128 name {};
    // Programs are addressed by the list's id, not by its index, so the id comes from the
    // information read above.
    ASSERT_EQ (units->getProgramName (list.id, 0, name), Steinberg::kResultTrue);
    EXPECT_EQ (toString (name), "");
    units->release();
}
