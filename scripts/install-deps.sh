#!/usr/bin/env bash
# Installs the Debian packages that are missing:
#   scripts/install-deps.sh build     what the Release build of the plug-in and pmphost needs
#   scripts/install-deps.sh package   that, and what scripts/package-deb.sh needs
#   scripts/install-deps.sh python    that of package, and what pip install ./python needs
#   scripts/install-deps.sh wasm      that of package, and what scripts/build-wasm.sh needs
#   scripts/install-deps.sh bindings  both, and what their tests and the web page's need
#   scripts/install-deps.sh           everything the whole test suite needs as well
set -euo pipefail
mode=${1:-all}
# python3 runs the test suite's source checks (scripts/check-layers.py).
packages=(cmake ninja-build g++ lld pkg-config zlib1g-dev libpng-dev libgtest-dev libbenchmark-dev python3)
# The Debian packages: dpkg-shlibdeps reads their dependencies from the binaries, which CPack finds
# with file; lintian checks them.
if [ "$mode" != build ]; then
    packages+=(dpkg-dev file lintian)
fi
# The Python package: pip in a venv that sees Debian's modules, pybind11, Pillow and numpy.
case $mode in
    python | bindings | all)
        packages+=(python3-venv python3-setuptools python3-wheel python3-dev pybind11-dev python3-numpy
                   python3-pil) ;;
esac
# The WebAssembly build. Node.js and npm come from Debian unless the machine has its own (Debian's
# npm would not install beside another Node.js).
case $mode in
    wasm | bindings | all)
        packages+=(emscripten)
        command -v node >/dev/null || packages+=(nodejs)
        command -v npm >/dev/null || packages+=(npm) ;;
esac
# Their tests: pytest, Chromium for the web page, dmtxread to read the symbols back.
case $mode in
    bindings | all) packages+=(python3-pytest chromium dmtx-utils) ;;
esac
if [ "$mode" = all ]; then
    packages+=(clang libclang-rt-14-dev libzxing-dev libdmtx-dev ghostscript valgrind binutils)
    # Cross builds (scripts/test-cross.sh): -m32, MinGW-w64 with the posix thread model, wine for both.
    packages+=(g++-multilib g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix wine wine64 wine32:i386)
    # pmphost.exe's PNG output: zlib for MinGW-w64, its PNG read back by Netpbm.
    packages+=(libz-mingw-w64-dev netpbm)
fi

update_needed=0
missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "installing: ${missing[*]}"
    if [[ " ${missing[*]}" == *:i386* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
        dpkg --add-architecture i386
    fi
    update_needed=1
fi
if [ "$update_needed" = 1 ]; then
    apt-get update -qq
fi
if [ ${#missing[@]} -gt 0 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
