#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz preset), runs every target over its seed corpus in
# fuzz/corpus, then fuzzes each for its share of a bounded time. A crash, leak, timeout, excess
# memory or broken invariant fails the script; the input that caused it is kept in
# build/fuzz/findings/<target>/ (add it to fuzz/corpus/<target>/ as a regression input).
# Usage: scripts/fuzz.sh [total fuzzing seconds, default 120]
set -euo pipefail
cd "$(dirname "$0")/.."

total_seconds=${1:-120}
build=build/fuzz
# Shares of the fuzzing time: the whole encode call gets half.
targets=(encode compactors gs1 gs1_syntax digital_link host_parsers)
declare -A share=([encode]=4 [compactors]=2 [gs1]=2 [gs1_syntax]=1 [digital_link]=1 [host_parsers]=1)
shares=11
jobs=$(nproc)
if ((jobs > 8)); then jobs=8; fi

cmake --preset fuzz >/dev/null
cmake --build "$build" -j "$jobs"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:strict_string_checks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
limits=(-timeout=10 -rss_limit_mb=2048 -max_len=6000)

total_runs=0
for target in "${targets[@]}"; do
    binary=$build/fuzz/fuzz_$target
    corpus=fuzz/corpus/$target
    work=$build/work/$target
    findings=$build/findings/$target
    log=$build/fuzz-$target.log
    rm -rf "$work"
    mkdir -p "$work" "$findings"

    echo "=== fuzz_$target: $(find "$corpus" -type f | wc -l) corpus inputs ==="
    if ! "$binary" "${limits[@]}" -artifact_prefix="$findings/" "$corpus"/* >"$log" 2>&1; then
        tail -n 40 "$log"
        echo "fuzz_$target FAILED on its corpus (log: $log)"
        exit 1
    fi

    seconds=$((total_seconds * share[$target] / shares))
    echo "=== fuzz_$target: fuzzing for $seconds s ==="
    if ! "$binary" "${limits[@]}" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$findings/" "$work" "$corpus" >>"$log" 2>&1; then
        tail -n 40 "$log"
        echo "fuzz_$target FOUND A FAULT (input in $findings, log: $log)"
        exit 1
    fi
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    echo "fuzz_$target: $runs executions, $(find "$work" -type f | wc -l) new corpus inputs, no finding"
    total_runs=$((total_runs + runs))
done
echo "fuzzing done: $total_runs executions in all, no finding"
