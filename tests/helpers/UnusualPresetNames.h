#pragma once

#include <juce_core/juce_core.h>

#include <ostream>
#include <vector>

namespace TestHelpers
{
    /** A preset name and the label that failure messages show for it (the name itself may not print). */
    struct UnusualPresetName
    {
        const char* label;
        juce::String name;

        friend void PrintTo (const UnusualPresetName& entry, std::ostream* os) { *os << entry.label; }
    };

    /** Names that file systems allow and that JUCE's XML writer spells as a character reference: control
        characters, the two non-characters U+FFFE and U+FFFF, a lone surrogate, and the characters XML 1.0
        holds as such (tab, U+007F, a letter beyond ASCII, one beyond the Basic Multilingual Plane). Each
        name becomes the current preset's, and so lands in the state. */
    inline std::vector<UnusualPresetName> unusualPresetNames()
    {
        const auto around = [] (juce::juce_wchar character) {
            return "A" + juce::String::charToString (character) + "B";
        };

        return { { "ControlCharacter01", around (0x01) },
                 { "ControlCharacter1F", around (0x1f) },
                 { "NonCharacterFFFE", around (0xfffe) },
                 { "NonCharacterFFFF", around (0xffff) },
                 { "LoneSurrogateD800", around (0xd800) },
                 { "Tab", around ('\t') },
                 { "Delete7F", around (0x7f) },
                 { "LetterBeyondAscii", around (0xe9) },
                 { "Emoji", around (0x1f600) } };
    }
} // namespace TestHelpers
