#!/usr/bin/env bash
# Sets up the machine, builds everything and runs every test through CTest.
# SANITIZE=1 builds into build-asan/ with AddressSanitizer and UndefinedBehaviorSanitizer and also
# runs a 10,000-event random-input soak of the game.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/setup.sh

build=build
# The plain build also builds the browser version and tests it in headless Chromium.
release=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLIMMERLY_SANITIZE=OFF -DGLIMMERLY_WEB_TEST=ON)
options=("${release[@]}")
jobs="$(nproc)"
if [ "${SANITIZE:-0}" = 1 ]; then
    build=build-asan
    # The sanitized build tests the same assets the release build generates: they are made (or
    # brought up to date) there, by the unsanitized generator, and not drawn a second time (the
    # release pass also runs the asset check on them).
    # Benchmarks are left out: their figures mean nothing under a sanitizer.
    cmake -S . -B build "${release[@]}" >/dev/null
    cmake --build build -j"$jobs" --target assets
    options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLIMMERLY_SANITIZE=ON -DGLIMMERLY_BENCH=OFF
             "-DGLIMMERLY_ASSETS_FROM=$PWD/build/assets")
    # The list names the few leaks that belong to third-party libraries; anything else is
    # reported.
    export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0"
fi

cmake -S . -B "$build" "${options[@]}" >/dev/null
cmake --build "$build" -j"$jobs"
if [ "${SANITIZE:-0}" != 1 ]; then ./scripts/web-build.sh; fi
cd "$build"
# Every test case is its own CTest entry and runs once: a failure is a failure, never retried.
# A case that crashes prints a backtrace of every thread and keeps its core in tests/cores/.
ctest --output-on-failure -j"$jobs"
