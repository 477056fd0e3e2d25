#include "StateXml.h"

#include "ParameterIds.h"

#include <juce_data_structures/juce_data_structures.h>

#include <expat.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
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

        /** A character reference ("&#" or "&#x" and digits) as JUCE's reader reads it: at most eight hexadecimal
            or twelve decimal digits, which it takes as a code point. It reads the digits after those (leading
            zeros, as XML allows) as text, so that the value would differ from the one the text spells. */
        struct CharacterReference
        {
            CharacterReference (std::string_view text, size_t at)
                : isHexadecimal (at + 2 < text.size() && text[at + 2] == 'x')
                , firstDigit (at + (isHexadecimal ? 3 : 2))
                , end (firstDigit)
            {
                // One digit beyond what JUCE reads is enough to tell that it would not read them all.
                for (; end < text.size() && numDigits() <= maximumDigits(); ++end)
                {
                    const auto digit =
                        isHexadecimal
                            ? juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (unsigned char) text[end])
                            : (text[end] >= '0' && text[end] <= '9' ? text[end] - '0' : -1);

                    if (digit < 0)
                        break;

                    codePoint = codePoint * (isHexadecimal ? 16 : 10) + digit;
                }

                isComplete = numDigits() > 0 && end < text.size() && text[end] == ';';
            }

            size_t maximumDigits() const { return isHexadecimal ? 8 : 12; }
            size_t numDigits() const { return end - firstDigit; }
            bool isReadAsWritten() const { return numDigits() <= maximumDigits(); }

            bool isHexadecimal;
            size_t firstDigit, end;
            juce::int64 codePoint = 0;
            bool isComplete = false;
        };

        template <typename Visitor>
        void forEachCharacterReference (std::string_view text, Visitor&& visit)
        {
            for (auto at = text.find ("&#"); at != std::string_view::npos; at = text.find ("&#", at + 2))
                visit (CharacterReference (text, at));
        }

        // `startTag` is well-formed: every '&' begins a complete reference.
        bool hasReferencesJuceReadsAlike (std::string_view startTag)
        {
            bool readAlike = true;
            forEachCharacterReference (startTag, [&readAlike] (const CharacterReference& reference) {
                readAlike = readAlike && reference.isReadAsWritten();
            });
            return readAlike;
        }

        // The characters that XML 1.0 allows, as text and as references.
        bool isXmlCharacter (juce::int64 codePoint)
        {
            return codePoint == 0x9 || codePoint == 0xa || codePoint == 0xd
                   || (codePoint >= 0x20 && codePoint <= 0xd7ff) || (codePoint >= 0xe000 && codePoint <= 0xfffd)
                   || (codePoint >= 0x10000 && codePoint <= 0x10ffff);
        }

        // JUCE's writer spells a character that XML 1.0 cannot hold (a control character, U+FFFE, U+FFFF, a lone
        // surrogate: all of which a preset's file name may hold) as a character reference, which expat refuses,
        // while JUCE's reader reads it back as that character. In the copy of the text that expat checks, each
        // such reference that JUCE reads as a code point from U+0001 to U+10FFFF refers to a tab instead, with as
        // many digits, so that every byte stays where it was. JUCE's parser reads the original. A reference to 0
        // or beyond U+10FFFF stays as it is.
        std::string withForbiddenCharacterReferencesAsTabs (std::string_view text)
        {
            std::string checked (text);

            forEachCharacterReference (text, [&checked] (const CharacterReference& reference) {
                if (! reference.isComplete || ! reference.isReadAsWritten() || reference.codePoint == 0
                    || reference.codePoint > 0x10ffff || isXmlCharacter (reference.codePoint))
                    return;

                std::fill (checked.begin() + (std::ptrdiff_t) reference.firstDigit,
                           checked.begin() + (std::ptrdiff_t) reference.end - 1,
                           '0');
                checked[reference.end - 1] = '9';
            });

            return checked;
        }

        /** Decides with expat whether JUCE's parser may read a text: it must be well-formed XML (expat refuses
            invalid UTF-8, overlong forms and surrogates among it, repeated attributes, names XML does not allow
            and cut-off references), and keep clear of what JUCE's parser handles unsafely. */
        class ExpatGate
        {
        public:
            explicit ExpatGate (std::string_view textToCheck)
                : text (textToCheck)
            {
                XML_SetUserData (parser.get(), this);
                XML_SetStartDoctypeDeclHandler (parser.get(), startDoctype);
                XML_SetEntityDeclHandler (parser.get(), entityDeclaration);
                XML_SetNotStandaloneHandler (parser.get(), notStandalone);
                XML_SetSkippedEntityHandler (parser.get(), skippedEntity);
                XML_SetProcessingInstructionHandler (parser.get(), processingInstruction);
                XML_SetElementHandler (parser.get(), startElement, endElement);
            }

            bool allows()
            {
                return parser != nullptr && text.size() <= (size_t) std::numeric_limits<int>::max()
                       && XML_Parse (parser.get(), text.data(), (int) text.size(), XML_TRUE) == XML_STATUS_OK;
            }

        private:
            struct ParserFree
            {
                void operator() (XML_Parser p) const { XML_ParserFree (p); }
            };

            // The document's own encoding declaration is ignored, as JUCE ignores it: the text is UTF-8.
            std::unique_ptr<std::remove_pointer_t<XML_Parser>, ParserFree> parser { XML_ParserCreate ("UTF-8") };
            std::string_view text;
            int depth = 0;

            static ExpatGate& gateOf (void* userData) { return *static_cast<ExpatGate*> (userData); }

            void refuse() { XML_StopParser (parser.get(), XML_FALSE); }

            // JUCE expands entities without limit and reads the files that external identifiers name. It finds
            // the end of a document type declaration by counting '<' and '>', which a literal or a comment of
            // an internal subset can mislead; only a bare declaration ("<!DOCTYPE valuetree>") is let through.
            static void XMLCALL startDoctype (void* userData,
                                              const XML_Char*,
                                              const XML_Char* systemId,
                                              const XML_Char* publicId,
                                              int hasInternalSubset)
            {
                if (systemId != nullptr || publicId != nullptr || hasInternalSubset != 0)
                    gateOf (userData).refuse();
            }

            static void XMLCALL entityDeclaration (void* userData,
                                                   const XML_Char*,
                                                   int,
                                                   const XML_Char*,
                                                   int,
                                                   const XML_Char*,
                                                   const XML_Char*,
                                                   const XML_Char*,
                                                   const XML_Char*)
            {
                gateOf (userData).refuse();
            }

            static int XMLCALL notStandalone (void*) { return XML_STATUS_ERROR; }

            static void XMLCALL skippedEntity (void* userData, const XML_Char*, int) { gateOf (userData).refuse(); }

            // JUCE's parser loops forever on a processing instruction followed by text inside an element.
            // Before and after the root element it skips them as XML does.
            static void XMLCALL processingInstruction (void* userData, const XML_Char*, const XML_Char*)
            {
                if (gateOf (userData).depth > 0)
                    gateOf (userData).refuse();
            }

            // JUCE's parser recurses once per level of nesting.
            static void XMLCALL startElement (void* userData, const XML_Char*, const XML_Char**)
            {
                auto& gate = gateOf (userData);
                const auto start = (size_t) XML_GetCurrentByteIndex (gate.parser.get());
                const auto startTag = gate.text.substr (start, (size_t) XML_GetCurrentByteCount (gate.parser.get()));

                if (++gate.depth > maximumDepth || ! hasReferencesJuceReadsAlike (startTag))
                    gate.refuse();
            }

            static void XMLCALL endElement (void* userData, const XML_Char*) { --gateOf (userData).depth; }
        };

        bool isSafeToParse (std::string_view utf8)
        {
            const auto checked = withForbiddenCharacterReferencesAsTabs (utf8);
            return ExpatGate (checked).allows();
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

        // JUCE's parser builds the tree from text that the gate has let through.
        std::unique_ptr<juce::XmlElement> parseCheckedText (const juce::String& text)
        {
            auto root = juce::parseXML (text);

            if (root == nullptr)
                return {};

            removeTextContent (*root);

            if (! hasValidUniqueNames (juce::ValueTree::fromXml (*root)))
                return {};

            removeNonFiniteParameterValues (*root);
            return root;
        }

        // The bytes go through the gate before JUCE's string sees them: JUCE reads past the end of text that is
        // not valid UTF-8.
        std::unique_ptr<juce::XmlElement> parseUtf8 (const char* text, size_t numBytes)
        {
            numBytes = lengthUpToZero (text, numBytes);

            if (! isSafeToParse ({ text, numBytes }))
                return {};

            return parseCheckedText (juce::String::fromUTF8 (text, (int) numBytes));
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
        const auto text = juce::String::createStringFromData (content.getData(), size);

        if (! isSafeToParse ({ text.toRawUTF8(), text.getNumBytesAsUTF8() }))
            return {};

        return parseCheckedText (text);
    }
} // namespace StateXml
