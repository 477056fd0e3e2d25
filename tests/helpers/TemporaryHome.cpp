#include "TemporaryHome.h"

#include <cstdlib>

namespace TestHelpers
{
    TemporaryFolder::TemporaryFolder()
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getChildFile ("vantrel-test-" + juce::Uuid().toDashedString()))
    {
        // A random name: tests run as parallel processes, and a name that is merely unused when it is chosen
        // could be taken by another process before the folder exists.
        if (! folder.createDirectory())
            ADD_FAILURE() << "cannot create the temporary folder " << folder.getFullPathName();
    }

    TemporaryFolder::~TemporaryFolder()
    {
        // A test may have left read-only entries behind; deleting must not follow links out of the folder.
        makeWritable (folder);
        folder.deleteRecursively (false);
    }

    // The framework's recursive setReadOnly follows links, out of the folder and round cycles.
    void TemporaryFolder::makeWritable (const juce::File& entry)
    {
        entry.setReadOnly (false);

        if (! entry.isDirectory())
            return;

        for (const auto& child : juce::RangedDirectoryIterator (entry, false, "*", juce::File::findFilesAndDirectories))
            if (! child.getFile().isSymbolicLink())
                makeWritable (child.getFile());
    }

    ScopedEnvironmentVariable::ScopedEnvironmentVariable (const char* variableName, const juce::String& value)
        : name (variableName)
    {
        if (const auto* previous = std::getenv (variableName))
            previousValue = previous;

        ::setenv (variableName, value.toRawUTF8(), 1);
    }

    ScopedEnvironmentVariable::~ScopedEnvironmentVariable()
    {
        if (previousValue.has_value())
            ::setenv (name.c_str(), previousValue->c_str(), 1);
        else
            ::unsetenv (name.c_str());
    }

    TemporaryHome::TemporaryHome()
        : homeVariable ("HOME", folder.getFolder().getFullPathName())
        , configVariable ("XDG_CONFIG_HOME", folder.getFolder().getChildFile (".config").getFullPathName())
        , documentsVariable ("XDG_DOCUMENTS_DIR", folder.getFolder().getChildFile ("My Documents").getFullPathName())
        , musicVariable ("XDG_MUSIC_DIR", folder.getFolder().getChildFile ("My Music").getFullPathName())
    {
        documents().createDirectory();
        music().createDirectory();

        // JUCE takes a folder from user-dirs.dirs only when it exists, and falls back to ~/Documents otherwise.
        const auto userDirs = home().getChildFile (".config/user-dirs.dirs");
        userDirs.getParentDirectory().createDirectory();

        const auto written = userDirs.replaceWithText ("XDG_DOCUMENTS_DIR=\"$HOME/My Documents\"\n"
                                                       "XDG_MUSIC_DIR=\"$HOME/My Music\"\n",
                                                       false,
                                                       false,
                                                       "\n");
        if (! written)
            ADD_FAILURE() << "cannot write " << userDirs.getFullPathName();
    }
} // namespace TestHelpers
