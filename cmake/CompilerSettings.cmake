# Settings shared by every target of the project: JUCE's build switches, link-time optimisation,
# sanitizers, and warnings for our own code only.

# Debian's JUCE links only zlib, libpng and libjpeg; switch off what would need other libraries.
set (VANTREL_JUCE_DEFINITIONS
    JUCE_USE_CURL=0
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_USE_MP3AUDIOFORMAT=0
    JUCE_WEB_BROWSER=0
    JUCE_STRICT_REFCOUNTEDPOINTER=1)

add_library (vantrel_compiler_settings INTERFACE)

if (VANTREL_LTO AND CMAKE_BUILD_TYPE STREQUAL "Release" AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # -flto=auto runs the link-time code generation on all cores (plain -flto links serially).
    target_compile_options (vantrel_compiler_settings INTERFACE -flto=auto)
    target_link_options (vantrel_compiler_settings INTERFACE -flto=auto)
endif()

if (VANTREL_SANITIZERS)
    target_compile_options (vantrel_compiler_settings INTERFACE
        -fsanitize=${VANTREL_SANITIZERS} -fno-omit-frame-pointer -fno-sanitize-recover=all -g)
    target_link_options (vantrel_compiler_settings INTERFACE -fsanitize=${VANTREL_SANITIZERS})

    # A checked build keeps JUCE's assertions in an optimised build and hands them to the current
    # juce::Logger, so that tests and fuzzers can treat a failed assertion as a fault.
    list (APPEND VANTREL_JUCE_DEFINITIONS JUCE_LOG_ASSERTIONS=1)
endif()

# JUCE's headers are treated as system headers so that -Wall -Wextra reports our code only.
get_target_property (_juce_core_includes juce::juce_core INTERFACE_INCLUDE_DIRECTORIES)
set (VANTREL_JUCE_MODULES_DIR "/usr/share/juce/modules")
foreach (_dir IN LISTS _juce_core_includes)
    if (EXISTS "${_dir}/juce_core")
        set (VANTREL_JUCE_MODULES_DIR "${_dir}")
    endif()
endforeach()

# Warnings for the sources in this repository; JUCE's own module sources compiled into a target
# keep the compiler's defaults.
function (vantrel_use_own_warnings target)
    target_include_directories (${target} SYSTEM PRIVATE "${VANTREL_JUCE_MODULES_DIR}")
    get_target_property (_sources ${target} SOURCES)
    foreach (_source IN LISTS _sources)
        if (NOT IS_ABSOLUTE "${_source}" OR NOT _source MATCHES "^${PROJECT_SOURCE_DIR}/")
            continue()
        endif()
        set_property (SOURCE "${_source}" TARGET_DIRECTORY ${target} APPEND PROPERTY COMPILE_OPTIONS -Wall -Wextra)
    endforeach()
endfunction()
