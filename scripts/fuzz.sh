#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/) with clang, AddressSanitizer and UndefinedBehaviorSanitizer
# into build-fuzz/ and runs each one for SECONDS seconds (default 60), all three at once. Each
# starts from its seed corpus in fuzz/corpus/<reader>/ (left as it is) and keeps what it finds in
# build-fuzz/corpus/<reader>/. A crash leaves its input in build-fuzz/ and fails the script.
# Usage: scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -lt 1 ]; then
    echo "usage: scripts/fuzz.sh [SECONDS]" >&2
    exit 2
fi

./scripts/setup.sh fuzz

build=build-fuzz
readers=(layout_reader particle_reader image_loader)
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLIMMERLY_FUZZ=ON \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j"$(nproc)" --target "${readers[@]/#/fuzz_}"

export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0"
pids=()
for reader in "${readers[@]}"; do
    mkdir -p "$build/corpus/$reader"
    (cd "$build" && "./fuzz/fuzz_$reader" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$reader-" "corpus/$reader" "../fuzz/corpus/$reader" >"$reader.log" 2>&1) &
    pids+=($!)
done

status=0
for i in "${!readers[@]}"; do
    reader="${readers[$i]}"
    if wait "${pids[$i]}"; then result=ok; else result=FAILED; status=1; fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/$reader.log")
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$build/$reader.log")
    echo "fuzz: $reader $result: ${runs:-?} executions in ${seconds} s (${rate:-?} per second); log $build/$reader.log"
done
exit $status
