#!/usr/bin/env bash
# Builds the game's libraries for the browser (WebAssembly, with Debian's emscripten) from
# Debian's own source packages, into a cache outside the checkout:
#   ${XDG_CACHE_HOME:-~/.cache}/glimmerly-web/<key>/prefix/{include,lib}
# The key is made of the source versions and this script, so the libraries are built once and a
# second run only checks that they are there. Emscripten's downloadable ports are not used: they
# fetch from code hosting, which the build must not depend on.
# Prints the prefix on its last line.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
jobs="$(nproc)"
cache_root="${XDG_CACHE_HOME:-$HOME/.cache}/glimmerly-web"
sources=(zlib libpng1.6 libjpeg-turbo freetype pugixml libsdl2 libsdl2-mixer libsdl2-ttf)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

# The mirror this machine already installs packages from: the URIs of the entry (deb822 or
# one-line) that serves bookworm's main component, not the security archive's.
archive_uri() {
    local uri
    uri="$({ cat /etc/apt/sources.list.d/*.sources 2>/dev/null || true; } | awk '
        /^$/ { if (deb && main && uris != "") { print uris; exit } deb = main = 0; uris = "" }
        /^Types:/ { deb = ($0 ~ /(^|[ \t])deb([ \t]|$)/) }
        /^URIs:/ { uris = $2 }
        /^Suites:/ { main = ($0 ~ /(^|[ \t])bookworm([ \t]|$)/) }
        END { if (deb && main && uris != "") print uris }' | head -n 1 || true)"
    if [ -z "$uri" ] && [ -r /etc/apt/sources.list ]; then
        uri="$(awk '$1 == "deb" && $3 == "bookworm" { for (i = 4; i <= NF; i++) if ($i == "main") { print $2; exit } }' \
            /etc/apt/sources.list || true)"
    fi
    printf '%s' "$uri"
}

# apt-get source needs a deb-src entry for the main archive. The security archive has no sources
# to offer, so only bookworm and bookworm-updates are listed.
src_list=/etc/apt/sources.list.d/glimmerly-web-src.sources
if [ ! -e "$src_list" ]; then
    uri="$(archive_uri)"
    if [ -z "$uri" ]; then
        echo "web-deps: no apt entry for bookworm's main archive to take the source archive from" >&2
        exit 1
    fi
    echo "web-deps: adding the source archive of $uri to apt ($src_list)" >&2
    printf '%s\n' 'Types: deb-src' "URIs: $uri" \
        'Suites: bookworm bookworm-updates' 'Components: main' \
        'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg' | $SUDO tee "$src_list" >/dev/null
    $SUDO apt-get update -qq
fi

version_of() { apt-cache showsrc "$1" 2>/dev/null | awk '/^Version:/ {print $2}' | sort -V | tail -1; }
versions=""
for s in "${sources[@]}"; do
    v="$(version_of "$s")"
    if [ -z "$v" ]; then
        $SUDO apt-get update -qq
        v="$(version_of "$s")"
    fi
    [ -n "$v" ] || { echo "web-deps: no source package $s in apt" >&2; exit 1; }
    versions+="$s=$v "
done
emver="$(emcc --version 2>/dev/null | head -1)"
# The recipe counts too, but not its comments.
key="$(printf '%s\n%s\n' "$versions" "$emver" | cat - <(grep -v '^ *#' "$0") | sha256sum | cut -c1-16)"
top="$cache_root/$key"
prefix="$top/prefix"
if [ -e "$top/done" ]; then
    echo "$prefix"
    exit 0
fi

echo "web-deps: building the browser libraries into $top (once; a few minutes)" >&2
rm -rf "$top"
mkdir -p "$top/src" "$prefix"
log="$top/build.log"
: > "$log"

# emcc needs acorn from Debian's node modules; Node 20 refuses the flag emcmake gives node, and
# libjpeg-turbo's configure runs test programs through the emulator to find type sizes.
export NODE_PATH=/usr/share/nodejs
emulator="/usr/bin/node;--no-experimental-fetch"
cmake_common=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix"
    -DCMAKE_CROSSCOMPILING_EMULATOR="$emulator" -DCMAKE_POLICY_DEFAULT_CMP0074=NEW)

fetch() {  # fetch SOURCE -> prints its unpacked folder
    (cd "$top/src" && apt-get source -qq --download-only "$1" >>"$log" 2>&1 \
        && dpkg-source --no-check -x "$(ls -t "$1"_*.dsc | head -1)" "$1" >>"$log" 2>&1)
    echo "$top/src/$1"
}

step() { echo "web-deps: $1" >&2; }

cm() {  # cm SRC BUILD [options...]: configure, build and install one CMake project
    local src="$1" bld="$2"; shift 2
    emcmake cmake -S "$src" -B "$bld" "${cmake_common[@]}" "$@" >>"$log" 2>&1
    cmake --build "$bld" -j"$jobs" >>"$log" 2>&1
    cmake --install "$bld" >>"$log" 2>&1
}

fail() { echo "web-deps: failed while building $1; the last lines of $log:" >&2; tail -30 "$log" >&2; exit 1; }

step "zlib"
d="$(fetch zlib)"
# zlib's CMake file wants a folder Debian's tarball leaves out; its own configure works.
(cd "$d" && CFLAGS="-O2" emconfigure ./configure --static --prefix="$prefix" >>"$log" 2>&1 \
    && emmake make -j"$jobs" libz.a >>"$log" 2>&1 && emmake make install >>"$log" 2>&1) || fail zlib

step "libpng"
d="$(fetch libpng1.6)"
cm "$d" "$top/b/png" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DHAVE_LD_VERSION_SCRIPT=OFF -DZLIB_ROOT="$prefix" -DZLIB_LIBRARY="$prefix/lib/libz.a" \
    -DZLIB_INCLUDE_DIR="$prefix/include" || fail libpng

step "libjpeg-turbo"
d="$(fetch libjpeg-turbo)"
cm "$d" "$top/b/jpeg" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=ON \
    -DWITH_JAVA=OFF || fail libjpeg-turbo

step "freetype"
d="$(fetch freetype)"
# With the system zlib left out, freetype brings its own inflate and the link sees it twice.
cm "$d" "$top/b/freetype" -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON -DZLIB_ROOT="$prefix" \
    -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include" || fail freetype

step "pugixml"
d="$(fetch pugixml)"
cm "$d" "$top/b/pugixml" -DPUGIXML_BUILD_TESTS=OFF || fail pugixml

step "SDL2"
d="$(fetch libsdl2)"
# The page runs on the browser's main thread only: no threads.
cm "$d" "$top/b/sdl2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF \
    -DSDL_PTHREADS=OFF || fail SDL2

step "SDL2_mixer"
d="$(fetch libsdl2-mixer)"
# MP3 and Ogg through the decoders the mixer carries itself; nothing else is played.
cm "$d" "$top/b/mixer" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF \
    -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_CMD=OFF -DSDL2_DIR="$prefix/lib/cmake/SDL2" || fail SDL2_mixer

step "SDL2_ttf"
d="$(fetch libsdl2-ttf)"
cm "$d" "$top/b/ttf" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=OFF \
    -DSDL2_DIR="$prefix/lib/cmake/SDL2" -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" \
    -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2" || fail SDL2_ttf

# nlohmann-json is headers only: the ones the native build uses serve here too.
mkdir -p "$prefix/include"
cp -r /usr/include/nlohmann "$prefix/include/"

rm -rf "$top/b" "$top/src"
printf '%s\n' "$versions" > "$top/versions"
touch "$top/done"
step "done ($versions)"
echo "$prefix"
