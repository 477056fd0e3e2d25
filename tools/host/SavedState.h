#pragma once

#include <juce_core/juce_core.h>

/** The files of --save-state and --load-state: the hosted plug-in's state block exactly as JUCE's VST3 hosting
    gives it, the framework's binary XML ("VC2!", the text's length, the text, a zero byte) of one
    <VST3PluginState> element that holds the base64 state of the plug-in's component and, when it has one, of
    its controller.

    A file is checked to be such a block before the plug-in sees it: the plug-in silently ignores a block it
    does not understand, which would render with whatever state it had while looking as if one was restored.
*/
namespace SavedState
{
    /** Reads a state file. False, with a message that names the file and what is wrong with it, when it does not
        exist, cannot be read or is not a block of the form above. */
    bool read (const juce::File& file, juce::MemoryBlock& state, juce::String& errorMessage);
} // namespace SavedState
