#!/usr/bin/env bash
# Instruction counts of one whole encode through the function table per message class, measured
# with callgrind (repeatable on a busy machine, unlike times). Builds the driver in BUILD_DIR
# (default build/release) with release flags first. Beside the total: the stages' inclusive counts,
# and the rest (parameter lookups, the codeword buffer, the release of the buffers, the call
# itself). Class r is a message that must be refused (too long for any symbol): its total is the
# cost of the refusal. With an ENCODATION (e.g. minimal) every request sends it as the
# "encodation" parameter.
#   scripts/count-instructions.sh [BUILD_DIR] [ENCODATION]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
encodation=${2:-}
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake --preset release -B "$build" >/dev/null
fi
cmake --build "$build" --target dmx_encode_once >/dev/null
driver=$build/bench/dmx_encode_once
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# Inclusive instructions of the first function whose name contains $2, in callgrind file $1.
stage() {
    callgrind_annotate --inclusive=yes --threshold=100 "$1" 2>/dev/null |
        awk -v name="$2" '!found && index($0, name) { gsub(",", "", $1); print $1; found = 1 } END { if (!found) print 0 }'
}

printf '%-6s %-42s %9s %11s %9s %9s %9s %7s\n' class message total compaction reed-sol placement render other
for class in a b c d e f g r; do
    case $class in
        a) what='16 capitals, digits and spaces' ;;
        b) what='36 GS1-like characters, plain mode' ;;
        c) what='100 bytes of mixed-case text' ;;
        d) what='500 random bytes' ;;
        e) what='1500 random digits' ;;
        f) what='1200 bytes of capital words' ;;
        g) what='class b as a GS1 element string, GS1 mode' ;;
        r) what='3000 random bytes, refused: too long' ;;
    esac
    valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$out/$class.out" \
        "$driver" "$class" $encodation 2>"$out/$class.log" || { cat "$out/$class.log" >&2; exit 1; }
    file=$out/$class.out
    total=$(awk '/^totals:/ { print $2; exit }' "$file")
    # The five compactors, or the scheme encoder for any other encodation.
    compaction=$(( $(stage "$file" 'DataMatrixCompactorManager::compact') + $(stage "$file" 'encodeInScheme') ))
    reedSolomon=$(stage "$file" 'DataMatrixReedSolomon::addErrorCorrection')
    placement=$(stage "$file" 'DataMatrixMatrixBuilder::build')
    render=$(stage "$file" 'DataMatrixImageBuilder::build')
    other=$((total - compaction - reedSolomon - placement - render))
    printf '%-6s %-42s %9s %11s %9s %9s %9s %7s\n' "$class" "$what" "$total" "$compaction" "$reedSolomon" \
        "$placement" "$render" "$other"
done
