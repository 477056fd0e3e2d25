#include "StateXml.h"

#include "ParameterIds.h"

#include <juce_data_structures/juce_data_structures.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>
#include <vector>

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

        // UTF-8 as RFC 3629 defines it. JUCE's own check lets overlong forms, surrogates and code points past
        // U+10FFFF pass; its parser then reads an overlong "2" in a name as a digit while the name keeps the raw
        // bytes, so that a saved state no longer reads back as it was restored.
        bool isValidUtf8 (std::string_view text)
        {
            const auto isContinuation = [] (unsigned char byte) {
                return (byte & 0xc0) == 0x80;
            };

            for (size_t i = 0; i < text.size();)
            {
                const auto lead = (unsigned char) text[i];
                size_t length = 1;
                unsigned char low = 0x80, high = 0xbf; // the allowed range of the second byte

                if (lead < 0x80)
                    length = 1;
                else if (lead >= 0xc2 && lead <= 0xdf)
                    length = 2;
                else if (lead >= 0xe0 && lead <= 0xef)
                    length = 3, low = lead == 0xe0 ? 0xa0 : 0x80, high = lead == 0xed ? 0x9f : 0xbf;
                else if (lead >= 0xf0 && lead <= 0xf4)
                    length = 4, low = lead == 0xf0 ? 0x90 : 0x80, high = lead == 0xf4 ? 0x8f : 0xbf;
                else
                    return false;

                if (i + length > text.size())
                    return false;

                if (length > 1 && ((unsigned char) text[i + 1] < low || (unsigned char) text[i + 1] > high))
                    return false;

                for (size_t k = 2; k < length; ++k)
                    if (! isContinuation ((unsigned char) text[i + k]))
                        return false;

                i += length;
            }

            return true;
        }

        // Where the root element begins: past the whitespace, processing instructions (the XML declaration
        // among them) and comments that may stand before it.
        size_t startOfRootElement (std::string_view text)
        {
            size_t position = 0;

            const auto skipPast = [&text, &position] (std::string_view end) {
                const auto found = text.find (end, position);
                return found == std::string_view::npos ? text.size() : found + end.size();
            };

            for (;;)
            {
                position = text.find_first_not_of (" \t\r\n", position);

                if (position == std::string_view::npos)
                    return text.size();

                if (text.compare (position, 2, "<?") == 0)
                    position = skipPast ("?>");
                else if (text.compare (position, 4, "<!--") == 0)
                    position = skipPast ("-->");
                else
                    return position;
            }
        }

        // Every '&' must begin a reference that XML defines without a document type: one of the five named ones
        // (JUCE ignores their case) or a decimal or hexadecimal character reference. JUCE's reader steps past
        // the end of the text on a hexadecimal one that the text's end cuts short.
        bool hasWellFormedReferences (std::string_view text)
        {
            const auto isDigit = [] (char c) {
                return c >= '0' && c <= '9';
            };
            const auto isHexDigit = [isDigit] (char c) {
                return isDigit (c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
            };
            const auto toLower = [] (char c) {
                return c >= 'A' && c <= 'Z' ? (char) (c - 'A' + 'a') : c;
            };

            const auto hasWordAt = [&] (size_t start, std::string_view word) {
                if (start + word.size() > text.size())
                    return false;

                for (size_t k = 0; k < word.size(); ++k)
                    if (toLower (text[start + k]) != word[k])
                        return false;

                return true;
            };

            // Between one and `maximumDigits` digits from `start`, then a ';'.
            const auto hasNumberAt = [&text] (size_t start, size_t maximumDigits, auto isDigitOf) {
                size_t end = start;

                while (end < text.size() && isDigitOf (text[end]))
                    ++end;

                return end > start && end - start <= maximumDigits && end < text.size() && text[end] == ';';
            };

            for (auto at = text.find ('&'); at != std::string_view::npos; at = text.find ('&', at + 1))
            {
                const bool isNamed = hasWordAt (at + 1, "amp;") || hasWordAt (at + 1, "lt;")
                                     || hasWordAt (at + 1, "gt;") || hasWordAt (at + 1, "quot;")
                                     || hasWordAt (at + 1, "apos;");
                const bool isHexadecimal = hasWordAt (at + 1, "#x") && hasNumberAt (at + 3, 8, isHexDigit);
                const bool isDecimal = hasWordAt (at + 1, "#") && hasNumberAt (at + 2, 12, isDigit);

                if (! (isNamed || isHexadecimal || isDecimal))
                    return false;
            }

            return true;
        }

        bool isSafeToParse (const juce::String& text)
        {
            const std::string_view utf8 (text.toRawUTF8(), text.getNumBytesAsUTF8());

            if (! isValidUtf8 (utf8) || ! hasWellFormedReferences (utf8))
                return false;

            if (text.containsIgnoreCase ("<!DOCTYPE"))
                return false;

            // JUCE's parser loops forever on a processing instruction followed by text inside an element;
            // none is accepted once the root element has begun (the plug-in writes only the declaration).
            if (utf8.find ("<?", startOfRootElement (utf8)) != std::string_view::npos)
                return false;

            // Every level of nesting opens with a '<' of the text (without a document type declaration no
            // entity brings in markup of its own), so their number bounds the parser's depth of recursion.
            return std::count (utf8.begin(), utf8.end(), '<') <= maximumElementTags;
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

        // JUCE's number reader overflows a signed int on an exponent of ten digits or more (leading zeros
        // aside), as in "1e4294967296".
        bool hasOverlongExponent (const juce::String& text)
        {
            auto character = text.getCharPointer().findEndOfWhitespace();

            const auto skipSign = [&character] {
                if (*character == '+' || *character == '-')
                    ++character;
            };

            skipSign();

            while (character.isDigit() || *character == '.')
                ++character;

            if (*character != 'e' && *character != 'E')
                return false;

            ++character;
            skipSign();

            while (*character == '0')
                ++character;

            int numDigits = 0;

            for (; character.isDigit(); ++character)
                ++numDigits;

            return numDigits > 9;
        }

        // The parameter tree reads a stored value as a float; the double must fit one.
        bool isFiniteFloat (const juce::String& text)
        {
            if (hasOverlongExponent (text))
                return false;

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

        // What XML requires and JUCE's reader does not check: names that XML allows, and every attribute once
        // per element. JUCE keeps every copy of a repeated attribute; the parameter tree would then play the
        // first while a save writes the last.
        bool hasValidUniqueNames (const juce::ValueTree& tree)
        {
            if (! juce::XmlElement::isValidXmlName (tree.getType().toString()))
                return false;

            std::vector<juce::Identifier> names;

            for (int i = 0; i < tree.getNumProperties(); ++i)
                names.push_back (tree.getPropertyName (i));

            if (! std::all_of (names.begin(), names.end(), [] (const auto& name) {
                    return juce::XmlElement::isValidXmlName (name.toString());
                }))
                return false;

            // Identifiers are pooled: equal names share one address.
            const auto byAddress = [] (const juce::Identifier& a, const juce::Identifier& b) {
                return a.getCharPointer().getAddress() < b.getCharPointer().getAddress();
            };
            std::sort (names.begin(), names.end(), byAddress);

            if (std::adjacent_find (names.begin(), names.end()) != names.end())
                return false;

            for (const auto& child : tree)
                if (! hasValidUniqueNames (child))
                    return false;

            return true;
        }

        std::unique_ptr<juce::XmlElement> parseText (const juce::String& text)
        {
            if (! isSafeToParse (text))
                return {};

            auto root = juce::parseXML (text);

            if (root == nullptr)
                return {};

            removeTextContent (*root);

            if (! hasValidUniqueNames (juce::ValueTree::fromXml (*root)))
                return {};

            removeNonFiniteParameterValues (*root);
            return root;
        }

        std::unique_ptr<juce::XmlElement> parseUtf8 (const char* text, size_t numBytes)
        {
            numBytes = lengthUpToZero (text, numBytes);

            if (numBytes > (size_t) std::numeric_limits<int>::max() || ! isValidUtf8 ({ text, numBytes }))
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
        // The decoder reads a byte past what it is given (a file of a byte-order mark alone): zeros follow.
        const auto size = (int) content.getSize();
        content.append ("\0\0\0\0", 4);
        return parseText (juce::String::createStringFromData (content.getData(), size));
    }
} // namespace StateXml
