#!/usr/bin/env bash
# Cross builds, each built and tested: the Linux 32-bit build (-m32), and the Windows plug-in DLL for
# x86-64 and i686 (MinGW-w64) with pmphost.exe and the test suite, run under wine. The symbols that
# the 32-bit and Windows builds render are checked on the Linux side (decoders and a bit-for-bit
# comparison) by dmx_symbol_check of the native Release build.
#
# usage: test-cross.sh [PRESET...]   (default: linux32 mingw64 mingw32)
# Environment: DMX_CROSS_BUILD_PREFIX  build folders are PREFIX<preset> (default build/, so
#                                      build/release, build/linux32, build/mingw64, build/mingw32)
#              DMX_JOBS                parallel jobs (default: the cores, at most 8)
#              WINEPREFIX              a wine prefix to use (default: a temporary one, removed after)
set -euo pipefail
cd "$(dirname "$0")/.."
prefix=${DMX_CROSS_BUILD_PREFIX:-build/}
cores=$(nproc)
jobs=${DMX_JOBS:-$((cores < 8 ? cores : 8))}

native=$PWD/${prefix}release
echo "=== native symbol checker ($native) ==="
cmake --preset release -B "$native" >/dev/null
cmake --build "$native" -j "$jobs" --target dmx_symbol_check
checker=$native/tests/dmx_symbol_check

# A persistent wine server for the whole run: without it ctest waits on wine's lingering processes.
if [ -z "${WINEPREFIX:-}" ]; then
    WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/dmx-wine.XXXXXX")
    remove_prefix=$WINEPREFIX
fi
export WINEPREFIX WINEDEBUG=-all
stop_wine() {
    wineserver -k 2>/dev/null || true
    if [ -n "${remove_prefix:-}" ]; then
        rm -rf "$remove_prefix"
    fi
}
trap stop_wine EXIT
mkdir -p "$WINEPREFIX"
wineserver -p
wine wineboot -i </dev/null >/dev/null 2>&1

presets=("$@")
if [ ${#presets[@]} -eq 0 ]; then
    presets=(linux32 mingw64 mingw32)
fi
for preset in "${presets[@]}"; do
    dir=${prefix}$preset
    echo "=== $preset ($dir) ==="
    start=$SECONDS
    cmake --preset "$preset" -B "$dir" -DDMX_SYMBOL_CHECK="$checker" >/dev/null
    cmake --build "$dir" -j "$jobs"
    echo "$preset: configured and built in $((SECONDS - start)) s"
    ctest --test-dir "$dir" -j "$jobs" --output-on-failure --no-tests=error
done
