#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "editor/lookandfeel/Combobox_white_lnf.h"
#include "editor/lookandfeel/LNF_BoundRotaryWhiteSlider.h"
#include "editor/lookandfeel/LNF_HorizontalWhiteSlider.h"
#include "editor/lookandfeel/Textbutton_white_lnf.h"

namespace Halvoran
{
    /** The control panel: the VANTREL, MIX, VOLUME and STEREO knobs, the SPARKLE toggle and the MODE box, each
        attached to its parameter, and the title picture of the selected mode.

        It writes into the editor's help line: a control's help sentence when the mouse enters, presses or
        releases it, a knob's value text whenever the knob's value changes (whatever changed it), and the empty
        string when the mouse leaves. Message thread only.
    */
    class ComponentModule : public juce::Component
    {
    public:
        /** `helpText` is the editor's help line, which must outlive the panel; `assetPaths` is kept unread. */
        ComponentModule (juce::AudioProcessorValueTreeState& state,
                         juce::String* helpText,
                         juce::StringPairArray assetPaths);
        ~ComponentModule() override;

        void mouseEnter (const juce::MouseEvent& event) override;
        void mouseExit (const juce::MouseEvent& event) override;
        void mouseDown (const juce::MouseEvent& event) override;
        void mouseUp (const juce::MouseEvent& event) override;
        void paint (juce::Graphics& g) override;
        void resized() override;

        /** Writes the help sentence of the event's component, matched by component ID; any other component
            leaves the help line as it is. */
        void updateHelpText (const juce::MouseEvent& event);

        /** The texts that the knobs write for a value x in their parameter's own range: VANTREL "25%", MIX
            "80% wet / 20% dry", VOLUME "-1.5 decibels" (x of 1 is 12 dB), STEREO "50% wide". Whole numbers are
            cut toward zero, so a value a hair below one shows the one below. */
        static juce::String vantrelValueText (double x);
        static juce::String mixValueText (double x);
        static juce::String volumeValueText (double x);
        static juce::String stereoValueText (double x);

    private:
        using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
        using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;
        using ComboBoxAttachment = juce::AudioProcessorValueTreeState::ComboBoxAttachment;

        void setUpKnob (juce::Slider& knob,
                        std::unique_ptr<SliderAttachment>& attachment,
                        const juce::String& parameterId,
                        juce::LookAndFeel& look);
        void finishKnob (juce::Slider& knob,
                         std::function<juce::String (double)> valueText,
                         const juce::String& componentId);
        void setUpSparkleButton();
        void setUpModeBox();

        juce::String vantrelHelpSentence() const;

        std::unique_ptr<SliderAttachment> vantrelAttachment;
        std::unique_ptr<SliderAttachment> mixAttachment;
        std::unique_ptr<SliderAttachment> volumeAttachment;
        std::unique_ptr<SliderAttachment> stereoAttachment;
        std::unique_ptr<ButtonAttachment> sparkleAttachment;
        std::unique_ptr<ComboBoxAttachment> modeAttachment;

        juce::Slider vantrelSlider;
        juce::Slider mixSlider;
        juce::Slider volumeSlider;
        juce::Slider stereoSlider;
        juce::TextButton sparkleButton;
        juce::ComboBox modeBox;

        juce::StringPairArray assetPaths;
        juce::String* helpText;

        LNF_BoundRotaryWhiteSlider knobLook;
        LNF_BoundRotaryWhiteSlider smallKnobLook;
        LNF_HorizontalWhiteSlider latchLook;
        Combobox_white_lnf comboLook;
        Textbutton_white_lnf toggleLook;

        juce::AudioProcessorValueTreeState& valueTreeState;

        const juce::String freqId { "FREQ.ID" };
        const juce::String mixId { "MIX.ID" };
        const juce::String sparkleId { "SPARKLE.ID" };
        const juce::String volumeId { "VOLUME.ID" };
        const juce::String stereoId { "STEREO.ID" };
        const juce::String modeId { "MODE.ID" };

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ComponentModule)
    };
} // namespace Halvoran
