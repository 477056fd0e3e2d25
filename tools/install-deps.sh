#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the tools need, and any named as arguments; does nothing
# for those already present.
set -euo pipefail

packages=(
    # build
    cmake ninja-build g++ pkg-config juce-modules-source juce-modules-source-data
    libgtest-dev libbenchmark-dev
    # the plug-in's check of state text
    libexpat1-dev
    # JUCE's Linux dependencies for the plug-in and the host
    libfreetype-dev libfontconfig1-dev libx11-dev libxrandr-dev libxinerama-dev libxcursor-dev libxext-dev
    libasound2-dev libpng-dev libjpeg-dev zlib1g-dev
    # real windows and screenshots
    xvfb xauth x11-utils x11-apps xdotool netpbm fonts-dejavu-core
)
# A CI step may name packages of its own.
packages+=("$@")

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
