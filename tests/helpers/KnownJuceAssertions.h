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
} // namespace TestHelpers
