#!/usr/bin/env bash
# The whole test suite: installs what it needs, then builds and runs every test configuration.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

run_preset() {
    local preset=$1
    echo "=== $preset ==="
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
    ctest --preset "$preset"
}

run_preset release
# The Python package, the npm package and the web page in Chromium; compares with build/release.
scripts/test-bindings.sh
# The host-level suite once under valgrind memcheck: no error, no leak.
scripts/memcheck.sh build/release
run_preset asan
# ThreadSanitizer: the encodes racing from the first call of a process, and the rest of the suite.
run_preset tsan
# Every fuzz target over its corpus, then about two minutes of fuzzing; any finding fails.
scripts/fuzz.sh 120
# Windows DLLs (tests under wine) and the Linux 32-bit build; reuses build/release's symbol checker.
scripts/test-cross.sh
# The Debian packages (lintian too) and the Windows zip (from the cross builds above), each file list
# checked.
scripts/package-deb.sh
scripts/package-windows.sh
