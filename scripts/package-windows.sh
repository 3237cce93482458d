#!/usr/bin/env bash
# The Windows zip: both MinGW-w64 builds (presets mingw64 and mingw32, built here unless they are
# already), put together by CPack into build/packages/datamatrix-pmp-<version>-windows.zip: README,
# LICENSE and the host reference at the top, and x86-64/ and i686/ each an installed prefix (bin/ with
# datamatrix_pmp.dll and pmphost.exe, include/, lib/cmake/, lib/pkgconfig/). Its file list is
# then checked against tests/package/windows-zip-files.txt.
#   scripts/package-windows.sh
set -euo pipefail
cd "$(dirname "$0")/.."
cores=$(nproc)
jobs=${DMX_JOBS:-$((cores < 8 ? cores : 8))}
out=$PWD/build/packages

# The MinGW-w64 compilers and zlib.
scripts/install-deps.sh
for preset in mingw64 mingw32; do
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$jobs"
done

# CPack installs each (build folder; project; component; folder in the zip) in turn.
project=DataMatrixPlugin
projects=""
for component in documentation license devdocs; do
    projects+="${projects:+;}$PWD/build/mingw64;$project;$component;/"
done
for pair in mingw64:x86-64 mingw32:i686; do
    for component in runtime host development; do
        projects+=";$PWD/build/${pair%%:*};$project;$component;/${pair##*:}"
    done
done
rm -rf "$out/_CPack_Packages"
cpack --config build/mingw64/CPackConfig.cmake -G ZIP -B "$out" -D "CPACK_INSTALL_CMAKE_PROJECTS=$projects"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' build/mingw64/CMakeCache.txt)
zip=$out/datamatrix-pmp-$version-windows.zip
cmake -DZIP="$zip" -DEXPECTED="$PWD/tests/package/windows-zip-files.txt" -DVERSION="$version" \
    -P tests/package/WindowsZip.cmake
echo "$zip"
