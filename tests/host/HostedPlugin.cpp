/*
 * Gives each test its own loaded instance and releases it afterwards; SetUp takes the same
 * loadAnother path that tests use for further instances.
 */
#include "HostedPlugin.h"

juce::File builtBundle()
{
    // The binary lies at Vantrel.vst3/Contents/<architecture>/; the host is given the bundle folder.
    return juce::File (VANTREL_PLUGIN_BINARY).getParentDirectory().getParentDirectory().getParentDirectory();
}

juce::File artefactsFolder()
{
    const juce::File folder (VANTREL_ARTEFACTS_DIR);
    folder.createDirectory();
    return folder;
}

void HostedPluginTest::SetUp()
{
    plugin = loadAnother();
    ASSERT_NE (plugin, nullptr);
}

void HostedPluginTest::TearDown()
{
    // GoogleTest runs TearDown even when SetUp failed or skipped, and plugin is then still null.
    if (plugin != nullptr)
        plugin->releaseResources();

    plugin.reset();
}

std::unique_ptr<juce::AudioPluginInstance> HostedPluginTest::loadAnother (double rate, int size)
{
    juce::String error;
    auto instance = loader.load (builtBundle(), rate, size, error);
    // A failed load marks the test as failed but does not stop it; null is returned, so callers
    // must check before use.
    EXPECT_NE (instance, nullptr) << error;
    return instance;
}

void HostedPluginTest::setParameter (const juce::String& name, const juce::String& valueText)
{
    setParameter (*plugin, name, valueText);
}

void HostedPluginTest::setParameter (juce::AudioPluginInstance& instance,
                                     const juce::String& name,
                                     const juce::String& valueText)
{
    juce::String error;
    // Non-fatal: the test carries on after a failed set.
    EXPECT_TRUE (setParameterFromText (instance, name, valueText, error)) << error;
}
