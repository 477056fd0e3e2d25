/*
 * Names sixteen picture files below the product folder in the user's documents and offers their
 * full paths under string keys. The constructor does all the work: its initialisers derive the
 * picture folder and then the files in it, and its body copies the resulting paths into the table.
 * Later calls only read that table. Whether a picture exists is not checked here, so a path taken
 * from the table may name no file.
 */
#include "SkinAssetTable.h"

#include "presets/UserFolders.h"

namespace
{
    // getChildFile takes the forward slashes as separators and drops the trailing ones.
    juce::File productFolderIn (const juce::File& documents)
    {
        // Plain path arithmetic, without touching the disk: /home/u/Documents becomes
        // /home/u/Documents/Zorvi/Ombrix/Vantrel. The picture folder and the directory creation
        // both go through here, which keeps them on the same location.
        return documents.getChildFile (juce::String ("Zorvi") + "/Ombrix/")
            .getChildFile (juce::String ("Vantrel") + "/");
    }
} // namespace

// Members are initialised in the order the class declares them, not in the order of this list.
// Each picture file reads imageFolder, so imageFolder must stay declared above them.
SkinAssetTable::SkinAssetTable()
    : imageFolder (productFolderIn (UserFolders::documents()).getChildFile ("Skin/images/"))
    , filterTitle (imageFolder.getChildFile ("DrimbaleUI_FilterTitle.png"))
    , footer (imageFolder.getChildFile ("DrimbaleUI_Footer.png"))
    , macroContainer (imageFolder.getChildFile ("DrimbaleUI_MacroContainer.png"))
    , phaserTitle (imageFolder.getChildFile ("DrimbaleUI_PhaserTitle.png"))
    , presetMenu (imageFolder.getChildFile ("DrimbaleUI_PresetMenu.png"))
    , title (imageFolder.getChildFile ("DrimbaleUI_Title.png"))
    , phaserContainer (imageFolder.getChildFile ("DrimbaleUI_PhaserContainer.png"))
    , filterContainer (imageFolder.getChildFile ("DrimbaleUI_FilterContainer.png"))
    , phaserViewer (imageFolder.getChildFile ("DrimbaleUI_PhaserViewer.png"))
    , filterViewer (imageFolder.getChildFile ("DrimbaleUI_FilterViewer.png"))
    , graphBody (imageFolder.getChildFile ("DrimbaleUI_GraphBody.png"))
    , graphControls (imageFolder.getChildFile ("DrimbaleUI_GraphControls.png"))
    , slider (imageFolder.getChildFile ("DrimbaleUI_Slider.png"))
    , macroSlider (imageFolder.getChildFile ("DrimbaleUI_MacroSlider.png"))
    , inletButtonContainer (imageFolder.getChildFile ("DrimbaleUI_InletButtonContainer.png"))
    , inletCombobox (imageFolder.getChildFile ("DrimbaleUI_InletCombobox.png"))
{
    // Without a documents folder the pieces are joined to an empty path, like the preset folders are. A folder
    // that cannot be created is ignored: nothing reads from it.
    productFolderIn (UserFolders::documents()).createDirectory();

    // The first six keys start with kDrimbaleUIAsset_ and the other ten with kUIAsset_. Looking up
    // a key with the wrong prefix yields an empty string rather than an error.
    assetPaths.set ("kDrimbaleUIAsset_FilterTitle", filterTitle.getFullPathName());
    assetPaths.set ("kDrimbaleUIAsset_Footer", footer.getFullPathName());
    assetPaths.set ("kDrimbaleUIAsset_MacroContainer", macroContainer.getFullPathName());
    assetPaths.set ("kDrimbaleUIAsset_PhaserTitle", phaserTitle.getFullPathName());
    assetPaths.set ("kDrimbaleUIAsset_PresetMenu", presetMenu.getFullPathName());
    assetPaths.set ("kDrimbaleUIAsset_Title", title.getFullPathName());
    assetPaths.set ("kUIAsset_GraphBody", graphBody.getFullPathName());
    assetPaths.set ("kUIAsset_GraphControls", graphControls.getFullPathName());
    assetPaths.set ("kUIAsset_FilterViewer", filterViewer.getFullPathName());
    assetPaths.set ("kUIAsset_PhaserContainer", phaserContainer.getFullPathName());
    assetPaths.set ("kUIAsset_PhaserViewer", phaserViewer.getFullPathName());
    assetPaths.set ("kUIAsset_FilterContainer", filterContainer.getFullPathName());
    assetPaths.set ("kUIAsset_Slider", slider.getFullPathName());
    assetPaths.set ("kUIAsset_MacroSlider", macroSlider.getFullPathName());
    assetPaths.set ("kUIAsset_InletButtonContainer", inletButtonContainer.getFullPathName());
    assetPaths.set ("kUIAsset_InletCombobox", inletCombobox.getFullPathName());
}

juce::StringPairArray SkinAssetTable::getAssetPaths() const { return assetPaths; }
