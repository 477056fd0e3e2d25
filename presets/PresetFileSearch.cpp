/*
 * Searches a folder tree by recursion, with one set of resolved folder locations passed down
 * through every level. Each folder is resolved and entered in that set before it is listed, and
 * the first match is handed straight back up through the callers.
 */
#include "PresetFileSearch.h"

#include <set>

#include "WindowsHeaders.h"

#if ! JUCE_WINDOWS
    #include <cstdlib>
#endif

namespace
{
    // Where a folder really lies, every link and junction on its way resolved; the path as given when the
    // platform cannot tell.
    juce::String realLocationOf (const juce::File& folder)
    {
        const auto path = folder.getFullPathName();

#if JUCE_WINDOWS
        // Backup semantics are required to open a folder at all; access 0 is enough to query its
        // path.
        const auto handle = CreateFileW (path.toWideCharPointer(),
                                         0,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                         nullptr,
                                         OPEN_EXISTING,
                                         FILE_FLAG_BACKUP_SEMANTICS,
                                         nullptr);

        if (handle == INVALID_HANDLE_VALUE)
            return path;

        // The first call gives the length that the path needs, its terminating zero included.
        juce::HeapBlock<WCHAR> resolved;
        auto length = GetFinalPathNameByHandleW (handle, nullptr, 0, 0);

        if (length > 0)
        {
            resolved.calloc (length + 1);
            length = GetFinalPathNameByHandleW (handle, resolved, length + 1, 0);
        }

        CloseHandle (handle);
        return length > 0 && resolved != nullptr ? juce::String (resolved.get()) : path;
#else
        // With a null buffer, realpath allocates the result itself, so it must be freed after the
        // string has copied it.
        auto* resolved = realpath (path.toRawUTF8(), nullptr);

        if (resolved == nullptr)
            return path;

        const auto location = juce::String::fromUTF8 (resolved);
        std::free (resolved);
        return location;
#endif
    }

    bool isSameFileName (const juce::String& a, const juce::String& b)
    {
        return juce::File::areFileNamesCaseSensitive() ? a == b : a.equalsIgnoreCase (b);
    }

    juce::File findIn (const juce::File& folder, const juce::String& fileName, std::set<juce::String>& walked)
    {
        // Marked on entry, not on exit: if A holds a link to A, the link resolves to A's location,
        // the insert fails and the walk goes on with A's next entry.
        if (! walked.insert (realLocationOf (folder)).second)
            return {};

        // Not recursive, so that each descent goes through the check above.
        for (const auto& entry :
             juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
        {
            if (entry.isDirectory())
            {
                // An empty result only ends that sub-folder; its siblings are still searched.
                if (const auto found = findIn (entry.getFile(), fileName, walked); found != juce::File())
                    return found;
            }
            else if (isSameFileName (entry.getFile().getFileName(), fileName))
            {
                return entry.getFile();
            }
        }

        return {};
    }
} // namespace

juce::File PresetFileSearch::findFirst (const juce::File& folder, const juce::String& fileName)
{
    // Fresh for each search, since a kept set would make the next one skip every folder.
    std::set<juce::String> walked;
    return findIn (folder, fileName, walked);
}
