#!/usr/bin/env bash
# Checks that the C++ sources the repository owns keep the style of .clang-format.
# Usage: scripts/format-check.sh [--fix] [FILE...]   (default: every tracked .h/.cpp/.c)
# Prints each file that differs and exits 1 when there is one; --fix rewrites them instead.
set -euo pipefail
cd "$(dirname "$0")/.."

format=${CLANG_FORMAT:-clang-format}
if ! command -v "$format" >/dev/null; then
    echo "format-check: $format not found (apt-get install clang-format)" >&2
    exit 2
fi

fix=0
if [ "${1:-}" = "--fix" ]; then
    fix=1
    shift
fi

if [ $# -gt 0 ]; then
    files=("$@")
else
    # Everything tracked that is ours; generated and third-party files are not tracked.
    mapfile -t files < <(git ls-files '*.h' '*.cpp' '*.c')
fi

if [ "$fix" = 1 ]; then
    "$format" -i --style=file "${files[@]}"
    exit 0
fi

bad=0
for file in "${files[@]}"; do
    if ! "$format" --style=file --dry-run --Werror "$file" >/dev/null 2>&1; then
        echo "format-check: $file is not formatted (scripts/format-check.sh --fix $file)"
        bad=$((bad + 1))
    fi
done
if [ "$bad" -gt 0 ]; then
    echo "format-check: $bad file(s) to format"
    exit 1
fi
echo "format-check: ${#files[@]} files formatted"
