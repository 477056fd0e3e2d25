#!/usr/bin/env bash
# Runs a command with a virtual X display, for tests and tools that open real windows.
# JUCE looks up window-manager atoms that a bare Xvfb has not created yet ("X Error BadAtom"), so they are
# created on the root window before the command starts.
set -euo pipefail

if [ $# -eq 0 ]; then
    echo "usage: $0 command [args...]" >&2
    exit 2
fi

exec xvfb-run -a -s "-noreset -screen 0 1600x1000x24" bash -c '
    for atom in WM_PROTOCOLS WM_TAKE_FOCUS WM_DELETE_WINDOW _NET_WM_PING WM_CHANGE_STATE WM_STATE \
                _NET_WM_WINDOW_TYPE _NET_WM_STATE _NET_WM_STATE_HIDDEN; do
        xprop -root -f "$atom" 32a -set "$atom" "$atom"
    done
    exec "$@"' bash "$@"
