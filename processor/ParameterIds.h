#pragma once

// The IDs under which the parameters live in the parameter tree, shared by the engine, the editor and the
// preset files. Changing one breaks every saved project and preset.
namespace ParameterIds
{
    inline constexpr const char* vantrel = "VANTREL";
    inline constexpr const char* mix = "MIX";
    inline constexpr const char* sparkle = "SPARKLE";
    inline constexpr const char* mode = "MODE";
    inline constexpr const char* volume = "VOLUME";
    inline constexpr const char* stereo = "STEREO";

    // Version hint of every parameter ID, reported to the host.
    inline constexpr int versionHint = 2;
} // namespace ParameterIds

// Names in the state tree shared by the processor, the preset service and the editor.
namespace StateIds
{
    inline constexpr const char* stateType = "valuetree";
    inline constexpr const char* lastSize = "lastSize";
    inline constexpr const char* width = "width";
    inline constexpr const char* height = "height";
    inline constexpr const char* presetState = "preset_state";
    inline constexpr const char* currentPreset = "CurrentPreset";
} // namespace StateIds
