#!/usr/bin/env bash
# The Debian packages: a Release build for the prefix /usr in BUILD_DIR (default build/deb), with
# Debian's hardening flags, packaged by CPack into BUILD_DIR/packages: datamatrix-pmp (the
# plug-in), datamatrix-pmp-dev (headers, CMake package, pkg-config file, host reference) and pmphost,
# each datamatrix-pmp*_<version>_<arch>.deb. Their file lists and control fields are checked
# (tests/package/DebPackage.cmake), then lintian must find no error and no warning.
#   scripts/package-deb.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/deb}
cores=$(nproc)
jobs=${DMX_JOBS:-$((cores < 8 ? cores : 8))}

scripts/install-deps.sh package
# The preprocessor and linker flags of a Debian build (fortified functions, read-only relocations,
# immediate binding); the compiler flags stay the project's.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cppflags=$(dpkg-buildflags --get CPPFLAGS)
ldflags=$(dpkg-buildflags --get LDFLAGS)
cmake --preset release -B "$build" -DCMAKE_INSTALL_PREFIX=/usr -DDMX_BUILD_TESTS=OFF -DDMX_BUILD_BENCH=OFF \
    "-DCMAKE_C_FLAGS=$cppflags" "-DCMAKE_CXX_FLAGS=$cppflags" \
    "-DCMAKE_EXE_LINKER_FLAGS=$ldflags" "-DCMAKE_SHARED_LINKER_FLAGS=$ldflags" >/dev/null
cmake --build "$build" -j "$jobs"
cache_value() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
cmake -DBUILD_DIR="$PWD/$build" -DWORK="$PWD/$build/packages" \
    -DLIBDIR="$(cache_value CMAKE_INSTALL_LIBDIR)" -DVERSION="$(cache_value CMAKE_PROJECT_VERSION)" \
    -P tests/package/DebPackage.cmake
ls "$build"/packages/*.deb
lintian --fail-on error,warning "$build"/packages/*.deb
echo "lintian: no error and no warning"
