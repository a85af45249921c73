#!/usr/bin/env bash
# Installs the Debian packages the build, the tests, the benchmarks and the asset generator need.
# Only what is missing is installed, and the package lists are refreshed only then, so running it
# again on a ready machine costs a second and changes nothing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libgles-dev libegl-dev libgl1-mesa-dri
  libpng-dev zlib1g-dev libturbojpeg0-dev
  nlohmann-json3-dev libpugixml-dev
  libcairo2-dev
  fluidsynth fluid-soundfont-gm lame
  festival festvox-us-slt-hts libebur128-dev libmpg123-dev
  fonts-comic-neue
  libgtest-dev libgmock-dev libbenchmark-dev
  desktop-file-utils clang-format
)
# scripts/fuzz.sh needs clang and its libFuzzer runtime; nothing else does.
if [ "${1:-}" = fuzz ]; then
  packages+=(clang libclang-rt-14-dev)
fi
# The browser build (scripts/web-build.sh) and its test: emscripten, dpkg-source for the
# libraries' source packages, Chromium, and Node with npm for puppeteer-core. A Node that
# brings its own npm is kept as it is.
if [ "${1:-}" = web ]; then
  packages+=(emscripten dpkg-dev chromium nodejs)
  if ! command -v npm > /dev/null; then packages+=(npm); fi
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

# The browser test's npm packages, exactly as locked, whenever the lock file changes.
install_web_test_modules() {
  [ "${1:-}" = web ] || return 0
  local dir stamp
  dir="$(cd "$(dirname "$0")/../tests/web" && pwd)"
  stamp="$dir/node_modules/.glimmerly-lock"
  if [ -e "$stamp" ] && cmp -s "$stamp" "$dir/package-lock.json"; then return 0; fi
  echo "setup: npm ci in tests/web"
  (cd "$dir" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error >/dev/null)
  cp "$dir/package-lock.json" "$stamp"
}

if [ ${#missing[@]} -eq 0 ]; then
  install_web_test_modules "${1:-}"
  exit 0
fi

echo "setup: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
echo "setup: done"
install_web_test_modules "${1:-}"
