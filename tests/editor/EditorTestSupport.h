#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

#include "RecordingGraphicsContext.h"

namespace EditorTestSupport
{
    /** Dispatches the message thread's pending messages (timers, async updates) until the condition holds or the
        time runs out; returns whether the condition held. */
    bool dispatchMessagesUntil (const std::function<bool()>& condition, int timeoutMilliseconds = 2000);

    /** Dispatches the message thread's messages for the given time. */
    void dispatchMessagesFor (int milliseconds);

    /** True when the tests run with an X display that JUCE has found, so that windows can be put on the desktop. */
    bool hasDisplay();

    /** Decodes one of the embedded pictures. */
    juce::Image decodePicture (const char* data, int size);

    /** True when both images have the same size and the same pixels. */
    bool haveSamePixels (const juce::Image& a, const juce::Image& b);

    /** The glyphs that the font lays out for the text, in order. */
    juce::Array<int> glyphNumbersOf (const juce::String& text, const juce::Font& font);

    /** The glyphs that reached a recording context, in order. */
    juce::Array<int> glyphNumbersOf (const std::vector<RecordingGraphicsContext::Glyph>& glyphs);

    /** The middle of the recorded glyphs' horizontal extent: the first origin to the last glyph's advance. */
    float horizontalCentreOf (const std::vector<RecordingGraphicsContext::Glyph>& glyphs, const juce::String& text);

    /** Checks each edge of a measured rectangle against the expected one. */
    void expectRectangleNear (juce::Rectangle<float> actual,
                              juce::Rectangle<float> expected,
                              float tolerance = 1.0e-3f);

    /** The folder in the build tree that CI keeps: pictures the tests draw are written there. */
    juce::File getArtefactsFolder();

    /** Writes the image as a PNG file into the artefacts folder; returns whether it was written. */
    bool writeArtefact (const juce::Image& image, const juce::String& fileName);
} // namespace EditorTestSupport
