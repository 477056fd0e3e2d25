# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (posix threads: std::thread and std::mutex need them;
# the unsuffixed compiler names are the win32-threads variant).
#
#   cmake -S . -B build-win -G Ninja --toolchain cmake/toolchains/mingw-w64-x86_64.cmake \
#         -DVANTREL_WINDOWS_LIBS_PREFIX=<folder made by tools/windows/build-static-libs.sh>

set (CMAKE_SYSTEM_NAME Windows)
set (CMAKE_SYSTEM_PROCESSOR x86_64)

set (VANTREL_MINGW_TRIPLE x86_64-w64-mingw32)
set (CMAKE_C_COMPILER ${VANTREL_MINGW_TRIPLE}-gcc-posix)
set (CMAKE_CXX_COMPILER ${VANTREL_MINGW_TRIPLE}-g++-posix)
set (CMAKE_RC_COMPILER ${VANTREL_MINGW_TRIPLE}-windres)
set (CMAKE_AR ${VANTREL_MINGW_TRIPLE}-gcc-ar-posix CACHE FILEPATH "Archiver")
set (CMAKE_RANLIB ${VANTREL_MINGW_TRIPLE}-gcc-ranlib-posix CACHE FILEPATH "Archive indexer")

# The static libpng and libjpeg that JUCE's image loaders need (no MinGW package carries them).
set (VANTREL_WINDOWS_LIBS_PREFIX "" CACHE PATH "Prefix holding the static MinGW builds of libpng and libjpeg")

# Try-compile projects see only the cache, so the prefix is handed to them explicitly.
list (APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VANTREL_WINDOWS_LIBS_PREFIX)

set (CMAKE_FIND_ROOT_PATH /usr/${VANTREL_MINGW_TRIPLE})
if (VANTREL_WINDOWS_LIBS_PREFIX)
    list (APPEND CMAKE_FIND_ROOT_PATH "${VANTREL_WINDOWS_LIBS_PREFIX}")
endif()

# Build tools (juceaide, pkg-config) come from the build machine; libraries and headers only from the targets'.
set (CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set (CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set (CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set (CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# JUCE's CMake package is architecture-independent apart from juceaide, which runs here; for a Windows target
# find_package no longer looks in the Debian multiarch folder that holds it.
if (NOT DEFINED JUCE_DIR AND EXISTS /usr/lib/x86_64-linux-gnu/cmake/JUCE-7.0.5)
    set (JUCE_DIR /usr/lib/x86_64-linux-gnu/cmake/JUCE-7.0.5 CACHE PATH "Debian's JUCE package configuration")
endif()

# With link-time optimisation, MinGW's link of the plug-in leaves JUCE's symbols from the shared-code archive
# undefined; the cross build links without it unless asked.
set (VANTREL_LTO OFF CACHE BOOL "Link-time optimisation for Release builds")
