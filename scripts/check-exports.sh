#!/usr/bin/env bash
# Fails unless the shared library exports exactly one defined dynamic symbol: GetCorvanePMPInterface.
set -euo pipefail
library=${1:?usage: check-exports.sh LIBRARY}
exported=$(nm -D --defined-only "$library" | awk 'NF >= 3 { print $3 }' | sort -u)
if [ "$exported" != "GetCorvanePMPInterface" ]; then
    echo "unexpected dynamic exports of $library:" >&2
    echo "$exported" >&2
    exit 1
fi
echo "$library exports only GetCorvanePMPInterface"
