#!/usr/bin/env bash
# The Debian package: a Release build for the prefix /usr in BUILD_DIR (default build/deb), packaged
# by CPack into BUILD_DIR/packages/datamatrix-pmp_<version>_<arch>.deb; its file list and control
# fields are then checked (tests/package/DebPackage.cmake).
#   scripts/package-deb.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/deb}
cores=$(nproc)
jobs=${DMX_JOBS:-$((cores < 8 ? cores : 8))}

scripts/install-deps.sh package
cmake --preset release -B "$build" -DCMAKE_INSTALL_PREFIX=/usr -DDMX_BUILD_TESTS=OFF -DDMX_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$jobs"
cache_value() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
cmake -DBUILD_DIR="$PWD/$build" -DWORK="$PWD/$build/packages" -DEXPECTED="$PWD/tests/package/installed-files.txt" \
    -DLIBDIR="$(cache_value CMAKE_INSTALL_LIBDIR)" -DVERSION="$(cache_value CMAKE_PROJECT_VERSION)" \
    -P tests/package/DebPackage.cmake
ls "$build"/packages/*.deb
