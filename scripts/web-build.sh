#!/usr/bin/env bash
# Builds Glimmerly for the browser into build-web/: index.html, page.js, page.css,
# glimmerly.js, glimmerly.wasm and glimmerly.data (the assets). Serve that folder from any
# static web server (README.md, "In the browser").
#
# Installs what it needs (scripts/setup.sh web), builds the libraries once into a cache outside
# the checkout (scripts/web-deps.sh), takes the assets from the native build in build/ (building
# them when missing) and compiles the game with emscripten. The objects go to build-web/.obj.
set -euo pipefail
trap 'echo "web-build: stopped at line $LINENO ($BASH_COMMAND)" >&2' ERR
cd "$(dirname "$0")/.."
root="$PWD"
jobs="$(nproc)"

./scripts/setup.sh web
# emcc runs node tools that need acorn from Debian's node modules.
export NODE_PATH=/usr/share/nodejs

if [ ! -e build/assets/res-normal/config ] || [ ! -e build/CMakeCache.txt ]; then
    echo "web-build: generating the assets in build/"
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
out="$root/build-web"
obj="$out/.obj"
mkdir -p "$obj"
if ! cmake --build build --target assets -j"$jobs" > "$obj/assets.log" 2>&1; then
    echo "web-build: the assets in build/ could not be built; the end of $obj/assets.log:" >&2
    tail -30 "$obj/assets.log" >&2
    exit 1
fi

prefix="$(./scripts/web-deps.sh | tail -1)"
emcmake cmake -S . -B "$obj" -DCMAKE_BUILD_TYPE=Release -DGLIMMERLY_WEB_PREFIX="$prefix" \
    -DGLIMMERLY_WEB_ASSETS="$root/build/assets" -DGLIMMERLY_WEB_OUT="$out" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="/usr/bin/node;--no-experimental-fetch" >/dev/null
cmake --build "$obj" -j"$jobs"
echo "web-build: the browser build is in $out"
