#!/usr/bin/env bash
# The web page for a browser user: installs what the build needs, builds build/wasm/site and serves
# it on this machine only, at http://127.0.0.1:PORT/ (default 8000), until Ctrl-C.
#   scripts/serve-web.sh [PORT]
set -euo pipefail
cd "$(dirname "$0")/.."
port=${1:-8000}

scripts/install-deps.sh wasm
scripts/build-wasm.sh
echo "Open http://127.0.0.1:$port/ in a browser (Ctrl-C stops the server)."
exec python3 -m http.server --bind 127.0.0.1 --directory build/wasm/site "$port"
