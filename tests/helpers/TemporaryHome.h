#pragma once

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <optional>
#include <string>

namespace TestHelpers
{
    /** A fresh, empty folder in the system's temporary folder; it is deleted with all it holds at the end. */
    class TemporaryFolder
    {
    public:
        TemporaryFolder();
        ~TemporaryFolder();

        const juce::File& getFolder() const noexcept { return folder; }

    private:
        static void makeWritable (const juce::File& entry);

        juce::File folder;

        JUCE_DECLARE_NON_COPYABLE (TemporaryFolder)
    };

    /** Sets an environment variable for the object's lifetime and restores the previous value (or its absence). */
    class ScopedEnvironmentVariable
    {
    public:
        ScopedEnvironmentVariable (const char* name, const juce::String& value);
        ~ScopedEnvironmentVariable();

    private:
        std::string name;
        std::optional<std::string> previousValue;

        JUCE_DECLARE_NON_COPYABLE (ScopedEnvironmentVariable)
    };

    /** Makes a fresh temporary folder the user's home for the object's lifetime, with a documents folder and a
        music folder of its own, so that code asking for the user's folders (JUCE's special locations, which
        read ~/.config/user-dirs.dirs) gets folders inside it and never the real user's.

        The documents and music folders are "My Documents" and "My Music" (names with a blank, and different
        from JUCE's fallbacks ~/Documents and ~/Music, so a lookup that ignores user-dirs.dirs shows).
    */
    class TemporaryHome
    {
    public:
        TemporaryHome();

        const juce::File& home() const noexcept { return folder.getFolder(); }
        juce::File documents() const { return home().getChildFile ("My Documents"); }
        juce::File music() const { return home().getChildFile ("My Music"); }

    private:
        TemporaryFolder folder;
        ScopedEnvironmentVariable homeVariable;
        ScopedEnvironmentVariable configVariable;
        ScopedEnvironmentVariable documentsVariable;
        ScopedEnvironmentVariable musicVariable;

        JUCE_DECLARE_NON_COPYABLE (TemporaryHome)
    };

    /** A test fixture with a TemporaryHome of its own for every test. */
    class TemporaryHomeTest : public ::testing::Test
    {
    protected:
        TemporaryHome temporaryHome;
    };
} // namespace TestHelpers
