#!/usr/bin/env bash
# The first encode of a process (world, object, the encode with the one-time fills), in fresh
# processes: prints the median and the range of RUNS runs (default 101) in microseconds, and the
# median number of minor page faults the process took during it.
#   scripts/time-first-encode.sh [RUNS] [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-101}
build=${2:-build/release}
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake --preset release -B "$build" >/dev/null
fi
cmake --build "$build" --target dmx_first_encode >/dev/null
times=$(for _ in $(seq "$runs"); do "$build/bench/dmx_first_encode"; done)
faults=$(awk '{ print $2 }' <<<"$times" | sort -n | awk '{ f[NR] = $1 } END { print f[int((NR + 1) / 2)] }')
awk '{ print $1 }' <<<"$times" | sort -n |
    awk -v faults="$faults" '{ t[NR] = $1 } END { printf "first encode: median %.1f us, min %.1f, max %.1f (%d runs), median %d page faults\n", t[int((NR + 1) / 2)], t[1], t[NR], NR, faults }'
