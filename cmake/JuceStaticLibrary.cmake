# vantrel_add_juce_library (NAME <target> MODULES <juce::module>... DEFINITIONS <definition>...)
# Compiles the given JUCE modules once into a static library that any number of executables link; its include
# paths and definitions travel with it, its module sources do not.
function (vantrel_add_juce_library)
    cmake_parse_arguments (ARG "" "NAME" "MODULES;DEFINITIONS" ${ARGN})

    add_library (${ARG_NAME} STATIC)
    target_link_libraries (${ARG_NAME}
        PRIVATE ${ARG_MODULES}
        PUBLIC juce::juce_recommended_config_flags vantrel_compiler_settings)
    target_compile_definitions (${ARG_NAME}
        PUBLIC ${VANTREL_JUCE_DEFINITIONS} ${ARG_DEFINITIONS} JUCE_STANDALONE_APPLICATION=1)
    target_include_directories (${ARG_NAME} SYSTEM INTERFACE $<TARGET_PROPERTY:${ARG_NAME},INCLUDE_DIRECTORIES>)
    target_compile_definitions (${ARG_NAME} INTERFACE $<TARGET_PROPERTY:${ARG_NAME},COMPILE_DEFINITIONS>)
    set_target_properties (${ARG_NAME} PROPERTIES POSITION_INDEPENDENT_CODE ON)

    # Debian's JUCE takes libpng and libjpeg from the system; targets made by juce_add_* get them, this one
    # must ask for them.
    if (TARGET juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
        target_link_libraries (${ARG_NAME} PUBLIC juce::pkgconfig_JUCE_IMG_LINUX_DEPS)
    endif()

    # The VST3 SDK's fstring.cpp trips -Wstringop-overflow in g++ 12's link-time optimiser; it is not our code.
    if (CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_link_options (${ARG_NAME} INTERFACE -Wno-stringop-overflow)
    endif()
endfunction()
