#!/usr/bin/env bash
# Installs the Debian packages that are missing:
#   scripts/install-deps.sh build   what the Release build of the plug-in and pmphost needs
#   scripts/install-deps.sh         everything the whole test suite needs as well
set -euo pipefail
packages=(cmake ninja-build g++ pkg-config libpng-dev libcairo2-dev libgtest-dev libbenchmark-dev)
if [ "${1:-all}" != build ]; then
    packages+=(clang lld libclang-rt-14-dev libzxing-dev libdmtx-dev ghostscript valgrind binutils)
    # Cross builds (scripts/test-cross.sh): -m32, MinGW-w64 with the posix thread model, wine for both.
    packages+=(g++-multilib g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix wine wine64 wine32:i386)
fi
missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "installing: ${missing[*]}"
    if [[ " ${missing[*]}" == *:i386* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
        dpkg --add-architecture i386
    fi
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
