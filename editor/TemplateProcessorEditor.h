#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/ComponentModule.h"
#include "editor/FooterContainerComponent.h"
#include "editor/HeaderContainer.h"
#include "editor/SkinAssetTable.h"

class TemplateProcessor;

/** The plug-in's window: the background picture with the preset bar, the control panel and the help line
    stacked over it.

    It opens at the size stored in the plug-in state and stores its size on every resize; it can be resized
    from 157 x 96 to 1260 x 770 at the ratio 1260:770. Ctrl+Z and Ctrl+Y undo and redo parameter changes.
    Built and destroyed by the framework on the message thread, and used only there.
*/
class TemplateProcessorEditor
    : public juce::AudioProcessorEditor
    , public juce::DragAndDropContainer
{
public:
    TemplateProcessorEditor (TemplateProcessor& processor, juce::AudioProcessorValueTreeState& state);
    ~TemplateProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;

private:
    struct Layout
    {
        juce::Rectangle<int> header, panel, footer;
    };

    static Layout layOut (int width, int height);

    // Declared in the order they must be built: the containers hold the address of helpText.
    SkinAssetTable skinAssets;
    juce::String helpText;
    TemplateProcessor& audioProcessor;
    juce::AudioProcessorValueTreeState& valueTreeState;
    Halvoran::HeaderContainer headerContainer;
    Halvoran::ComponentModule componentModule;
    Halvoran::FooterContainerComponent footerContainer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TemplateProcessorEditor)
};
