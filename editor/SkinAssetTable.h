#pragma once

#include <juce_core/juce_core.h>

/** The table of skin picture files in the product's Skin folder under the user's documents folder.

    Building it makes sure the product folder (documents/Zorvi/Ombrix/Vantrel) exists; the Skin folder and its
    pictures are only named, never created or read. Message thread only.
*/
class SkinAssetTable
{
public:
    SkinAssetTable();

    /** A copy of the asset key to file path table; its keys compare without regard to case. */
    juce::StringPairArray getAssetPaths() const;

private:
    juce::StringPairArray assetPaths { true };
    juce::File imageFolder;

    juce::File filterTitle;
    juce::File footer;
    juce::File macroContainer;
    juce::File phaserTitle;
    juce::File presetMenu;
    juce::File title;
    juce::File phaserContainer;
    juce::File filterContainer;
    juce::File phaserViewer;
    juce::File filterViewer;
    juce::File graphBody;
    juce::File graphControls;
    juce::File slider;
    juce::File macroSlider;
    juce::File inletButtonContainer;
    juce::File inletCombobox;

    JUCE_LEAK_DETECTOR (SkinAssetTable)
};
