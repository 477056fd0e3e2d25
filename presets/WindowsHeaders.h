#pragma once

#include <juce_core/juce_core.h>

// The Windows API as the preset service uses it, without the parts and macros that clash with JUCE and the
// standard library.
#if JUCE_WINDOWS
    #ifndef WIN32_LEAN_AND_MEAN
        #define WIN32_LEAN_AND_MEAN
    #endif
    #ifndef NOMINMAX
        #define NOMINMAX
    #endif
    #include <windows.h>
#endif
