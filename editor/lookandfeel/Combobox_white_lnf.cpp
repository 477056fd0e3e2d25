/*
 * Paints the combo box and its popup menu, with boxArea as the state that links the two. Painting
 * the box stores its area, and the menu's fonts, item text offset and section headers are then
 * computed from it. The box therefore has to be painted before its menu is measured or drawn,
 * otherwise those sizes come from an empty rectangle. The label hooks keep the framework's text
 * label in existence but leave the visible text to the box's own painting.
 */
#include "Combobox_white_lnf.h"

namespace Halvoran
{
    namespace
    {
        const char* const typefaceName = "Verdana";
        const juce::Colour sectionHeaderColour { 0xff262626 };

        // The box's text lives in its label, which the box creates only after its first look-and-feel call.
        juce::String getTextOfExistingLabel (const juce::ComboBox& box)
        {
            // Searches the children instead of calling box.getText(), which would go through a
            // label that does not exist yet on the first call. On a later change of look the old
            // label is still a child, so its text carries over to the new one.
            for (auto* child : box.getChildren())
                if (auto* label = dynamic_cast<juce::Label*> (child))
                    return label->getText();

            return {};
        }
    } // namespace

    Combobox_white_lnf::Combobox_white_lnf() = default;
    Combobox_white_lnf::~Combobox_white_lnf() = default;

    void Combobox_white_lnf::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
    {
        g.setColour (menuBackgroundColour);
        g.fillRect (0, 0, width, height);
    }

    // Separator, disabled, submenu, shortcut, icon and per-item colour information is ignored;
    // only the ticked and highlighted states change how a row looks.
    void Combobox_white_lnf::drawPopupMenuItem (juce::Graphics& g,
                                                const juce::Rectangle<int>& area,
                                                bool /*isSeparator*/,
                                                bool /*isActive*/,
                                                bool isHighlighted,
                                                bool isTicked,
                                                bool /*hasSubMenu*/,
                                                const juce::String& text,
                                                const juce::String& /*shortcutKeyText*/,
                                                const juce::Drawable* /*icon*/,
                                                const juce::Colour* /*textColour*/)
    {
        g.setFont (makeMenuFont (0.7f));

        // The offset is taken from the item's own left edge and the full width is kept; the item clips the rest.
        const juce::Rectangle<int> textArea ((int) ((float) boxArea.getWidth() * 0.1f),
                                             area.getY(),
                                             area.getWidth(),
                                             area.getHeight());
        auto textColour = itemTextColour;

        // Ticked takes precedence: an item that is both ticked and highlighted gets the ticked
        // fill and text colour. A highlight alone leaves the text colour unchanged.
        if (isTicked || isHighlighted)
        {
            // Truncated to whole pixels: a row 210 wide gives 5.25, so 5 are taken off both sides
            // and the fill is 200 wide.
            const auto inset = (int) (area.getWidth() * 0.025);
            const auto fillArea = area.reduced (inset, 0).toFloat();
            g.setColour (isTicked ? tickedFillColour : highlightFillColour);
            g.fillRoundedRectangle (fillArea, (float) (area.getHeight() * 0.15));

            if (isTicked)
                textColour = tickedTextColour;
        }

        g.setColour (textColour);
        g.drawText (text, textArea.toFloat(), juce::Justification::centredLeft, true);
    }

    void Combobox_white_lnf::drawPopupMenuSectionHeader (juce::Graphics& g,
                                                         const juce::Rectangle<int>& /*area*/,
                                                         const juce::String& sectionName)
    {
        g.setFont (makeMenuFont (0.8f));
        g.setColour (sectionHeaderColour);
        g.drawText (sectionName, boxArea.toFloat(), juce::Justification::centred, true);
    }

    // The framework measures menu items with this font, so the factor has to match the one in
    // drawPopupMenuItem; otherwise rows would be sized for different text than is painted.
    juce::Font Combobox_white_lnf::getPopupMenuFont() { return makeMenuFont (0.7f); }

    void Combobox_white_lnf::drawComboBox (juce::Graphics& g,
                                           int width,
                                           int height,
                                           bool /*isButtonDown*/,
                                           int buttonX,
                                           int buttonY,
                                           int /*buttonW*/,
                                           int /*buttonH*/,
                                           juce::ComboBox& box)
    {
        // The framework passes the label's right edge as buttonX. It is 0 because
        // positionComboBoxText leaves the label without bounds, so this area covers the whole box;
        // giving the label a width would shift the text painted below.
        boxArea = { buttonX, buttonY, width, height };

        // A relative path names no file; juce::File would assert on it.
        if (imageFile.isNotEmpty() && juce::File::isAbsolutePath (imageFile))
        {
            // Read and decoded again on each paint. A missing or unreadable file gives an invalid
            // image, which draws nothing, and the text still appears.
            const auto picture = juce::ImageFileFormat::loadFrom (juce::File (imageFile));
            g.drawImage (picture,
                         juce::Rectangle<int> (0, 0, width, height).toFloat(),
                         juce::RectanglePlacement::stretchToFit);
        }

        const auto text = box.getText();

        g.setFont (juce::Font (typefaceName, (float) (height * 0.7), juce::Font::bold));
        g.setColour (boxTextColour);
        // The fallback word is only painted. The box's own text stays empty, so code that reads
        // the selection does not see it.
        g.drawText (text.isEmpty() ? juce::String ("Default") : text,
                    boxArea.toFloat(),
                    juce::Justification::centred,
                    true);
    }

    juce::Label* Combobox_white_lnf::createComboBoxTextBox (juce::ComboBox& box)
    {
        // The box takes ownership of the returned label.
        return new juce::Label (getTextOfExistingLabel (box), {});
    }

    void Combobox_white_lnf::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
    {
        // The label keeps its empty bounds, so the box paints its text over its whole area and takes every click.
        label.setJustificationType (juce::Justification::right);
        // Sets the text the box already has, silently: a notification here would make a mere
        // layout look like a selection to the box's listeners.
        box.setText (box.getText(), juce::dontSendNotification);
    }

    juce::Font Combobox_white_lnf::makeMenuFont (float boxHeightFactor) const
    {
        // The height is cut to a whole number before it becomes the font size: a box 25 high with
        // factor 0.7 gives 17.5, so the font is 17 high.
        return juce::Font (typefaceName,
                           (float) (int) ((float) boxArea.getHeight() * boxHeightFactor),
                           juce::Font::plain);
    }
} // namespace Halvoran
