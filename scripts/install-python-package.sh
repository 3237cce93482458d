#!/usr/bin/env bash
# Builds the Python package offline and installs it into a virtual environment of Debian's Python
# that also sees Debian's modules (Pillow, numpy, pytest):
#   pip install --no-build-isolation --no-index ./python
# DMX_PYTHON_VENV chooses the environment (default build/python-venv); it prints its python.
set -euo pipefail
cd "$(dirname "$0")/.."
venv=${DMX_PYTHON_VENV:-build/python-venv}

scripts/install-deps.sh python >&2
if [ ! -x "$venv/bin/python" ]; then
    /usr/bin/python3 -m venv --system-site-packages "$venv"
fi
"$venv/bin/pip" install --quiet --no-build-isolation --no-index --no-deps --force-reinstall ./python >&2
echo "$venv/bin/python"
