#include "TemplateProcessorEditor.h"

#include <BinaryData.h>

#include "processor/TemplateProcessor.h"

namespace
{
    constexpr int minimumWidth = 157;
    constexpr int minimumHeight = 96;
    constexpr int maximumWidth = 1260;
    constexpr int maximumHeight = 770;
} // namespace

TemplateProcessorEditor::TemplateProcessorEditor (TemplateProcessor& processor,
                                                  juce::AudioProcessorValueTreeState& state)
    : juce::AudioProcessorEditor (processor)
    , audioProcessor (processor)
    , valueTreeState (state)
    , headerContainer ("U", "C", audioProcessor.presetManager, valueTreeState, &helpText, skinAssets.getAssetPaths())
    , componentModule (valueTreeState, &helpText, skinAssets.getAssetPaths())
    , footerContainer ("C", valueTreeState, &helpText, skinAssets.getAssetPaths())
{
    addAndMakeVisible (headerContainer);
    addAndMakeVisible (componentModule);
    addAndMakeVisible (footerContainer);

    getConstrainer()->setFixedAspectRatio ((double) maximumWidth / (double) maximumHeight);

    // The first size change lays out the containers and stores the size; the limits then pass the stored size
    // through the constrainer, so a size off the ratio or the limits is corrected and stored at once.
    setSize (audioProcessor.getSavedWidth(), audioProcessor.getSavedHeight());
    setResizeLimits (minimumWidth, minimumHeight, maximumWidth, maximumHeight);
    setResizable (true, true);
}

TemplateProcessorEditor::~TemplateProcessorEditor() = default;

void TemplateProcessorEditor::paint (juce::Graphics& g)
{
    // Decoded on every paint: no copy of the large picture is kept between paints.
    const auto background =
        juce::ImageFileFormat::loadFrom (BinaryData::VantrelUI_png, (size_t) BinaryData::VantrelUI_pngSize);
    g.drawImage (background, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
}

void TemplateProcessorEditor::paintOverChildren (juce::Graphics&) {}

bool TemplateProcessorEditor::keyPressed (const juce::KeyPress& key)
{
    setMouseCursor (juce::MouseCursor::NormalCursor);

    if (key == juce::KeyPress::createFromDescription ("ctrl + z"))
    {
        audioProcessor.undoManager.undo();
        return true;
    }

    if (key == juce::KeyPress::createFromDescription ("ctrl + y"))
    {
        audioProcessor.undoManager.redo();
        return true;
    }

    // Read by the framework as Ctrl+Shift+M: consumed so that the host does not act on it.
    return key == juce::KeyPress::createFromDescription ("ctrl + shft + c + m");
}

void TemplateProcessorEditor::resized()
{
    const auto layout = layOut (getWidth(), getHeight());

    headerContainer.setBounds (layout.header);
    componentModule.setBounds (layout.panel);
    footerContainer.setBounds (layout.footer);

    audioProcessor.setSavedSize (getWidth(), getHeight());
}

// The panels are truncated in double precision and the footer rounded in single precision, so a band of one or
// two rows of the background shows between the control panel and the footer.
TemplateProcessorEditor::Layout TemplateProcessorEditor::layOut (int width, int height)
{
    const auto headerHeight = (int) (height * 0.23375);
    const auto panelHeight = (int) (height * 0.67375);
    const auto footerY = juce::roundToInt ((float) height * 0.9075f);
    const auto footerHeight = juce::roundToInt ((float) height * 0.0925f);

    return { { 0, 0, width, headerHeight },
             { 0, headerHeight, width, panelHeight },
             { 0, footerY, juce::roundToInt ((float) width), footerHeight } };
}
