#!/usr/bin/env bash
# A Python user's first symbol: installs what the build needs, builds and installs the Python
# package into build/python-venv, and encodes a message with it to build/python-example.png.
#   scripts/python-example.sh [MESSAGE]
set -euo pipefail
cd "$(dirname "$0")/.."
message=${1:-Hello from Python}

python=$(scripts/install-python-package.sh)
"$python" - "$message" build/python-example.png <<'PYTHON'
import sys

import datamatrix_pmp

symbol = datamatrix_pmp.encode(sys.argv[1])
symbol.save(sys.argv[2])
print(f"datamatrix_pmp {datamatrix_pmp.__version__}: {symbol.rows} x {symbol.cols} modules, "
      f"{symbol.width} x {symbol.height} pixels in {sys.argv[2]}")
PYTHON
echo "Python with datamatrix_pmp installed: $python"
