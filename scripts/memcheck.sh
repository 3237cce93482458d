#!/usr/bin/env bash
# Runs the whole host-level test suite once under valgrind memcheck. Any memory error, and any
# block definitely or indirectly lost, fails the run.
# Usage: scripts/memcheck.sh [build folder with tests/host_tests, default build/release]
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build/release}
suite=$build/tests/host_tests
if [ ! -x "$suite" ]; then
    echo "no $suite: build the tests first"
    exit 1
fi
echo "=== valgrind memcheck: $suite ==="
valgrind --error-exitcode=1 --leak-check=full --errors-for-leak-kinds=definite,indirect \
    --show-leak-kinds=definite,indirect --num-callers=30 --suppressions=scripts/memcheck-decoders.supp \
    "$suite" --gtest_brief=1
