#!/usr/bin/env bash
# Builds static MinGW-w64 libraries of libpng and libjpeg(-turbo) from Debian's own source packages, for the
# Windows cross build (Debian's JUCE uses the system's image libraries, and Debian has no MinGW builds of them),
# expat from its source package for the plug-in's check of state text, and GoogleTest from the sources that
# Debian's googletest package installs, for the tests run under Wine.
#
#   tools/windows/build-static-libs.sh <prefix>
#
# Installs into <prefix>/{include,lib}; the sources and builds go to <prefix>-work. A finished prefix is kept
# and reused while this script and the toolchain file are unchanged.
#
# The source packages come from the same archive as the machine's binary packages: the deb-src entries are
# derived from the machine's own apt sources and used through a private apt state, so the system's apt
# configuration and lists stay untouched.
set -euo pipefail

if [ $# -ne 1 ]; then
    echo "usage: $0 <prefix>" >&2
    exit 2
fi

repo_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
toolchain="$repo_dir/cmake/toolchains/mingw-w64-x86_64.cmake"
mkdir -p "$1"
prefix="$(cd "$1" && pwd)"
work="$prefix-work"
stamp="$prefix/.complete"

stamp_key="$(cat "${BASH_SOURCE[0]}" "$toolchain" | sha256sum | cut -d' ' -f1)"
if [ -f "$stamp" ] && [ "$(head -n1 "$stamp")" = "$stamp_key" ]; then
    echo "Static Windows libraries are up to date in $prefix"
    exit 0
fi

rm -rf "$prefix" "$work"
mkdir -p "$prefix" "$work"

jobs="$(nproc)"
cmake_common=(
    -G Ninja
    -DCMAKE_BUILD_TYPE=Release
    "-DCMAKE_TOOLCHAIN_FILE=$toolchain"
    "-DCMAKE_INSTALL_PREFIX=$prefix"
    -DCMAKE_POSITION_INDEPENDENT_CODE=ON
)

# ---- GoogleTest, from the sources on this machine, built meanwhile ----

googletest_src=/usr/src/googletest
if [ ! -f "$googletest_src/CMakeLists.txt" ]; then
    echo "error: $googletest_src is missing (Debian package googletest)" >&2
    exit 1
fi
(
    cmake -S "$googletest_src" -B "$work/build-googletest" "${cmake_common[@]}" -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON
    cmake --build "$work/build-googletest" -j "$jobs" --target install
) > "$work/build-googletest.log" 2>&1 &
googletest_job=$!

# ---- a private apt state with deb-src entries for the machine's own archives ----

apt_dir="$work/apt"
mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"

write_source_entries()
{
    local file
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] || continue
        sed -E 's/^Types:.*/Types: deb-src/' "$file" > "$apt_dir/sources.list.d/$(basename "$file")"
    done
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$file" ] || continue
        sed -nE 's/^[[:space:]]*deb[[:space:]]+/deb-src /p' "$file" >> "$apt_dir/sources.list.d/derived.list"
    done
}

write_source_entries

apt_options=(
    -o "Dir::Etc::SourceList=$apt_dir/sources.list.d/derived.list"
    -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
    -o "Dir::State::Lists=$apt_dir/lists"
    -o "Dir::Cache=$apt_dir/cache"
    -o "APT::Sandbox::User=root"
)
touch "$apt_dir/sources.list.d/derived.list"

# A source that publishes no source index (a vendor repository) only costs a warning here.
apt-get "${apt_options[@]}" update -qq || echo "warning: some source indexes could not be fetched" >&2

# The index can list a version the archive's pool no longer (or not yet) serves, so older versions are
# tried in turn.
fetch_source()
{
    local package="$1" version
    local -a versions
    mapfile -t versions < <(apt-cache "${apt_options[@]}" showsrc "$package" \
        | sed -n 's/^Version: //p' | sort -u | sort -r -V)
    if [ ${#versions[@]} -eq 0 ]; then
        echo "error: no source package $package is listed by the machine's archives" >&2
        return 1
    fi
    for version in "${versions[@]}"; do
        rm -rf "$work/src-$package"
        mkdir -p "$work/src-$package"
        if (cd "$work/src-$package" && apt-get "${apt_options[@]}" source -qq "$package=$version" > fetch.log 2>&1); then
            echo "$version" > "$work/src-$package/version"
            find "$work/src-$package" -mindepth 1 -maxdepth 1 -type d | head -n1
            return 0
        fi
        echo "warning: $package $version is not in the archive's pool; trying an older version" >&2
        cat "$work/src-$package/fetch.log" >> "$work/fetch-failures.log"
    done
    echo "error: no version of $package could be fetched" >&2
    cat "$work/fetch-failures.log" >&2
    return 1
}

# ---- libjpeg-turbo ----

jpeg_src="$(fetch_source libjpeg-turbo)"
cmake -S "$jpeg_src" -B "$work/build-jpeg" "${cmake_common[@]}" \
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF -DWITH_JAVA=OFF \
    > "$work/build-jpeg.log" 2>&1 || { cat "$work/build-jpeg.log"; exit 1; }
cmake --build "$work/build-jpeg" -j "$jobs" --target install >> "$work/build-jpeg.log" 2>&1 \
    || { cat "$work/build-jpeg.log"; exit 1; }

# JUCE's loader defines JPEG_INTERNALS, which makes jpeglib.h include jpegint.h.
cp "$jpeg_src/jpegint.h" "$prefix/include/"

# The generated jconfig.h skips its typedef of boolean once rpcndr.h has been read; JUCE includes jpeglib.h
# inside a namespace after windows.h and then finds no boolean there. The typedef names the same type as
# rpcndr.h's, so it is made unconditional.
sed -i -E '/^#ifndef __RPCNDR_H__/,/^#endif/{/^#ifndef __RPCNDR_H__/d;/^#endif/d}' "$prefix/include/jconfig.h"
grep -q '^typedef unsigned char boolean;' "$prefix/include/jconfig.h" \
    || { echo "error: jconfig.h has no boolean typedef to expose" >&2; exit 1; }

# ---- libpng, against MinGW's static zlib ----

png_src="$(fetch_source libpng1.6)"
cmake -S "$png_src" -B "$work/build-png" "${cmake_common[@]}" \
    -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DPNG_BUILD_ZLIB=OFF \
    -DZLIB_USE_STATIC_LIBS=ON \
    > "$work/build-png.log" 2>&1 || { cat "$work/build-png.log"; exit 1; }
cmake --build "$work/build-png" -j "$jobs" --target install >> "$work/build-png.log" 2>&1 \
    || { cat "$work/build-png.log"; exit 1; }

# ---- expat, static (its users then need XML_STATIC); the library lies in a subfolder of the source ----

expat_src="$(fetch_source expat)"
cmake -S "$expat_src/expat" -B "$work/build-expat" "${cmake_common[@]}" \
    -DEXPAT_SHARED_LIBS=OFF -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF -DEXPAT_BUILD_TESTS=OFF \
    -DEXPAT_BUILD_DOCS=OFF -DEXPAT_BUILD_PKGCONFIG=OFF \
    > "$work/build-expat.log" 2>&1 || { cat "$work/build-expat.log"; exit 1; }

# Debian's patches test "#if XML_DTD == 1", as its autotools build defines it; the CMake build's
# configuration header defines XML_DTD empty.
sed -i -E 's/^#define XML_DTD$/#define XML_DTD 1/' "$work/build-expat/expat_config.h"
grep -q '^#define XML_DTD 1$' "$work/build-expat/expat_config.h" \
    || { echo "error: expat_config.h does not define XML_DTD" >&2; exit 1; }
cmake --build "$work/build-expat" -j "$jobs" --target install >> "$work/build-expat.log" 2>&1 \
    || { cat "$work/build-expat.log"; exit 1; }

wait "$googletest_job" || { cat "$work/build-googletest.log"; exit 1; }

{
    echo "$stamp_key"
    echo "libjpeg-turbo $(cat "$work/src-libjpeg-turbo/version")"
    echo "libpng1.6 $(cat "$work/src-libpng1.6/version")"
    echo "expat $(cat "$work/src-expat/version")"
    echo "googletest $(dpkg-query -W -f='${Version}' googletest 2>/dev/null || echo unknown)"
} > "$stamp"
echo "Static Windows libraries built in $prefix:"
tail -n +2 "$stamp"
