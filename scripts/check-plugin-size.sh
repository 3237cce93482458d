#!/usr/bin/env bash
# Fails when the plug-in built in BUILD_DIR, stripped, is larger than LIMIT_BYTES, and then lists
# its section sizes. The build's own file is left as it is: a copy is stripped (STRIP names another
# strip program; GNU strip reads the Windows DLLs too).
#   scripts/check-plugin-size.sh BUILD_DIR LIMIT_BYTES
set -euo pipefail
usage="usage: check-plugin-size.sh BUILD_DIR LIMIT_BYTES"
build=${1:?$usage}
limit=${2:?$usage}
if [[ ! $limit =~ ^[0-9]+$ ]]; then
    echo "check-plugin-size.sh: LIMIT_BYTES must be a whole number of bytes, not '$limit'" >&2
    exit 2
fi
library=
for candidate in "$build/src/libdatamatrix_pmp.so" "$build/bin/datamatrix_pmp.dll"; do
    if [ -f "$candidate" ]; then
        library=$candidate
        break
    fi
done
if [ -z "$library" ]; then
    echo "check-plugin-size.sh: no plug-in in $build (src/libdatamatrix_pmp.so or bin/datamatrix_pmp.dll)" >&2
    exit 2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stripped=$work/$(basename "$library")
"${STRIP:-strip}" -o "$stripped" "$library"
bytes=$(stat -c %s "$stripped")
if [ "$bytes" -gt "$limit" ]; then
    echo "$library: $bytes bytes stripped, more than the limit of $limit bytes" >&2
    (cd "$work" && size -A "$(basename "$stripped")") >&2
    exit 1
fi
echo "$library: $bytes bytes stripped, within the limit of $limit bytes"
