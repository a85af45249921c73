#!/usr/bin/env bash
# Installs the Debian packages the build, the tests, the benchmarks and the asset generator need.
# Only what is missing is installed, and the package lists are refreshed only then, so running it
# again on a ready machine costs a second and changes nothing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libgles-dev libegl-dev libgl1-mesa-dri
  libpng-dev libturbojpeg0-dev
  nlohmann-json3-dev libpugixml-dev
  libcairo2-dev
  fluidsynth fluid-soundfont-gm lame
  festival festvox-us-slt-hts libebur128-dev libmpg123-dev
  fonts-comic-neue
  libgtest-dev libgmock-dev libbenchmark-dev
  desktop-file-utils
)
# scripts/fuzz.sh needs clang and its libFuzzer runtime; nothing else does.
if [ "${1:-}" = fuzz ]; then
  packages+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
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
