#pragma once

#include <juce_core/juce_core.h>

/** Finds a preset file by name below a preset folder, wherever the user has put it.

    The walk is depth-first in the platform's directory order, each sub-folder's files at the place where the
    sub-folder occurs. It follows links to folders (users keep presets on other drives that way), but enters
    every folder once only, judged by where the folder really lies: a link back to a folder that the walk is
    inside, or above it, would otherwise make it endless. A folder that was walked once holds no match, so
    skipping it again changes nothing that is found.
*/
namespace PresetFileSearch
{
    /** The first file below `folder` whose name is `fileName` (compared as the platform's file system compares
        names), or an empty juce::File when there is none. */
    juce::File findFirst (const juce::File& folder, const juce::String& fileName);
} // namespace PresetFileSearch
