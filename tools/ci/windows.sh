#!/usr/bin/env bash
# CI step for Windows: cross-builds the plug-in, the command-line host and the Windows test programs with
# MinGW-w64, and proves them under Wine against the Linux build of the same sources.
#
#   tools/ci/windows.sh
#
# Environment:
#   VANTREL_WINDOWS_BUILD  the cross build's folder (default: build-win in the repository)
#   VANTREL_LINUX_BUILD    a Linux build with the tools (vantrel-host and the bundle) to compare against;
#                          by default build/ when tools/test.sh has built the host there, otherwise a Linux
#                          build of its own in build-winhost-linux
#   VANTREL_JOBS           parallel compile jobs (default: all cores)
#
# Everything Wine writes stays in the build folder: its prefix, and a HOME of its own (Wine links the Windows
# user's folders to the Unix user's otherwise). Every Wine run is bounded by `timeout`.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${VANTREL_WINDOWS_BUILD:-$repo/build-win}"
if [ -n "${VANTREL_LINUX_BUILD:-}" ]; then
    linux_build="$VANTREL_LINUX_BUILD"
elif [ -x "$repo/build/tools/host/vantrel-host" ]; then
    linux_build="$repo/build" # what tools/test.sh has just built
else
    linux_build="$repo/build-winhost-linux"
fi
jobs="${VANTREL_JOBS:-$(nproc)}"
mkdir -p "$build"
build="$(cd "$build" && pwd)"

logs="$build/ci-logs"
artefacts="$build/artefacts"
work="$build/ci-work"
rm -rf "$logs" "$work"
mkdir -p "$logs" "$artefacts" "$work"

step_start=$SECONDS
timings=()

step()
{
    timings+=("$(printf '%-34s %4d s' "${current_step:-setup}" $((SECONDS - step_start)))")
    current_step="$1"
    step_start=$SECONDS
    echo "== $1"
}

# ---------------------------------------------------------------------------------------------------------
step "packages"

# The cross compiler, Wine, the source-package tools and the GoogleTest sources, beside the project's own.
bash "$repo/tools/install-deps.sh" dpkg-dev python3 googletest g++-mingw-w64-x86-64-posix \
    binutils-mingw-w64-x86-64 libz-mingw-w64-dev wine wine64 > "$logs/packages.log" 2>&1 \
    || { cat "$logs/packages.log"; exit 1; }

# ---------------------------------------------------------------------------------------------------------
# A fresh Wine prefix, made while the compiler runs.

export WINEPREFIX="$build/wineprefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
export HOME="$build/wine-home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_CACHE_HOME="$HOME/.cache"
unset DISPLAY

wineserver -k 2> /dev/null || true
rm -rf "$WINEPREFIX" "$HOME"
mkdir -p "$HOME"
trap 'wineserver -k 2> /dev/null || true' EXIT

windows_user="$(id -un)"
windows_profile="$WINEPREFIX/drive_c/users/$windows_user"

make_prefix()
{
    timeout 180 wineboot -i || return 1
    timeout 60 wineserver -w || return 1

    # Wine links the user's shell folders to the Unix home; real folders keep Documents and Music apart.
    local folder
    for folder in Desktop Documents Downloads Music Pictures Videos; do
        if [ -L "$windows_profile/$folder" ]; then
            rm "$windows_profile/$folder"
            mkdir "$windows_profile/$folder"
        fi
    done
}
make_prefix > "$logs/wineboot.log" 2>&1 &
prefix_job=$!

# ---------------------------------------------------------------------------------------------------------
step "static libraries"

"$repo/tools/windows/build-static-libs.sh" "$build/static-libs"

# ---------------------------------------------------------------------------------------------------------
step "build (Windows and Linux)"

windows_targets=(Vantrel_VST3 vantrel-host vantrel_host_tests vantrel_windows_tests)
linux_targets=(Vantrel_VST3 vantrel-host)

configure_windows()
{
    cmake -S "$repo" -B "$build" -G Ninja \
        --toolchain "$repo/cmake/toolchains/mingw-w64-x86_64.cmake" \
        -DCMAKE_BUILD_TYPE=Release \
        -DVANTREL_LTO=OFF \
        -DVANTREL_BUILD_TESTS=ON \
        -DVANTREL_BUILD_BENCHMARKS=OFF \
        -DVANTREL_BUILD_TOOLS=ON \
        "-DVANTREL_WINDOWS_LIBS_PREFIX=$build/static-libs"
}

configure_linux()
{
    [ -f "$linux_build/CMakeCache.txt" ] && return 0
    cmake -S "$repo" -B "$linux_build" -G Ninja \
        -DCMAKE_BUILD_TYPE=Release \
        -DVANTREL_LTO=OFF \
        -DVANTREL_BUILD_TESTS=OFF \
        -DVANTREL_BUILD_BENCHMARKS=OFF \
        -DVANTREL_BUILD_TOOLS=ON
}

(configure_windows && cmake --build "$build" -j "$jobs" --target "${windows_targets[@]}") \
    > "$logs/build-windows.log" 2>&1 &
windows_job=$!
(configure_linux && cmake --build "$linux_build" -j "$jobs" --target "${linux_targets[@]}") \
    > "$logs/build-linux.log" 2>&1 &
linux_job=$!

build_failed=0
wait "$windows_job" || { echo "Windows build failed:"; cat "$logs/build-windows.log"; build_failed=1; }
wait "$linux_job" || { echo "Linux build failed:"; cat "$logs/build-linux.log"; build_failed=1; }
[ "$build_failed" -eq 0 ] || exit 1

bundle="$build/Vantrel_artefacts/Release/VST3/Vantrel.vst3"
library="$bundle/Contents/x86_64-win/Vantrel.vst3"
host="$build/tools/host/vantrel-host.exe"
linux_bundle="$linux_build/Vantrel_artefacts/Release/VST3/Vantrel.vst3"
linux_host="$linux_build/tools/host/vantrel-host"

# ---------------------------------------------------------------------------------------------------------
# Checks. Each one runs to its end; a failure prints its log, and the step fails once all have run.

passed=0
failed=0
failed_names=()

check()
{
    local name="$1"
    shift
    local log="$logs/$name.log"
    local start=$SECONDS status=0
    # Run apart from this shell so that errexit holds inside the check (it is off in an `if` condition).
    "$@" > "$log" 2>&1 &
    wait $! || status=$?
    if [ "$status" -eq 0 ]; then
        passed=$((passed + 1))
        printf 'ok    %-40s %3d s\n' "$name" $((SECONDS - start))
    else
        failed=$((failed + 1))
        failed_names+=("$name")
        printf 'FAIL  %-40s %3d s\n' "$name" $((SECONDS - start))
        sed 's/^/    | /' "$log"
    fi
}

# Runs a Windows program under Wine with a time limit; after a crash winedbg can otherwise hang for ever.
wine_run()
{
    local limit="$1"
    shift
    timeout --kill-after=10 "$limit" wine "$@"
}

# The Linux host sees a HOME inside its build folder, so it never writes into the user's folders.
linux_run()
{
    mkdir -p "$linux_build/test-home"
    HOME="$linux_build/test-home" XDG_CONFIG_HOME="$linux_build/test-home/.config" timeout 120 "$@"
}

step "library checks"

system_dlls="$work/system-dlls.txt"

check_exports()
{
    local exports
    exports="$(x86_64-w64-mingw32-objdump -p "$library" \
        | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/s/^\s*\[ *[0-9]*\] //p' | sort | tr '\n' ' ')"
    echo "exports: $exports"
    [ "$exports" = "ExitDll GetPluginFactory InitDll " ]
}

# Every DLL the plug-in and the host import must be one that Windows itself provides (here: one in Wine's
# system32), so that nothing of MinGW's runtime has to be shipped beside them.
check_imports()
{
    local binary status=0 dll
    for binary in "$library" "$host"; do
        echo "$(basename "$binary"):"
        while read -r dll; do
            if [ -n "$(find "$WINEPREFIX/drive_c/windows/system32" -maxdepth 1 -iname "$dll" -print -quit)" ]; then
                echo "  $dll"
            else
                echo "  $dll  <- not a system DLL"
                status=1
            fi
        done < <(x86_64-w64-mingw32-objdump -p "$binary" | sed -n 's/^\s*DLL Name: //p')
    done
    return $status
}

check "exports GetPluginFactory, InitDll, ExitDll" check_exports

wait "$prefix_job" || { echo "Wine prefix could not be made:"; cat "$logs/wineboot.log"; exit 1; }
check "imports only system DLLs" check_imports

# ---------------------------------------------------------------------------------------------------------
step "host checks under Wine"

documents_presets="$windows_profile/Documents/Zorvi/Ombrix/Vantrel/PluginPresets"
music_presets="$windows_profile/Music/Zorvi/Ombrix/Vantrel/PluginPresets"

# What a DAW sees, as the host tool prints it, must read the same on both platforms. The first load also
# creates the preset folders under the Wine user's Documents and Music through the shell.
describe_like_linux()
{
    [ ! -e "$documents_presets" ] && [ ! -e "$music_presets" ] || { echo "preset folders exist before the first load"; return 1; }
    (cd "$work" && wine_run 120 "$host" --plugin "$bundle" --no-render) | tr -d '\r' > "$work/describe-windows.txt"
    linux_run "$linux_host" --plugin "$linux_bundle" --no-render > "$work/describe-linux.txt"
    cat "$work/describe-windows.txt"
    grep -qx "Name: Vantrel" "$work/describe-windows.txt"
    grep -qx "Vendor: Zorvi" "$work/describe-windows.txt"
    grep -qx "Version: 2.0.1" "$work/describe-windows.txt"
    diff -u "$work/describe-linux.txt" "$work/describe-windows.txt"
}

preset_folders_created()
{
    local folder
    for folder in "$documents_presets" "$music_presets"; do
        [ -d "$folder" ] || { echo "missing: $folder"; return 1; }
        echo "present: ${folder#"$WINEPREFIX/"}"
    done
    # Nothing may land beside the program or in the Unix home that Wine was given.
    if [ -n "$(find "$work" "$HOME" -name Zorvi -print -quit)" ]; then
        echo "preset folders were created outside the shell folders:"
        find "$work" "$HOME" -name Zorvi
        return 1
    fi
}

check "description as on Linux" describe_like_linux
check "preset folders in Documents and Music" preset_folders_created
check "hosted tests (vantrel_host_tests)" wine_run 600 "$build/tests/host/vantrel_host_tests.exe"
check "Windows tests (vantrel_windows_tests)" wine_run 300 "$build/tests/windows/vantrel_windows_tests.exe"

# ---------------------------------------------------------------------------------------------------------
step "output against Linux"

input="$work/input.wav"
python3 "$repo/tools/ci/wav-check.py" signal "$input"

# Settings rows: a name, then the host's --set arguments.
render_rows=(
    "defaults|"
    "vantrel-sparkle|Mode=Vantrel Sparkle=1 Vantrel-Swirl=0.9 Mix=1"
    "reflective-wide|Mode=Reflective Vantrel-Swirl=0.6 Stereo=1 Volume=0.3"
    "choral-narrow|Mode=Choral Vantrel-Swirl=0.8 Stereo=-1 Mix=0.5"
    "swirl-sparkle|Mode=Swirl Sparkle=1 Vantrel-Swirl=1 Volume=-1 Mix=0.9"
)

set_arguments()
{
    local assignment
    for assignment in $1; do
        printf '%s\0%s\0' --set "$assignment"
    done
}

render_like_linux()
{
    local name="$1" settings="$2" block_size="$3"
    local -a sets=()
    mapfile -d '' sets < <(set_arguments "$settings")
    (cd "$work" && wine_run 120 "$host" --plugin "$bundle" --input "$input" --block-size "$block_size" \
        "${sets[@]}" --output "$artefacts/windows-$name.wav")
    linux_run "$linux_host" --plugin "$linux_bundle" --input "$input" --block-size "$block_size" \
        "${sets[@]}" --output "$work/linux-$name.wav"
    python3 "$repo/tools/ci/wav-check.py" compare "$artefacts/windows-$name.wav" "$work/linux-$name.wav"
}

for row in "${render_rows[@]}"; do
    check "render ${row%%|*} as on Linux" render_like_linux "${row%%|*}" "${row#*|}" 512
done
check "render odd blocks as on Linux" render_like_linux "odd-blocks" "Mode=Swirl Vantrel-Swirl=0.7" 333

# A state saved by the Windows build restores every parameter in the Linux build and the reverse.
state_across_platforms()
{
    local -a sets=()
    mapfile -d '' sets < <(set_arguments "Mode=Choral Sparkle=1 Vantrel-Swirl=0.35 Mix=0.6 Stereo=0.4 Volume=-0.4")
    (cd "$work" && wine_run 120 "$host" --plugin "$bundle" "${sets[@]}" --no-render --save-state "$work/windows.state") \
        | tr -d '\r' > "$work/state-saved-windows.txt"
    linux_run "$linux_host" --plugin "$linux_bundle" --no-render --load-state "$work/windows.state" \
        --save-state "$work/linux.state" > "$work/state-restored-linux.txt"
    (cd "$work" && wine_run 120 "$host" --plugin "$bundle" --no-render --load-state "$work/linux.state") \
        | tr -d '\r' > "$work/state-restored-windows.txt"
    grep -q "Mode: .*value Choral" "$work/state-restored-windows.txt"
    diff -u "$work/state-saved-windows.txt" "$work/state-restored-linux.txt"
    diff -u "$work/state-saved-windows.txt" "$work/state-restored-windows.txt"
}
check "state Windows -> Linux -> Windows" state_across_platforms

# ---------------------------------------------------------------------------------------------------------
step "editor under Xvfb"

# Shows one build's editor for a few seconds on a virtual display of its own and grabs the screen meanwhile;
# the host prints the window's place once it is on the screen.
grab_editor()
{
    local name="$1"
    shift
    "$repo/tools/with-display.sh" bash -c '
        out="$1" screen="$2"
        shift 2
        "$@" > "$out" &
        host=$!
        for _ in $(seq 300); do
            grep -q "^Editor:" "$out" && break
            kill -0 "$host" 2> /dev/null || break
            sleep 0.1
        done
        sleep 2
        xwd -root -silent | xwdtopnm 2> /dev/null > "$screen"
        wait "$host"' bash "$work/editor-$name.txt" "$work/editor-$name.ppm" "$@"
    tr -d '\r' < "$work/editor-$name.txt" | sed -n 's/^Editor: \([0-9]*\) x \([0-9]*\) at \([0-9]*\), \([0-9]*\)$/\3 \4 \1 \2/p' \
        > "$work/editor-$name.bounds"

    # The artefact shows the window with a margin of bare screen around it.
    local x y width height
    read -r x y width height < "$work/editor-$name.bounds" || return 1
    pnmcut -left $((x > 20 ? x - 20 : 0)) -top $((y > 20 ? y - 20 : 0)) -width $((width + 40)) -height $((height + 40)) \
        "$work/editor-$name.ppm" | pnmtopng > "$artefacts/editor-$name.png"
}

# The Windows editor in Wine's window looks as the Linux one does, at the same place and size.
editor_like_linux()
{
    # Wine's processes started headless do not serve a display; the editor's run starts afresh.
    wineserver -k 2> /dev/null || true
    timeout 60 wineserver -w
    grab_editor windows timeout --kill-after=10 90 wine "$host" --plugin "$bundle" --no-render --editor 5
    wineserver -k 2> /dev/null || true
    grab_editor linux env HOME="$linux_build/test-home" XDG_CONFIG_HOME="$linux_build/test-home/.config" \
        timeout 90 "$linux_host" --plugin "$linux_bundle" --no-render --editor 5

    local bounds
    bounds="$(cat "$work/editor-windows.bounds")"
    echo "Windows editor (x y width height): $bounds"
    echo "Linux editor (x y width height):   $(cat "$work/editor-linux.bounds")"
    [ -n "$bounds" ] && [ "$bounds" = "$(cat "$work/editor-linux.bounds")" ]
    # shellcheck disable=SC2086 # the four numbers are separate arguments
    python3 "$repo/tools/ci/screen-check.py" "$work/editor-windows.ppm" "$work/editor-linux.ppm" $bounds
}
check "editor as on Linux (screenshots kept)" editor_like_linux

# ---------------------------------------------------------------------------------------------------------
step "done"

echo
echo "Windows step timings:"
printf '  %s\n' "${timings[@]}"
echo "  total                              $((SECONDS)) s"
echo "Bundle: $bundle"
echo "Artefacts: $artefacts"
if [ "$failed" -gt 0 ]; then
    printf 'failed: %s\n' "${failed_names[@]}"
fi
echo "windows: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
