#!/usr/bin/env bash
# The main job on a fresh machine: installs what the build needs, builds the plug-in and the
# reference host pmphost, and encodes an example message to a PNG with it.
#   scripts/encode-example.sh [MESSAGE]
# DMX_BUILD_DIR chooses the build folder (default build/release).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${DMX_BUILD_DIR:-build/release}
message=${1:-Hello from pmphost}

scripts/install-deps.sh build
cmake --preset release -B "$build" >/dev/null
cmake --build "$build" --target pmphost datamatrix_pmp

"$build/host/pmphost" info
"$build/host/pmphost" encode --preview -o "$build/example.png" "$message"
echo "The symbol of \"$message\" is in $build/example.png (300 pixels per inch)."
