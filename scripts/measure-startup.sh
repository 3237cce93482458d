#!/usr/bin/env bash
# Cold-start latency of pmphost and batch throughput, as a user meets them:
#   - one 'pmphost encode' of a short message to a PNG, started RUNS times (default 200) one after
#     the other by bench/dmx_process_timer: the median and lowest wall time and processor time of a
#     run, beside the same for /bin/true (the cost of starting any program at all);
#   - one 'pmphost batch' of LINES messages (default 10000) at -j 1 and -j 8: images per second,
#     the median of 5 runs.
# With --detail also, for one encode run: the instructions executed in user space, dynamic
# linker included (callgrind; a figure that repeats on a busy machine, unlike times),
# LD_DEBUG=statistics (the dynamic linker's relocation work) and 'strace -c' (system calls).
#   scripts/measure-startup.sh [--detail] [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
detail=false
if [ "${1:-}" = --detail ]; then
    detail=true
    shift
fi
build=${1:-build/release}
runs=${RUNS:-200}
lines=${LINES_IN_BATCH:-10000}
pmphost=$build/host/pmphost
timer=$build/bench/dmx_process_timer
[ -x "$pmphost" ] || { echo "no $pmphost: build the release preset first" >&2; exit 1; }
cmake --build "$build" --target dmx_process_timer >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

encode=("$pmphost" encode -o "$work/one.png" 'Hello, world')
"${encode[@]}"  # warms the page cache, so every measured run starts from the same state
echo "cold start, $runs runs of each:"
echo "  pmphost encode: $("$timer" "$runs" "${encode[@]}")"
echo "  /bin/true:      $("$timer" "$runs" /bin/true)"

seq -f 'label %06g' "$lines" >"$work/lines.txt"
for jobs in 1 8; do
    rates=()
    for attempt in 1 2 3 4 5; do
        rm -rf "$work/images"
        start=$EPOCHREALTIME
        "$pmphost" batch -j "$jobs" "$work/lines.txt" --out-dir "$work/images" >/dev/null 2>&1
        end=$EPOCHREALTIME
        rates+=("$(awk -v n="$lines" -v us="$((${end/./} - ${start/./}))" 'BEGIN { printf "%.0f", n / (us / 1e6) }')")
    done
    printf 'batch of %d lines at -j %d: %s images/s (median of 5)\n' "$lines" "$jobs" \
        "$(printf '%s\n' "${rates[@]}" | sort -n | sed -n 3p)"
done

if $detail; then
    if command -v valgrind >/dev/null; then
        echo "--- instructions of one encode run, from exec to exit (callgrind):"
        valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out" "${encode[@]}" 2>&1 |
            sed -n 's/.*Collected : //p'
    fi
    echo "--- dynamic linker (LD_DEBUG=statistics) of one encode:"
    LD_DEBUG=statistics "${encode[@]}" 2>&1 | sed -n 's/^ *[0-9]*: *//p'
    if command -v strace >/dev/null; then
        echo "--- system calls of one encode (strace -c -f):"
        strace -c -f "${encode[@]}" 2>&1 | head -25
    fi
fi
