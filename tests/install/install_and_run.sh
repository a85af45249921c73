#!/bin/sh
# Installs the build into a fresh prefix, checks what an app install needs is there, and plays
# 60 frames headless with the installed program alone (no --assets: it finds its own).
# Usage: install_and_run.sh BUILD_DIR
set -eu
build=$1
prefix=$(mktemp -d "${TMPDIR:-/tmp}/glimmerly-install-XXXXXX")
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" > "$prefix.log" 2>&1 || { cat "$prefix.log"; rm -f "$prefix.log"; exit 1; }
rm -f "$prefix.log"

fail=0
for f in bin/glimmerly share/glimmerly/res-normal/config/home.json "share/glimmerly/fonts/Marker Felt.ttf" \
         share/glimmerly/fonts/LICENSE.txt share/applications/glimmerly.desktop \
         share/icons/hicolor/48x48/apps/glimmerly.png share/icons/hicolor/256x256/apps/glimmerly.png; do
    if [ ! -e "$prefix/$f" ]; then
        echo "install: $f is missing"
        fail=1
    fi
done
if ls -A "$prefix/share/glimmerly" | grep -q '^\.'; then
    echo "install: build stamp files were installed"
    fail=1
fi
desktop-file-validate "$prefix/share/applications/glimmerly.desktop" || fail=1
[ "$fail" -eq 0 ] || exit 1

# From another folder, so nothing relative to the build can help.
cd "$prefix"
SDL_VIDEODRIVER=offscreen "$prefix/bin/glimmerly" --headless --size 360x640 --frames 60 --verbose \
    --photos "$prefix/photos" --data "$prefix/data" --screenshot "$prefix/shot.png" > "$prefix/run.log" 2>&1 || {
    echo "install: the installed program failed"; cat "$prefix/run.log"; exit 1; }
if ! grep -q "main: assets from $prefix/share/glimmerly" "$prefix/run.log"; then
    echo "install: the installed program did not use its installed assets"
    grep "assets" "$prefix/run.log"
    exit 1
fi
grep -q "main: ended after 60 frames with status 0" "$prefix/run.log" || { cat "$prefix/run.log"; exit 1; }
[ -s "$prefix/shot.png" ] || { echo "install: no screenshot"; exit 1; }
echo "install: installed and ran 60 frames from $prefix"
