#pragma once

#include <juce_core/juce_core.h>

namespace TestHelpers
{
    /** JUCE's XML parser accepts element and attribute names that its own XmlElement then asserts on (a name
        that starts with a digit, '-' or '.', say); the plug-in refuses such a document once it is parsed. These
        two assertions inside the parser are the only ones that malformed input may raise: JUCE 7.0.5's lines. */
    inline bool isXmlParserNameAssertion (const juce::String& assertionMessage)
    {
        return assertionMessage.endsWith ("juce_XmlElement.cpp:72")
               || assertionMessage.endsWith ("juce_XmlElement.cpp:103");
    }

    /** JUCE's own file browser asserts that it was given a flag to select files or folders. The preset bar's save
        dialog passes the save flag alone, as Windows' native dialog takes it; where the platform has no dialog
        of its own, JUCE's dialog stands in and works all the same. A test that opens it allows that assertion
        while an object of this class lives (JUCE 7.0.5's line). */
    class ScopedFileBrowserFlagsAllowance
    {
    public:
        ScopedFileBrowserFlagsAllowance() { ++liveAllowances; }
        ~ScopedFileBrowserFlagsAllowance() { --liveAllowances; }

        static bool allows (const juce::String& assertionMessage)
        {
            return liveAllowances > 0 && assertionMessage.endsWith ("juce_FileBrowserComponent.cpp:47");
        }

    private:
        static inline int liveAllowances = 0; // message thread only, as the dialog is

        JUCE_DECLARE_NON_COPYABLE (ScopedFileBrowserFlagsAllowance)
    };
} // namespace TestHelpers
