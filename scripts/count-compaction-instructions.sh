#!/usr/bin/env bash
# Instruction counts of the compaction alone per message class, measured with callgrind: the
# automatic choice of the compaction manager beside the minimal encodation, with their ratio and
# the symbol index each chose. Builds the driver in BUILD_DIR (default build/release) first.
#   scripts/count-compaction-instructions.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake --preset release -B "$build" >/dev/null
fi
cmake --build "$build" --target dmx_compact_once >/dev/null
driver=$build/bench/dmx_compact_once
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

count() {
    local symbol
    symbol=$(valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$out/$1-$2.out" \
        "$driver" "$1" "$2" 2>"$out/$1-$2.log") || { cat "$out/$1-$2.log" >&2; exit 1; }
    echo "$(awk '/^totals:/ { print $2; exit }' "$out/$1-$2.out") $symbol"
}

printf '%-6s %10s %7s %10s %7s %6s\n' class auto symbol minimal symbol ratio
for class in a b c d e f; do
    read -r auto autoSymbol < <(count "$class" auto)
    read -r minimal minimalSymbol < <(count "$class" minimal)
    printf '%-6s %10s %7s %10s %7s %6s\n' "$class" "$auto" "$autoSymbol" "$minimal" "$minimalSymbol" \
        "$(awk -v m="$minimal" -v a="$auto" 'BEGIN { printf "%.2f", m / a }')"
done
