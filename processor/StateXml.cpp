#include "StateXml.h"

#include "ParameterIds.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace StateXml
{
    namespace
    {
        constexpr juce::uint32 binaryXmlMagic = 0x21324356; // "VC2!"
        constexpr int binaryXmlHeaderSize = 8;

        // The text of a UTF-8 buffer as JUCE's strings see it: up to its first zero byte.
        size_t lengthUpToZero (const char* text, size_t maximumLength)
        {
            const auto* zero = static_cast<const char*> (std::memchr (text, 0, maximumLength));
            return zero == nullptr ? maximumLength : (size_t) (zero - text);
        }

        bool isValidUtf8 (const char* text, size_t numBytes)
        {
            return numBytes <= (size_t) std::numeric_limits<int>::max()
                   && juce::CharPointer_UTF8::isValidString (text, (int) numBytes);
        }

        bool isSafeToParse (const juce::String& text)
        {
            if (text.containsIgnoreCase ("<!DOCTYPE"))
                return false;

            // Every level of nesting opens with a '<' of the text (without a document type declaration no
            // entity brings in markup of its own), so their number bounds the parser's depth of recursion.
            int numTags = 0;

            for (auto character = text.getCharPointer(); ! character.isEmpty(); ++character)
                if (*character == '<' && ++numTags > maximumElementTags)
                    return false;

            return true;
        }

        bool isParameterId (const juce::String& id)
        {
            for (const auto* parameterId : { ParameterIds::vantrel,
                                             ParameterIds::mix,
                                             ParameterIds::sparkle,
                                             ParameterIds::mode,
                                             ParameterIds::volume,
                                             ParameterIds::stereo })
                if (id == parameterId)
                    return true;

            return false;
        }

        // The parameter tree reads a stored value as a float; the double must fit one.
        bool isFiniteFloat (const juce::String& text)
        {
            const auto value = text.getDoubleValue();
            return std::isfinite (value) && std::abs (value) <= (double) std::numeric_limits<float>::max();
        }

        void removeNonFiniteParameterValues (juce::XmlElement& root)
        {
            static const juce::Identifier idAttribute ("id"), valueAttribute ("value");

            for (auto* child : root.getChildIterator())
                if (isParameterId (child->getStringAttribute (idAttribute)))
                    while (child->hasAttribute (valueAttribute.toString())
                           && ! isFiniteFloat (child->getStringAttribute (valueAttribute)))
                        child->removeAttribute (valueAttribute);
        }

        void removeTextContent (juce::XmlElement& element)
        {
            element.deleteAllTextElements();

            for (auto* child : element.getChildIterator())
                removeTextContent (*child);
        }

        std::unique_ptr<juce::XmlElement> parseText (const juce::String& text)
        {
            if (! isSafeToParse (text))
                return {};

            auto root = juce::parseXML (text);

            if (root != nullptr)
            {
                removeTextContent (*root);
                removeNonFiniteParameterValues (*root);
            }

            return root;
        }

        std::unique_ptr<juce::XmlElement> parseUtf8 (const char* text, size_t numBytes)
        {
            numBytes = lengthUpToZero (text, numBytes);

            if (! isValidUtf8 (text, numBytes))
                return {};

            return parseText (juce::String::fromUTF8 (text, (int) numBytes));
        }
    } // namespace

    std::unique_ptr<juce::XmlElement> parseStateBlock (const void* data, int sizeInBytes)
    {
        if (data == nullptr || sizeInBytes <= binaryXmlHeaderSize
            || juce::ByteOrder::littleEndianInt (data) != binaryXmlMagic)
            return {};

        const auto textLength = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));

        if (textLength <= 0)
            return {};

        return parseUtf8 (static_cast<const char*> (data) + binaryXmlHeaderSize,
                          (size_t) juce::jmin (textLength, sizeInBytes - binaryXmlHeaderSize));
    }

    std::unique_ptr<juce::XmlElement> parseFile (const juce::File& file)
    {
        juce::MemoryBlock content;

        if (file.getSize() > std::numeric_limits<int>::max() || ! file.loadFileAsData (content))
            return {};

        // Decoded as the framework decodes any text file (byte-order marks, UTF-16, Windows-1252 for bytes that
        // are not UTF-8): the result is always valid, and nothing in it can make the parser open other files.
        return parseText (juce::String::createStringFromData (content.getData(), (int) content.getSize()));
    }
} // namespace StateXml
