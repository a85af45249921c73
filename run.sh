#!/usr/bin/env bash
# Sets up the machine, builds Glimmerly into build/ and starts it. Arguments go to the game
# (see README.md, "Flags"). Without a display the game runs headless. ./run.sh --web builds
# the browser version instead and serves it on http://127.0.0.1:8000/.
set -euo pipefail
cd "$(dirname "$0")"

# --web: build the browser version into build-web/ and serve it on this machine only.
if [ "${1:-}" = --web ]; then
    ./scripts/web-build.sh
    echo "run.sh: Glimmerly is at http://127.0.0.1:8000/ (Ctrl+C stops the server)"
    exec node scripts/web-serve.js build-web 8000
fi

./scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"

if [ ! -x build/glimmerly ]; then
    echo "run.sh: build/glimmerly has not been built yet; nothing to start"
    exit 0
fi

# No display and nothing asked for: play the demo makeover headless and say where it went.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ $# -eq 0 ]; then
    out="$PWD/out/demo"
    rm -rf "$out"
    mkdir -p "$out"
    echo "run.sh: no display found; playing demo/makeover.script headless"
    build/glimmerly --headless --size 720x1280 --script demo/makeover.script \
        --photos "$out/photos" --data "$out/data" --screenshot "$out/last-frame.png" > "$out/log.txt" 2>&1
    echo "run.sh: screenshots of every step are in $out/"
    for photo in "$out"/photos/Glimmerly/*.jpg; do
        [ -e "$photo" ] && echo "run.sh: the saved photo is $photo"
    done
    echo "run.sh: the game's log is $out/log.txt"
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
