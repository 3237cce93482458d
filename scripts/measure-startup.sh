#!/usr/bin/env bash
# Cold-start latency of pmphost and batch throughput, as a user meets them:
#   - one 'pmphost encode' of a short message to a PNG, to a new file (removed by the timer before
#     each run, outside the timed span) and over the file of the run before, started RUNS times
#     (default 200) by bench/dmx_process_timer in ROUNDS rounds (default 10) beside the same number
#     of runs of /bin/true (the cost of starting any program at all), of 'pmphost --version'
#     (start-up alone) and, when PEER_COMMAND is set, of another encoder's command writing the same
#     message to a PNG (over its file; to a new file too when PEER_OUTPUT names that file). The
#     programs take turns run by run, so that every one meets the same load on a busy machine.
#     Shown: the median of the rounds' medians and the lowest run, wall time and processor time;
#   - one 'pmphost batch' of LINES messages (default 10000) at -j 1 and -j 8: images per second,
#     the median of 5 runs, the images in BATCH_DIR (default a temporary folder; a RAM disk such
#     as /dev/shm shows the threads' scaling without the disk's).
# With --detail also, for one encode run (and one peer run): the instructions executed in user space,
# dynamic linker included (callgrind; a figure that repeats on a busy machine, unlike times), the
# page faults (perf stat, mean of 20 runs), LD_DEBUG=statistics (the dynamic linker's relocation
# work) and 'strace -c' (system calls), and the system calls per image of the batch at -j 1 and -j 8.
#   [PEER_COMMAND='encoder options... -o /tmp/peer.png' [PEER_OUTPUT=/tmp/peer.png]] \
#       scripts/measure-startup.sh [--detail] [BUILD_DIR]
# PEER_COMMAND is one shell word list, split as the shell would; it should write the message
# 'Hello, world' as a PNG.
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
encode_new=(--fresh "$work/new.png" "$pmphost" encode -o "$work/new.png" 'Hello, world')
version=("$pmphost" --version)
peer=()
if [ -n "${PEER_COMMAND:-}" ]; then
    eval "peer=($PEER_COMMAND)"
    # The timer starts a program by its path, without a search of PATH.
    peer[0]=$(command -v "${peer[0]}") || { echo "no program ${PEER_COMMAND%% *}" >&2; exit 1; }
fi
rounds=${ROUNDS:-10}
block=$(((runs + rounds - 1) / rounds))
"${encode[@]}"  # warms the page cache, so every measured run starts from the same state
[ ${#peer[@]} -eq 0 ] || "${peer[@]}" >/dev/null

# The command of NAME, NUL-separated for mapfile: the timer's --fresh FILE first for a new file.
command_of() {
    case $1 in
        encode) printf '%s\0' "${encode[@]}" ;;
        encode-new) printf '%s\0' "${encode_new[@]}" ;;
        version) printf '%s\0' "${version[@]}" ;;
        true) printf '%s\0' /bin/true ;;
        peer) printf '%s\0' "${peer[@]}" ;;
        peer-new) printf '%s\0' --fresh "$PEER_OUTPUT" "${peer[@]}" ;;
    esac
}
names=(encode encode-new version true)
[ ${#peer[@]} -eq 0 ] || names+=(peer)
[ ${#peer[@]} -eq 0 ] || [ -z "${PEER_OUTPUT:-}" ] || names+=(peer-new)

# One round runs every program in turn, run by run, block times each; the timer prints
# "wall median W ms (lowest L), processor median P ms (lowest Q)" for each program, in order.
arguments=()
for name in "${names[@]}"; do
    mapfile -d '' -t command < <(command_of "$name")
    [ ${#arguments[@]} -eq 0 ] || arguments+=(--then)
    arguments+=("${command[@]}")
done
for ((round = 0; round < rounds; ++round)); do
    mapfile -t results < <("$timer" "$block" "${arguments[@]}")
    for index in "${!names[@]}"; do
        echo "${results[$index]}" >>"$work/times-${names[$index]}"
    done
done
echo "cold start, $((block * rounds)) runs of each in $rounds rounds, taking turns run by run" \
    "(median of the rounds' medians; lowest run):"
# Column N (3: wall median, 6: lowest wall, 9: processor median, 12: lowest processor) of every
# round, as plain numbers, sorted.
column() {
    awk -v n="$2" '{ printf "%.3f\n", $n }' "$work/times-$1" | sort -g
}
for name in "${names[@]}"; do
    middle=$(((rounds + 1) / 2))
    printf '  %-11s wall %s ms (lowest %s), processor %s ms (lowest %s)\n' "$name:" \
        "$(column "$name" 3 | sed -n "${middle}p")" "$(column "$name" 6 | head -1)" \
        "$(column "$name" 9 | sed -n "${middle}p")" "$(column "$name" 12 | head -1)"
done

seq -f 'label %06g' "$lines" >"$work/lines.txt"
images=$(mktemp -d "${BATCH_DIR:-$work}/images.XXXXXX")
trap 'rm -rf "$work" "$images"' EXIT
for jobs in 1 8; do
    rates=()
    for attempt in 1 2 3 4 5; do
        rm -rf "$images"
        start=$EPOCHREALTIME
        "$pmphost" batch -j "$jobs" "$work/lines.txt" --out-dir "$images" >/dev/null 2>&1
        end=$EPOCHREALTIME
        rates+=("$(awk -v n="$lines" -v us="$((${end/./} - ${start/./}))" 'BEGIN { printf "%.0f", n / (us / 1e6) }')")
    done
    printf 'batch of %d lines at -j %d: %s images/s (median of 5)\n' "$lines" "$jobs" \
        "$(printf '%s\n' "${rates[@]}" | sort -n | sed -n 3p)"
done

if $detail; then
    if command -v valgrind >/dev/null; then
        echo "--- instructions of one run, from exec to exit (callgrind):"
        for name in "${names[@]}"; do
            [[ $name != *-new ]] || continue  # the same program as the run over a file
            mapfile -d '' -t command < <(command_of "$name")
            printf '  %-9s %s\n' "$name:" "$(valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out" \
                "${command[@]}" 2>&1 >/dev/null | sed -n 's/.*Collected : //p')"
        done
    fi
    if command -v perf >/dev/null; then
        echo "--- page faults of one run (perf stat, mean of 20 runs):"
        for name in "${names[@]}"; do
            [[ $name != *-new ]] || continue  # the same program as the run over a file
            mapfile -d '' -t command < <(command_of "$name")
            printf '  %-9s %s\n' "$name:" "$(perf stat -x, -r 20 -e page-faults -- "${command[@]}" 2>&1 >/dev/null |
                awk -F, '/page-faults/ { print $1 }')"
        done
    fi
    echo "--- dynamic linker (LD_DEBUG=statistics) of one encode:"
    LD_DEBUG=statistics "${encode[@]}" 2>&1 | sed -n 's/^ *[0-9]*: *//p'
    if command -v strace >/dev/null; then
        echo "--- system calls of one encode (strace -c -f):"
        strace -c -f "${encode[@]}" 2>&1 | head -25
        for jobs in 1 8; do
            rm -rf "$images"
            calls=$(strace -c -f "$pmphost" batch -j "$jobs" "$work/lines.txt" --out-dir "$images" 2>&1 >/dev/null |
                awk '$NF == "total" { print $4 }')
            printf -- '--- system calls per image of the batch at -j %d (strace -c -f): %s\n' "$jobs" \
                "$(awk -v calls="$calls" -v n="$lines" 'BEGIN { printf "%.2f", calls / n }')"
        done
    fi
fi
