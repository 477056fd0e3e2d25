/*
 * Loads a saved plug-in state and accepts it only if its bytes have exactly the expected layout;
 * applying it is left to the caller. read checks the file itself, isStateBlock the binary frame,
 * and isStateText the XML inside. The text is not parsed by an XML reader: a TextCursor moves
 * through it once from front to back, and each helper consumes the piece it recognises. The first
 * mismatch refuses the whole file.
 */
#include "SavedState.h"

#include <limits>
#include <string>
#include <string_view>

namespace SavedState
{
    namespace
    {
        constexpr juce::uint32 binaryXmlMagic = 0x21324356; // "VC2!", as AudioProcessor::copyXmlToBinary writes
        // Four bytes of magic number, then four bytes of text length, both little-endian.
        constexpr size_t headerSize = 8;

        /** Steps through text that must have one fixed shape. */
        class TextCursor
        {
        public:
            explicit TextCursor (std::string_view textToRead)
                : text (textToRead)
            {
            }

            bool atEnd() const noexcept { return text.empty(); }

            // Consumes nothing on a mismatch, so a caller can try another literal at the same
            // place. substr stops at the end of the text, so a short remainder simply fails to
            // match.
            bool skip (std::string_view literal)
            {
                if (text.substr (0, literal.size()) != literal)
                    return false;

                text.remove_prefix (literal.size());
                return true;
            }

            // Consumes the longest run that fits the predicate. The run may be empty, so callers
            // that need at least one character must check.
            template <typename Predicate>
            std::string_view take (Predicate isPartOf)
            {
                size_t length = 0;

                while (length < text.size() && isPartOf (text[length]))
                    ++length;

                const auto taken = text.substr (0, length);
                text.remove_prefix (length);
                return taken;
            }

        private:
            // The part not yet consumed. It is a view, so the block it points into must outlive
            // the cursor.
            std::string_view text;
        };

        bool isDigit (char c) { return c >= '0' && c <= '9'; }

        // The characters of MemoryBlock::toBase64Encoding, which is not the usual base64 alphabet.
        bool isBase64Character (char c)
        {
            // 10 digits, 26 capitals, 26 small letters and two signs make the 64 characters.
            return isDigit (c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '.' || c == '+';
        }

        // Whitespace is allowed between tags, as XML allows it; JUCE writes a blank after the declaration.
        bool isWhitespace (char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

        // MemoryBlock::toBase64Encoding: the number of bytes, a dot, then one character per six bits. A count
        // that does not match the characters would make the reader allocate that many bytes.
        bool skipBase64 (TextCursor& cursor)
        {
            const auto digits = cursor.take (isDigit);

            // At most nine digits keep std::stoll from throwing and numBytes * 8 far from
            // overflow.
            if (digits.empty() || digits.size() > 9 || ! cursor.skip ("."))
                return false;

            const auto numBytes = std::stoll (std::string (digits));
            // Adding 5 rounds the division by 6 up: 4 bytes are 32 bits, and 37 / 6 gives 6
            // characters. A count of zero is refused.
            return numBytes > 0 && (long long) cursor.take (isBase64Character).size() == (numBytes * 8 + 5) / 6;
        }

        bool skipElement (TextCursor& cursor, std::string_view name)
        {
            cursor.take (isWhitespace);
            // The && chain runs left to right and each call moves the cursor, so the order of the
            // calls is the order of the text.
            return cursor.skip ("<") && cursor.skip (name) && cursor.skip (">") && skipBase64 (cursor)
                   && cursor.skip ("</") && cursor.skip (name) && cursor.skip (">");
        }

        // What JUCE's VST3 hosting writes: only the component's state, or the controller's after it.
        bool isStateText (std::string_view text)
        {
            TextCursor cursor (text);

            if (! cursor.skip (R"(<?xml version="1.0" encoding="UTF-8"?>)"))
                return false;

            cursor.take (isWhitespace);

            if (! cursor.skip ("<VST3PluginState>") || ! skipElement (cursor, "IComponent"))
                return false;

            const auto closes = [&cursor] {
                cursor.take (isWhitespace);
                return cursor.skip ("</VST3PluginState>");
            };

            // When the first closes() fails it has consumed whitespace at most, so skipElement can
            // still read the optional second element from there. After that element the closing
            // tag is required.
            if (! closes() && ! (skipElement (cursor, "IEditController") && closes()))
                return false;

            cursor.take (isWhitespace);
            // Anything but whitespace after the closing tag makes the text invalid.
            return cursor.atEnd();
        }

        bool isStateBlock (const juce::MemoryBlock& state)
        {
            // The size test comes first, as the reads of the magic number and length need eight
            // bytes. It also demands at least one character of text besides the final zero byte.
            if (state.getSize() <= headerSize + 1
                || juce::ByteOrder::littleEndianInt (state.getData()) != binaryXmlMagic)
                return false;

            const auto textLength = (size_t) juce::ByteOrder::littleEndianInt (state.begin() + 4);

            // Header, text and one zero byte must fill the block exactly: a block of 100 bytes
            // must state a length of 91. The length is compared before the view is built, so the
            // view cannot reach past the block.
            return textLength == state.getSize() - headerSize - 1 && state[state.getSize() - 1] == 0
                   && isStateText ({ state.begin() + headerSize, textLength });
        }
    } // namespace

    bool read (const juce::File& file, juce::MemoryBlock& state, juce::String& errorMessage)
    {
        const auto path = file.getFullPathName();

        // The order matters: a folder would otherwise be reported as a missing file, and the size
        // is checked before anything is loaded into memory. The content is checked last, when
        // state has already been filled, so callers must go by the return value and not by whether
        // state holds data.
        if (file.isDirectory())
            errorMessage = "Cannot read " + path + ": it is a folder";
        else if (! file.existsAsFile())
            errorMessage = "Cannot read " + path + ": there is no such file";
        else if (file.getSize() > std::numeric_limits<int>::max())
            errorMessage = "Cannot restore the state in " + path + ": it is too large to be a state file";
        else if (! file.loadFileAsData (state))
            errorMessage = "Cannot read " + path + ": it cannot be opened";
        else if (! isStateBlock (state))
            errorMessage = "Cannot restore the state in " + path + ": it is not a state file that --save-state writes";
        else
            return true;

        return false;
    }
} // namespace SavedState
