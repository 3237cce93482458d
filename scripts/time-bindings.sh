#!/usr/bin/env bash
# The time of one encode of the same messages through the native plug-in (the function table,
# bench/MessageEncodeTimer.cpp), the Python package and the npm package in Node.js, in
# microseconds; the bindings' figures include building the request and copying the image out.
# Needs build/release (with benchmarks), the Python package (scripts/install-python-package.sh)
# and build/wasm/package (scripts/build-wasm.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
python=${DMX_PYTHON_VENV:-build/python-venv}/bin/python
folder=build/binding-times
mkdir -p "$folder"
cmake --build build/release --target dmx_encode_timer >/dev/null

# The messages: a short text, a line of capitals and digits, a kilobyte of mixed bytes.
printf 'Hello, world' >"$folder/short"
printf 'ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789%.0s' 1 2 3 >"$folder/capitals"
awk 'BEGIN { for (i = 0; i < 1000; i++) printf "%c", 32 + (i * 37) % 95 }' >"$folder/kilobyte"
files=("$folder/short" "$folder/capitals" "$folder/kilobyte")

build/release/bench/dmx_encode_timer "${files[@]}" | sed 's/^/native /'
"$python" - "${files[@]}" <<'PYTHON' | sed 's/^/python /'
import sys
import timeit

import datamatrix_pmp

for path in sys.argv[1:]:
    message = open(path, "rb").read()
    datamatrix_pmp.encode(message)
    count, seconds = timeit.Timer(lambda: datamatrix_pmp.encode(message)).autorange()
    count, seconds = count * 5, timeit.Timer(lambda: datamatrix_pmp.encode(message)).timeit(count * 5)
    print(f"{path} {seconds / count * 1e6:.2f}")
PYTHON
node --input-type=module - "${files[@]}" <<'JAVASCRIPT' | sed 's/^/wasm /'
import { readFileSync } from 'node:fs';
import { encode } from './build/wasm/package/index.mjs';

for (const path of process.argv.slice(2)) {
  const message = new Uint8Array(readFileSync(path));
  await encode(message);
  let count = 0;
  const start = process.hrtime.bigint();
  while (process.hrtime.bigint() - start < 500_000_000n) {
    for (let i = 0; i < 100; i++) {
      await encode(message);
    }
    count += 100;
  }
  console.log(`${path} ${(Number(process.hrtime.bigint() - start) / 1000 / count).toFixed(2)}`);
}
JAVASCRIPT
