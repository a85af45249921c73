#!/usr/bin/env bash
# Checks the engine's layering by its includes (docs/architecture.md):
#  - a folder of engine/stage/ includes only itself and the folders below it:
#    base < os < renderer < audio < scene < ui < app;
#  - SDL is included only in sdl/ backends and os/, GL only in renderer/gl/ and app/sdl/;
#  - below scene/ nothing asks the director for anything;
#  - the engine includes nothing but its own headers, the game nothing of the host, of SDL or GL.
# Prints every violation as FILE:LINE: what, and exits 1 when there is one.
set -u
root="$(cd "${1:-$(dirname "$0")/..}" && pwd)"
cd "$root" || exit 2

layers=(base os renderer audio scene ui app)
rank() {
    local i
    for i in "${!layers[@]}"; do
        if [ "${layers[$i]}" = "$1" ]; then echo "$i"; return; fi
    done
    echo -1
}

failures=0
fail() {
    echo "$1"
    failures=$((failures + 1))
}

sources() { find "$@" -type f \( -name '*.h' -o -name '*.cpp' \) 2>/dev/null | sort; }

for file in $(sources engine/stage); do
    rel=${file#engine/stage/}
    layer=${rel%%/*}
    own=$(rank "$layer")
    if [ "$own" -lt 0 ]; then
        fail "$file: not in a layer folder (${layers[*]})"
        continue
    fi
    while IFS=: read -r line text; do
        target=$(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' <<<"$text")
        if [ -n "$target" ]; then
            case "$target" in
            stage/*)
                used=${target#stage/}
                used=${used%%/*}
                r=$(rank "$used")
                if [ "$r" -lt 0 ]; then
                    fail "$file:$line: includes $target, which is in no layer"
                elif [ "$r" -gt "$own" ]; then
                    fail "$file:$line: $layer/ includes $target from $used/, a layer above it"
                fi
                ;;
            *) fail "$file:$line: includes \"$target\"; the engine includes only its own \"stage/...\" headers" ;;
            esac
        fi
        system=$(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*<\([^>]*\)>.*/\1/p' <<<"$text")
        case "$system" in
        SDL*|SDL2/*)
            case "$rel" in
            */sdl/*|os/*) ;;
            *) fail "$file:$line: includes <$system> outside the sdl/ backends and os/" ;;
            esac
            ;;
        GLES*|EGL/*|GL/*|KHR/*)
            case "$rel" in
            renderer/gl/*|app/sdl/*) ;;
            *) fail "$file:$line: includes <$system> outside renderer/gl/ and app/sdl/" ;;
            esac
            ;;
        esac
    done < <(grep -n '#[[:space:]]*include' "$file")
    if [ "$own" -lt "$(rank scene)" ]; then
        while IFS=: read -r line _; do
            fail "$file:$line: $layer/ calls Director::getInstance(); the director hands down what it needs"
        done < <(grep -n 'Director::getInstance' "$file")
    fi
done

# The umbrella header sits beside the layers and may name any of them.
while IFS=: read -r line text; do
    fail "engine/stage.h:$line: includes $text; it names only engine headers"
done < <(grep -n '#[[:space:]]*include' engine/stage.h | grep -v '"stage/')

for file in $(sources Classes SystemFuction); do
    while IFS=: read -r line text; do
        system=$(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*<\([^>]*\)>.*/\1/p' <<<"$text")
        case "$system" in
        SDL*|SDL2/*|GLES*|EGL/*|GL/*|KHR/*) fail "$file:$line: the game includes <$system>; it draws and plays through the engine" ;;
        esac
        quoted=$(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' <<<"$text")
        case "$quoted" in
        platform/*|*/platform/*|*DesktopSystemFunction*|*HostOptions*|*ScriptPlayer*|*MonkeyDriver*)
            fail "$file:$line: the game includes the host's \"$quoted\"" ;;
        esac
    done < <(grep -n '#[[:space:]]*include' "$file")
done

if [ "$failures" -gt 0 ]; then
    echo "layering: $failures violation(s)"
    exit 1
fi
echo "layering: engine, game and host keep to their layers"
