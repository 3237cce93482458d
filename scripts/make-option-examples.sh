#!/usr/bin/env bash
# Renders the example image of each symbol option (README, "Symbol options") with pmphost into
# docs/options/, at 3 pixels a module, and checks each with pmphost encode --explain.
#   scripts/make-option-examples.sh
# DMX_BUILD_DIR chooses the build folder (default build/release); it is built when needed.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${DMX_BUILD_DIR:-build/release}
out=docs/options

cmake --preset release -B "$build" >/dev/null
cmake --build "$build" --target pmphost datamatrix_pmp >/dev/null
mkdir -p "$out"

# file name | options | message
examples=(
    "shape-rectangle|--shape rectangle|PART 4711-0815"
    "shape-dmre|--shape dmre|https://example.com/products/4711-0815?lot=2026-12&serial=000815"
    "size-8x96|--size 8x96|LOT 2026-12 SERIAL 000815"
    "encodation-c40|--encodation c40|PART 4711 0815"
    "encodation-minimal|--encodation minimal|UNH+1+ORDERS:D:96A:UN:EAN008'BGM+220+4711'"
    "eci-utf8|--utf8|Grüße aus Köln"
    "structured-append|--structured-append 1/2/4711|first half of a long message"
    "reader-programming|--reader-programming|SETUP BEEP ON"
)
for example in "${examples[@]}"; do
    IFS='|' read -r name options message <<<"$example"
    # shellcheck disable=SC2086 # the options are words
    size=$("$build/host/pmphost" encode --module-px 3 $options --explain -o "$out/$name.png" "$message" | head -n 1)
    echo "$out/$name.png: $options -> ${size%%:*}"
done
