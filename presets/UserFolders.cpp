#include "UserFolders.h"

#include "WindowsHeaders.h"

#if JUCE_WINDOWS
    #include <shlobj.h>
#endif

namespace
{
#if JUCE_WINDOWS
    // Shell folder IDs (CSIDL values) of the user's own folders.
    constexpr int documentsFolderId = 5;
    constexpr int musicFolderId = 13;

    juce::File shellFolder (int folderId)
    {
        WCHAR path[MAX_PATH + 1] = {};

        // The folder is not created when it is missing: a user without one gets the empty path.
        if (! SHGetSpecialFolderPathW (nullptr, path, folderId, FALSE))
            return {};

        return juce::File (juce::String (path));
    }
#endif
} // namespace

juce::File UserFolders::documents()
{
#if JUCE_WINDOWS
    return shellFolder (documentsFolderId);
#else
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
#endif
}

juce::File UserFolders::music()
{
#if JUCE_WINDOWS
    return shellFolder (musicFolderId);
#else
    return juce::File::getSpecialLocation (juce::File::userMusicDirectory);
#endif
}
