#!/usr/bin/env bash
# Builds the plug-in and the reference host, then shows the plug-in's identity.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target pmphost datamatrix_pmp
build/release/host/pmphost info
