#pragma once

#include <juce_core/juce_core.h>

/** Reads the plug-in state's XML from bytes that come from outside the plug-in: the block a host restores and
    the preset files a user loads.

    JUCE's XML parser trusts its text more than such bytes deserve: it steps through UTF-8 by each lead byte's
    length, and so reads past the end of text that is not valid UTF-8; it recurses once per level of element
    nesting; it expands the entities of a document type declaration recursively without limit (even an entity
    that refers to itself) and reads the files that external identifiers name; it loops forever on a
    processing instruction followed by text inside an element; and it reads past the end of the text on a
    cut-off character reference. So expat reads the text first, and JUCE's parser sees only text that expat
    finds well-formed (valid UTF-8, complete references, names XML allows, each attribute once per element)
    and that also holds no entity declaration, no document type declaration with an external identifier or
    an internal subset (a bare "<!DOCTYPE valuetree>" is fine), no processing instruction inside the root
    element, no nesting deeper than maximumDepth, and no character reference with more digits than JUCE's
    reader takes. Other text counts as XML that is not well-formed, as does a document whose names JUCE's
    own elements do not allow.

    One thing XML 1.0 refuses is let through: a character reference to a character that XML does not allow (a
    control character other than tab, line feed and carriage return, U+FFFE, U+FFFF, a surrogate) whose
    digits JUCE's reader reads as a code point from U+0001 to U+10FFFF, anywhere JUCE reads references. JUCE's
    writer spells such characters so (a preset's name, taken from its file name, may hold them and travels in
    every state saved after it), and JUCE's reader reads them back as those characters. References to 0 or
    beyond U+10FFFF stay refused.

    The element that comes back holds no text content (a value tree cannot hold it), and a parameter's "value"
    that does not read as a finite single-precision number (or whose exponent would overflow JUCE's reader) is
    removed from it, so that the parameter takes its
    default as when no value is stored: a NaN or an infinity must never reach the parameter tree.

    Message thread; allocates.
*/
namespace StateXml
{
    /** Levels of element nesting, the root element included. Far more than the plug-in's own state holds
        (two), far fewer than the parser's recursion needs to exhaust a thread's stack (a 1 MB stack on
        Windows overflows at about 3,000). */
    inline constexpr int maximumDepth = 512;

    /** The root element of a block in the framework's binary XML format ("VC2!", the text's length as a 32-bit
        little-endian number, the UTF-8 text). Null for a block of 8 bytes or fewer, without the magic number,
        with a length of 0 or below, or whose text (cut at the block's end) is not well-formed XML. */
    std::unique_ptr<juce::XmlElement> parseStateBlock (const void* data, int sizeInBytes);

    /** The root element of the XML document in a file, decoded as JUCE decodes text files: UTF-8 with or
        without a byte-order mark, UTF-16 with one, Windows-1252 for bytes that are not UTF-8. Null when the file
        cannot be read or its text is not well-formed XML. */
    std::unique_ptr<juce::XmlElement> parseFile (const juce::File& file);
} // namespace StateXml
