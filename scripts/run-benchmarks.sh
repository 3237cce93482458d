#!/usr/bin/env bash
# Builds the benchmarks with release flags in BUILD_DIR (default build/release) and runs them;
# further arguments go to Google Benchmark, e.g. --benchmark_filter='^Encode/'.
#   scripts/run-benchmarks.sh [--build-dir DIR] [BENCHMARK_OPTIONS...]
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/release
if [ "${1:-}" = --build-dir ]; then
    build=$2
    shift 2
fi
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake --preset release -B "$build" >/dev/null
fi
cmake --build "$build" --target dmx_bench >/dev/null
exec "$build/bench/dmx_bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@"
