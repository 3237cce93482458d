#!/usr/bin/env bash
# The Python package, the npm package and the web page, each tested as its users get it: pytest on
# the package pip installed, node's test runner on build/wasm/package (its pixels compared with
# the native plug-in's through pmphost, PMPHOST or the one in build/release), and the page in
# Debian's Chromium driven by playwright-core (installed with npm ci from web/package-lock.json).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh bindings
echo "=== Python package ==="
python=$(scripts/install-python-package.sh)
"$python" -m pytest -q -p no:cacheprovider python/tests
echo "=== npm package ==="
scripts/build-wasm.sh
DMX_WASM_REQUIRE_PMPHOST=1 node --test wasm/test/
echo "=== web page in Chromium ==="
npm ci --prefix web --no-audit --no-fund
node --test web/test/
