#!/usr/bin/env bash
# Instruction counts of one whole encode through the function table per message class, measured
# with callgrind (repeatable on a busy machine, unlike times). Builds the driver in BUILD_DIR
# (default build/release) with release flags first.
#   scripts/count-instructions.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake --preset release -B "$build" >/dev/null
fi
cmake --build "$build" --target dmx_encode_once >/dev/null
driver=$build/bench/dmx_encode_once
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

printf '%-6s %-44s %12s\n' class message instructions
for class in a b c d e f g; do
    case $class in
        a) what='16 capitals, digits and spaces' ;;
        b) what='36 GS1-like characters, plain mode' ;;
        c) what='100 bytes of mixed-case text' ;;
        d) what='500 random bytes' ;;
        e) what='1500 random digits' ;;
        f) what='1200 bytes of capital words' ;;
        g) what='class b as a GS1 element string, GS1 mode' ;;
    esac
    valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$out/$class.out" \
        "$driver" "$class" 2>"$out/$class.log" || { cat "$out/$class.log" >&2; exit 1; }
    count=$(awk '/^totals:/ { print $2; exit }' "$out/$class.out")
    printf '%-6s %-44s %12s\n' "$class" "$what" "$count"
done
