#pragma once

#include <gtest/gtest.h>

#include "PluginLoader.h"

/** The bundle that this build produced (Vantrel.vst3). */
juce::File builtBundle();

/** Where tests leave screenshots and rendered files for a person to look at. */
juce::File artefactsFolder();

/** A test that starts with a fresh instance of the built bundle, loaded through JUCE's VST3 hosting and
    prepared for stereo at 48 kHz with blocks of 512. */
class HostedPluginTest : public ::testing::Test
{
protected:
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 512;

    void SetUp() override;
    void TearDown() override;

    /** Another independent instance of the same bundle, prepared like the first. */
    std::unique_ptr<juce::AudioPluginInstance> loadAnother (double rate = sampleRate, int size = blockSize);

    /** Sets a parameter from its value text; fails the test when it does not exist. */
    void setParameter (const juce::String& name, const juce::String& valueText);
    void setParameter (juce::AudioPluginInstance& instance, const juce::String& name, const juce::String& valueText);

    PluginLoader loader;
    std::unique_ptr<juce::AudioPluginInstance> plugin;
};
