# Windows builds (the MinGW-w64 cross build): Debian's JUCE takes zlib, libpng and libjpeg from the system
# rather than from its own copies, so they are linked here, statically, and so is the compiler's runtime: the
# plug-in and the host must load without any MinGW DLL beside them.
if (NOT WIN32)
    return()
endif()

set (ZLIB_USE_STATIC_LIBS ON)
find_package (ZLIB REQUIRED)
find_package (PNG REQUIRED)
find_package (JPEG REQUIRED)

target_link_libraries (vantrel_compiler_settings INTERFACE PNG::PNG JPEG::JPEG ZLIB::ZLIB)
target_link_options (vantrel_compiler_settings INTERFACE -static $<$<CONFIG:Release>:-s>)

# JUCE's graphics module says with a #warning that MinGW builds draw text through GDI; that is known here.
target_compile_options (vantrel_compiler_settings INTERFACE -Wno-cpp)
