#!/usr/bin/env bash
# A JavaScript user's first symbol: installs what the build needs, builds the npm package into
# build/wasm/package, and encodes a message with it in Node.js to build/wasm/example.png and .svg.
#   scripts/wasm-example.sh [MESSAGE]
set -euo pipefail
cd "$(dirname "$0")/.."
message=${1:-Hello from JavaScript}

scripts/install-deps.sh wasm
scripts/build-wasm.sh
node --input-type=module - "$message" <<'JAVASCRIPT'
import { writeFileSync } from 'node:fs';
import { encode, version } from './build/wasm/package/index.mjs';

const symbol = await encode(process.argv[2]);
writeFileSync('build/wasm/example.png', symbol.toPNG());
writeFileSync('build/wasm/example.svg', symbol.toSVG());
console.log(`datamatrix-pmp ${version}: ${symbol.rows} x ${symbol.cols} modules in build/wasm/example.png and .svg`);
JAVASCRIPT
