/*
 * Builds and runs a panel of four knobs, a toggle and a mode box, each bound to a parameter of the
 * value tree passed in. The constructor shows and attaches the controls, then gives them a
 * component ID and the panel as mouse listener. After that two sources write to the same help
 * string and the latest wins: mouse events, matched to a sentence by component ID, and knob value
 * changes, formatted by the static text functions. The mode box's selected ID also picks the title
 * picture and one of the help sentences. Positions are fractions of the panel's size, so the
 * layout scales with it.
 */
#include "ComponentModule.h"

#include <BinaryData.h>

#include "editor/MenuColours.h"
#include "processor/ParameterIds.h"

namespace
{
    // The panel was drawn on a 1262 x 502 grid; every position is that grid's fraction as a float.
    namespace Grid
    {
        constexpr float bigKnobY = 0.40239045f; // 202 / 502
        constexpr float bigKnobWidth = 0.1473851f; // 186 / 1262
        constexpr float bigKnobHeight = 0.37051794f; // 186 / 502
        constexpr float vantrelX = 0.4421553f; // 558 / 1262
        constexpr float mixX = 0.74801904f; // 944 / 1262
        constexpr float sparkleX = 0.3312203f; // 418 / 1262
        constexpr float sparkleY = 0.043824703f; // 22 / 502
        // A fraction of the height for both sides of the button: a panel 502 high gives 62.75,
        // which is cut to 62.
        constexpr float sparkleSide = 0.125f;
        constexpr float modeX = 0.07131537f; // 90 / 1262
        constexpr float modeY = 0.17729084f; // 89 / 502
        constexpr float modeWidth = 0.23296355f; // 294 / 1262
        constexpr float modeHeight = 0.12350598f; // 62 / 502
        constexpr float smallKnobY = 0.53585654f; // 269 / 502
        constexpr float smallKnobWidth = 0.09508716f; // 120 / 1262
        constexpr float smallKnobHeight = 0.23904383f; // 120 / 502
        constexpr float stereoX = 0.06339144f; // 80 / 1262
        constexpr float volumeX = 0.2282092f; // 288 / 1262
        constexpr float titleX = 0.37083992f; // 468 / 1262
        constexpr float titleY = 0.11952192f; // 60 / 502
        constexpr float titleWidth = 0.3169572f; // 400 / 1262
        constexpr float titleHeight = 0.11553785f; // 58 / 502
    } // namespace Grid

    constexpr float smallKnobPointerWidth = 0.2175f;

    // Cuts to a whole pixel, while paint() rounds the title's area, so the same fraction can land
    // one pixel apart in the two.
    int scaled (int length, float fraction) { return (int) ((float) length * fraction); }

    // Cut to a whole number toward zero; an int has no negative zero, so a value just below 0 prints as "0".
    int truncated (double value) { return (int) value; }

    // A view of bytes compiled into the binary; it owns nothing, and there is nothing to free.
    struct EmbeddedPicture
    {
        const void* data;
        size_t size;
    };

    // The IDs are those that setUpModeBox() gives its items. The default covers ID 1 and also 0,
    // which the box reports while nothing is selected.
    EmbeddedPicture titlePicture (int modeId)
    {
        switch (modeId)
        {
            case 2:
                return { BinaryData::VantrelUI_Title_Reflective_png,
                         (size_t) BinaryData::VantrelUI_Title_Reflective_pngSize };
            case 3:
                return { BinaryData::VantrelUI_Title_Choral_png, (size_t) BinaryData::VantrelUI_Title_Choral_pngSize };
            case 4:
                return { BinaryData::VantrelUI_Title_Swirl_png, (size_t) BinaryData::VantrelUI_Title_Swirl_pngSize };
            default:
                return { BinaryData::VantrelUI_Title_Vantrel_png,
                         (size_t) BinaryData::VantrelUI_Title_Vantrel_pngSize };
        }
    }
} // namespace

namespace Halvoran
{
    // Every number is printed in String's general form: at most six significant digits, no trailing zeros.
    juce::String ComponentModule::vantrelValueText (double x)
    {
        // The product is cut, not rounded: 0.29 * 100 is slightly under 29 in a double, so it
        // shows "28%".
        return juce::String ((double) truncated (x * 100.0)) + "%";
    }

    juce::String ComponentModule::mixValueText (double x)
    {
        // Dry is taken from the cut wet figure instead of being computed from x, so the two add up
        // to 100: 0.29 gives 28 and 72.
        const auto wet = truncated (x * 100.0);
        return juce::String ((double) wet) + "% wet / " + juce::String ((double) (100 - wet)) + "% dry";
    }

    juce::String ComponentModule::volumeValueText (double x)
    {
        // Scaling to hundredths of a decibel before the cut keeps two decimals: -0.125 becomes
        // -150, then -1.5.
        return juce::String ((double) truncated (x * 1200.0) / 100.0) + " decibels";
    }

    juce::String ComponentModule::stereoValueText (double x)
    {
        // Shifts the range -1 to 1 onto 0 to 100, so -1 shows 0, the centre 0 shows 50 and 1 shows
        // 100.
        return juce::String ((double) truncated ((x + 1.0) * 0.5 * 100.0)) + "% wide";
    }

    // The help string is written through the pointer without a null check, so it must point to a
    // live string.
    ComponentModule::ComponentModule (juce::AudioProcessorValueTreeState& state,
                                      juce::String* helpTextToWrite,
                                      juce::StringPairArray assetPathsToKeep)
        : assetPaths (assetPathsToKeep)
        , helpText (helpTextToWrite)
        , valueTreeState (state)
    {
        setUpKnob (vantrelSlider, vantrelAttachment, ParameterIds::vantrel, knobLook);
        finishKnob (vantrelSlider, vantrelValueText, freqId);

        setUpKnob (mixSlider, mixAttachment, ParameterIds::mix, knobLook);
        finishKnob (mixSlider, mixValueText, mixId);

        setUpSparkleButton();
        setUpModeBox();

        setUpKnob (volumeSlider, volumeAttachment, ParameterIds::volume, smallKnobLook);
        // The stereo knob below uses the same look, so this one assignment sets the pointer width
        // for both small knobs.
        smallKnobLook.pointerWidthFactor = smallKnobPointerWidth;
        finishKnob (volumeSlider, volumeValueText, volumeId);

        setUpKnob (stereoSlider, stereoAttachment, ParameterIds::stereo, smallKnobLook);
        finishKnob (stereoSlider, stereoValueText, stereoId);
    }

    ComponentModule::~ComponentModule()
    {
        // The looks are members declared after the controls, so they must let go of the controls first; the
        // attachments go before the controls they listen to.
        vantrelSlider.setLookAndFeel (nullptr);
        mixSlider.setLookAndFeel (nullptr);
        sparkleButton.setLookAndFeel (nullptr);
        modeBox.setLookAndFeel (nullptr);
        volumeSlider.setLookAndFeel (nullptr);
        stereoSlider.setLookAndFeel (nullptr);

        // The attachments are declared before the controls and members are destroyed in reverse
        // order. Without these resets the controls would go first, and each attachment would then
        // unregister from a destroyed control.
        vantrelAttachment.reset();
        mixAttachment.reset();
        sparkleAttachment.reset();
        modeAttachment.reset();
        volumeAttachment.reset();
        stereoAttachment.reset();
    }

    // Attaching before the value-text handler is installed keeps the attachment's first update from writing
    // a value text when the editor opens.
    void ComponentModule::setUpKnob (juce::Slider& knob,
                                     std::unique_ptr<SliderAttachment>& attachment,
                                     const juce::String& parameterId,
                                     juce::LookAndFeel& look)
    {
        addAndMakeVisible (knob);
        knob.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
        knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        // A drag of 800 pixels covers the full range, so 8 pixels turn the knob by one percent of
        // its travel.
        knob.setMouseDragSensitivity (800);
        // The attachment also gives the knob the parameter's range, which is why the value-text
        // functions receive x in the parameter's own units.
        attachment = std::make_unique<SliderAttachment> (valueTreeState, parameterId, knob);
        knob.setLookAndFeel (&look);
    }

    void ComponentModule::finishKnob (juce::Slider& knob,
                                      std::function<juce::String (double)> valueText,
                                      const juce::String& componentId)
    {
        // The handler keeps a reference to the knob and a pointer to the panel; this holds because
        // the knobs are members of the panel. It replaces any help sentence that is showing.
        knob.onValueChange = [this, &knob, valueText = std::move (valueText)] {
            *helpText = valueText (knob.getValue());
        };
        knob.setComponentID (componentId);
        knob.addMouseListener (this, true);
    }

    void ComponentModule::setUpSparkleButton()
    {
        addAndMakeVisible (sparkleButton);
        sparkleAttachment = std::make_unique<ButtonAttachment> (valueTreeState, ParameterIds::sparkle, sparkleButton);
        sparkleButton.setToggleable (true);
        // A click flips the toggle state, and the attachment carries the new state to the
        // parameter.
        sparkleButton.setClickingTogglesState (true);
        sparkleButton.setComponentID (sparkleId);
        sparkleButton.addMouseListener (this, true);
        sparkleButton.setLookAndFeel (&toggleLook);
        toggleLook.iconType = 3;
    }

    // The items go in before the attachment, so its first update selects the parameter's current choice.
    void ComponentModule::setUpModeBox()
    {
        addAndMakeVisible (modeBox);
        // IDs run from 1 in list order, and titlePicture() and vantrelHelpSentence() switch on
        // them. The attachment selects by position, so the order must also match the parameter's
        // choices. Reordering or adding an item means changing all of these together.
        modeBox.addItemList ({ "Vantrel", "Reflective", "Choral", "Swirl" }, 1);
        modeAttachment = std::make_unique<ComboBoxAttachment> (valueTreeState, ParameterIds::mode, modeBox);
        modeBox.setLookAndFeel (&comboLook);
        applyMenuColours (comboLook);
        // paint() reads the selected ID afresh, so a repaint is enough to swap the title, also
        // when the change came from the parameter and not from a click.
        modeBox.onChange = [this] {
            repaint();
        };
        modeBox.setComponentID (modeId);
        modeBox.addMouseListener (this, true);
    }

    void ComponentModule::mouseEnter (const juce::MouseEvent& event) { updateHelpText (event); }

    // This also runs when the pointer leaves the panel's own background, because a component
    // receives its own mouse events as well as those of the controls it listens to.
    void ComponentModule::mouseExit (const juce::MouseEvent&) { *helpText = juce::String(); }

    void ComponentModule::mouseDown (const juce::MouseEvent& event) { updateHelpText (event); }

    // Puts the control's sentence back after a drag, during which the knob's value text had
    // replaced it.
    void ComponentModule::mouseUp (const juce::MouseEvent& event) { updateHelpText (event); }

    // The knob serves all four modes, so its sentence is chosen from the mode box at the moment of
    // the mouse event.
    juce::String ComponentModule::vantrelHelpSentence() const
    {
        switch (modeBox.getSelectedId())
        {
            case 1:
                return "Add vantrel to the signal.";
            case 2:
                return "Add reflections to the signal.";
            case 3:
                return "Add chorusing to the signal.";
            case 4:
                return "Add swirling to the signal.";
            default:
                return "Add to the signal.";
        }
    }

    void ComponentModule::updateHelpText (const juce::MouseEvent& event)
    {
        if (event.eventComponent == nullptr)
            return;

        const auto id = event.eventComponent->getComponentID();

        // This ID belongs to the vantrel knob. IDs are compared as text, so each control needs one
        // of its own.
        if (id == freqId)
            *helpText = vantrelHelpSentence();
        else if (id == mixId)
            *helpText = "Mix the signal.";
        else if (id == sparkleId)
            *helpText = "Adds a bit of sparkle.";
        else if (id == stereoId)
            *helpText = "Expands or shrinks the stereofield.";
        else if (id == volumeId)
            *helpText = "Adjust the volume by +/- twelve decibels.";
        else if (id == modeId)
            *helpText = "Modes: Vantrel, Reflective, Choral, or Swirl.";
    }

    // The title is decoded on every paint; it is small and the panel repaints only when the mode changes.
    void ComponentModule::paint (juce::Graphics& g)
    {
        const auto width = (float) getWidth();
        const auto height = (float) getHeight();
        const juce::Rectangle<int> titleArea (juce::roundToInt (width * Grid::titleX),
                                              juce::roundToInt (height * Grid::titleY),
                                              juce::roundToInt (width * Grid::titleWidth),
                                              juce::roundToInt (height * Grid::titleHeight));

        const auto picture = titlePicture (modeBox.getSelectedId());
        // Bytes that cannot be decoded give an invalid image, and drawing that leaves the title
        // area empty.
        const auto title = juce::ImageFileFormat::loadFrom (picture.data, picture.size);
        // Fills the area exactly, so the picture's proportions follow the panel's when its shape
        // changes.
        g.drawImage (title, titleArea.toFloat(), juce::RectanglePlacement::stretchToFit);
    }

    void ComponentModule::resized()
    {
        // In a panel of 1000 x 400 the mode box lands at x 71, y 70 with a size of 232 x 49, each
        // value cut from its fraction.
        const auto w = getWidth();
        const auto h = getHeight();

        // x and width are fractions of the panel's width, y and height of its height.
        const auto place = [w, h] (juce::Component& control, float x, float y, float width, float height) {
            control.setBounds (scaled (w, x), scaled (h, y), scaled (w, width), scaled (h, height));
        };

        place (vantrelSlider, Grid::vantrelX, Grid::bigKnobY, Grid::bigKnobWidth, Grid::bigKnobHeight);
        place (mixSlider, Grid::mixX, Grid::bigKnobY, Grid::bigKnobWidth, Grid::bigKnobHeight);

        // A square whose side follows the height.
        const auto sparkleSide = scaled (h, Grid::sparkleSide);
        // Widening the panel moves the button to the right but leaves its size alone; at a height
        // of 400 it is 50 x 50.
        sparkleButton.setBounds (scaled (w, Grid::sparkleX), scaled (h, Grid::sparkleY), sparkleSide, sparkleSide);

        place (modeBox, Grid::modeX, Grid::modeY, Grid::modeWidth, Grid::modeHeight);
        place (stereoSlider, Grid::stereoX, Grid::smallKnobY, Grid::smallKnobWidth, Grid::smallKnobHeight);
        place (volumeSlider, Grid::volumeX, Grid::smallKnobY, Grid::smallKnobWidth, Grid::smallKnobHeight);
    }
} // namespace Halvoran
