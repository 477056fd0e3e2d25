#!/usr/bin/env bash
# Installs what is missing, builds the Release plug-in and the command-line host, installs the bundle into
# ~/.vst3 and renders the host's built-in test signal through the installed plug-in into vantrel-demo.wav.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/install-deps.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build --parallel "$(nproc)" --target Vantrel_VST3 vantrel-host

mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/Vantrel.vst3"
cp -r build/Vantrel_artefacts/Release/VST3/Vantrel.vst3 "$HOME/.vst3/"
echo "Installed $HOME/.vst3/Vantrel.vst3"

build/tools/host/vantrel-host --plugin "$HOME/.vst3/Vantrel.vst3" --output vantrel-demo.wav "$@"
