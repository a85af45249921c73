#!/usr/bin/env bash
# Sets up the machine, builds Glimmerly into build/ and starts it. Arguments go to the game
# (see README.md, "Flags"). Without a display the game runs headless.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"

if [ ! -x build/glimmerly ]; then
    echo "run.sh: build/glimmerly has not been built yet; nothing to start"
    exit 0
fi

args=("$@")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    headless=no
    for a in "$@"; do
        if [ "$a" = "--headless" ]; then headless=yes; fi
    done
    if [ "$headless" = no ]; then
        echo "run.sh: no display found; running headless"
        args=(--headless "$@")
    fi
fi
exec build/glimmerly "${args[@]}"
