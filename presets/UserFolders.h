#pragma once

#include <juce_core/juce_core.h>

/** The user's standard folders under which the plug-in keeps its presets and skins.

    Either folder may be unavailable; it is then an empty juce::File, and callers join their sub-folders to the
    empty path just the same. The result is asked of the platform on every call, so it follows changes that the
    user makes while the plug-in runs.
*/
namespace UserFolders
{
    /** The user's documents folder (the shell's documents folder on Windows, XDG_DOCUMENTS_DIR on Linux). */
    juce::File documents();

    /** The user's music folder (the shell's music folder on Windows, XDG_MUSIC_DIR on Linux). */
    juce::File music();
} // namespace UserFolders
