#!/usr/bin/env bash
# libpng for the Windows cross builds, which Debian does not ship for MinGW-w64: Debian's source
# package (with Debian's patches), fetched once with apt-get source (needs deb-src entries, which
# scripts/install-deps.sh adds), built as a static library against Debian's libz-mingw-w64-dev and
# installed into build/cross-deps/<triplet>, where cmake/toolchains/mingw-w64-common.cmake looks.
#   scripts/build-cross-libpng.sh [PRESET...]   (mingw64, mingw32; default both)
set -euo pipefail
cd "$(dirname "$0")/.."
deps=$PWD/build/cross-deps
sources=$deps/src
if ! compgen -G "$sources/libpng1.6-*/CMakeLists.txt" >/dev/null; then
    rm -rf "$sources"
    mkdir -p "$sources"
    # The newest version the index lists is not always on the mirror yet (a security update's
    # source may lag behind its index): take the newest that downloads.
    fetched=0
    for version in $(apt-cache showsrc libpng1.6 | awk '/^Version:/ { print $2 }' | sort -rV); do
        if (cd "$sources" && apt-get source -qq "libpng1.6=$version" >/dev/null 2>&1); then
            fetched=1
            break
        fi
        rm -rf "${sources:?}"/*
    done
    if [ $fetched = 0 ]; then
        echo "build-cross-libpng.sh: no version of Debian's libpng1.6 source package could be fetched" >&2
        exit 1
    fi
fi
source_dir=$(compgen -G "$sources/libpng1.6-*/CMakeLists.txt" | head -n 1)
source_dir=${source_dir%/CMakeLists.txt}

presets=("$@")
if [ ${#presets[@]} -eq 0 ]; then
    presets=(mingw64 mingw32)
fi
for preset in "${presets[@]}"; do
    case $preset in
        mingw64) triplet=x86_64-w64-mingw32 toolchain=mingw-w64-x86_64.cmake ;;
        mingw32) triplet=i686-w64-mingw32 toolchain=mingw-w64-i686.cmake ;;
        *) echo "build-cross-libpng.sh: no libpng needed for '$preset'" >&2; exit 2 ;;
    esac
    prefix=$deps/$triplet
    if [ -f "$prefix/lib/libpng16.a" ]; then
        continue
    fi
    echo "=== libpng $(basename "$source_dir") for $triplet ==="
    build=$deps/build-$triplet
    rm -rf "$build"
    cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchains/$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF >/dev/null
    cmake --build "$build" >/dev/null
    cmake --install "$build" >/dev/null
    rm -rf "$build"
done
