#!/usr/bin/env bash
# Runs every benchmark figure of the game and prints one line per figure:
#
#   NAME VALUE LIMIT RATIO TARGET ok|miss
#
# times in ms, memory in MiB. LIMIT is what VALUE is held against: the machine's own limit
# measured in the same run (raw GL drawing the same fill, a bare SDL + GL process) or a fixed
# budget; RATIO is VALUE / LIMIT; TARGET says what passes. The same figures, with the raw
# measurements behind them, go to <build>/bench/results.json.
#
#   bench/run.sh [BUILD_DIR]        (default: build)
#
# Environment:
#   REPETITIONS=N    run the Google Benchmark part N times and take the medians (default 1)
#   STARTUP_RUNS=N   launches per start-up figure, the median counts (default 7)
#   SOAK_EVENTS=N    events of the random-input soak for the soak memory figure (default 125000;
#                    0 leaves the soak out)
#   BENCH_FILTER=RE  only the Google Benchmark figures matching RE (default: all)
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/.." && pwd)
build=${1:-build}
case "$build" in /*) ;; *) build="$root/$build" ;; esac

bench="$build/bench/glimmerly_bench"
probe="$build/bench/glimmerly_launch_probe"
bare="$build/bench/glimmerly_bare_gl"
game="$build/glimmerly"
for binary in "$bench" "$probe" "$bare" "$game"; do
    if [[ ! -x "$binary" ]]; then
        echo "bench/run.sh: $binary is missing; build the folder first (cmake --build $build)" >&2
        exit 2
    fi
done
if ! command -v python3 > /dev/null; then
    echo "bench/run.sh: python3 is needed to print the table" >&2
    exit 2
fi

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
repetitions=${REPETITIONS:-1}
startup_runs=${STARTUP_RUNS:-7}
soak_events=${SOAK_EVENTS:-125000}
filter=${BENCH_FILTER:-.}
out="$build/bench"
mkdir -p "$out"
scratch=$(mktemp -d -t glimmerly-bench-XXXXXX)
trap 'rm -rf "$scratch"' EXIT

echo "== Google Benchmark figures (frames, painting, undo and saving, photo, gallery, sprites)" >&2
gbench_args=(--benchmark_filter="$filter" --benchmark_out="$scratch/gbench.json" --benchmark_out_format=json)
if (( repetitions > 1 )); then
    gbench_args+=(--benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true)
fi
"$bench" "${gbench_args[@]}" >&2

# The frame figures again with the GL driver held to two rasterizer threads, as on a two-core
# machine or a cheap tablet.
echo "== frame figures with two rasterizer threads" >&2
two_args=(--benchmark_filter="^BM_Frame/" --benchmark_out="$scratch/gbench-2threads.json" --benchmark_out_format=json)
if (( repetitions > 1 )); then
    two_args+=(--benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true)
fi
if [[ "$filter" == "." || "BM_Frame/" =~ $filter ]]; then
    LP_NUM_THREADS=2 "$bench" "${two_args[@]}" >&2
else
    echo '{}' > "$scratch/gbench-2threads.json"
fi

# Each start-up run plays one frame and then marks it in the log.
printf 'frames 1\nlog first frame\nquit\n' > "$scratch/first-frame.script"
game_args=(--headless --size 720x1280 --data "$scratch/data" --photos "$scratch/photos")

echo "== start-up" >&2
"$probe" --marker "first frame" --runs "$startup_runs" -- "$bare" 720x1280 > "$scratch/startup-bare.json"
"$probe" --marker "first frame" --runs "$startup_runs" -- \
    "$game" "${game_args[@]}" --script "$scratch/first-frame.script" > "$scratch/startup-loading.json"
"$probe" --marker "first frame" --runs "$startup_runs" -- \
    "$game" "${game_args[@]}" --skip-loading --script "$scratch/first-frame.script" > "$scratch/startup-home.json"

echo "== memory after a full makeover (demo/makeover.script)" >&2
if [[ -f "$root/demo/makeover.script" ]]; then
    # Run in the scratch folder: the script's screenshots go into the current folder.
    (cd "$scratch" && "$probe" -- "$game" "${game_args[@]}" --script "$root/demo/makeover.script") \
        > "$scratch/makeover.json" || true
else
    echo '{}' > "$scratch/makeover.json"
fi

if (( soak_events > 0 )); then
    echo "== memory after a soak of $soak_events events" >&2
    (cd "$scratch" && "$probe" -- "$game" "${game_args[@]}" --monkey "$soak_events" --seed 1) \
        > "$scratch/soak.json" || true
else
    echo '{}' > "$scratch/soak.json"
fi

# The browser build's figures, when scripts/web-build.sh has made it (and the test's npm
# packages are installed); the native frames above at the same size are what it is held against.
web_args=()
if [[ -f "$root/build-web/glimmerly.wasm" && -d "$root/tests/web/node_modules" ]]; then
    echo "== the browser build in headless Chromium" >&2
    # A failed run leaves its figures empty, and so missed.
    node "$here/web_bench.js" "$root/build-web" "$scratch/web.json" 720x1280 || true
    web_args=(--web "$scratch/web.json" --web-dir "$root/build-web")
fi

python3 "$here/summarize.py" --scratch "$scratch" --soak-events "$soak_events" --out "$out/results.json" "${web_args[@]}"
