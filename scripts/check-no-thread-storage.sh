#!/usr/bin/env bash
# Fails when a plug-in library has thread-local storage that is allocated on a thread's first use:
# the system allocates it from the heap then and ends the process when it cannot. On Linux that is
# any thread-local storage of a library loaded at run time (a TLS program header; its accesses call
# __tls_get_addr); on Windows the emulated kind of MinGW (__emutls_get_address), where native
# thread-local storage is allocated when the DLL loads and when a thread starts, which fail instead.
# (MinGW's emulated variables are named __emutls_v.NAME.)
# usage: check-no-thread-storage.sh LIBRARY [OBJDUMP]   (OBJDUMP: the MinGW toolchain's, for a DLL)
set -euo pipefail
library=${1:?usage: check-no-thread-storage.sh LIBRARY [OBJDUMP]}
objdump=${2:-objdump}

if [ "$(head -c 4 "$library" | od -An -c | tr -d ' ')" = '177ELF' ]; then
    found=$( (readelf -lW "$library" | awk '$1 == "TLS" { print "a TLS segment" }'
              nm -D --undefined-only "$library" | awk '$2 ~ /^__tls_get_addr/ { print "calls of __tls_get_addr" }') | sort -u)
else
    found=$("$objdump" -t "$library" | awk '/__emutls_(get_address$|v\.)/ { found = 1 }
                                             END { if (found) print "emulated thread-local storage" }')
fi
if [ -n "$found" ]; then
    echo "$library has thread-local storage allocated at a thread's first use:" $found >&2
    exit 1
fi
echo "$library has no thread-local storage allocated at a thread's first use"
