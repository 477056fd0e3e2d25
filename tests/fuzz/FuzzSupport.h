#pragma once

#include "processor/TemplateProcessor.h"

#include <cstddef>
#include <cstdint>

/** What every fuzzer of this folder shares: a private home folder for the run, JUCE on the fuzzing thread, and
    the checks that turn a silent fault into a crash that libFuzzer records. */
namespace FuzzSupport
{
    /** Call once from LLVMFuzzerInitialize. Points HOME and the XDG folders into a fresh temporary folder (the
        processor creates its preset folders there), starts JUCE's message manager on this thread and makes a
        failed JUCE assertion stop the run. Returns the temporary home folder. */
    juce::File initialise();

    /** Restores a host state block into a fresh processor as a host does when it opens a project, then checks
        that a save and restore gives the same state again, reads the saved editor size and processes audio. */
    void exerciseStateBlock (const void* data, int sizeInBytes);

    /** The checks that follow a restore (of a host state or of a preset): reads the saved editor size as the
        editor does when it opens, then checkStateRoundTrip and checkProcessing. */
    void checkRestoredProcessor (TemplateProcessor& processor);

    /** The music preset folder that the preset service lists and searches first, inside the temporary home. */
    juce::File musicPresetFolder();

    /** Replaces the file's content with the bytes, an empty file included. */
    void writeFile (const juce::File& file, const void* data, size_t size);

    /** Prepares the processor and processes a few blocks of noise; every output sample must be finite and
        inside the output limit. */
    void checkProcessing (TemplateProcessor& processor);

    /** Checks that the processor's state comes back through getStateInformation and a restore into another
        processor as the framework promises: every parameter's value as the parameter's range makes it of the
        saved one (convertFrom0to1 (convertTo0to1 (saved)) in single precision), everything else unchanged. */
    void checkStateRoundTrip (TemplateProcessor& processor);

    /** Prints what went wrong and aborts, so that libFuzzer keeps the input that led here. */
    [[noreturn]] void fail (const juce::String& what);
} // namespace FuzzSupport
