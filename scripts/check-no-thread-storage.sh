#!/usr/bin/env bash
# Fails when a plug-in library has thread-local storage that is allocated on a thread's first use:
# the system allocates it from the heap then and ends the process when it cannot. On Linux that is
# the dynamic model of a library loaded at run time (its accesses call __tls_get_addr or go through
# TLS descriptors); the initial-exec model (a TLS segment and the STATIC_TLS flag) lives in the
# static block every thread is created with, and its accesses are plain loads and stores. On
# Windows it is the emulated kind of MinGW (__emutls_get_address), where native thread-local
# storage is allocated when the DLL loads and when a thread starts, which fail instead. (MinGW's
# emulated variables are named __emutls_v.NAME.)
# usage: check-no-thread-storage.sh LIBRARY [OBJDUMP]   (OBJDUMP: the MinGW toolchain's, for a DLL)
set -euo pipefail
library=${1:?usage: check-no-thread-storage.sh LIBRARY [OBJDUMP]}
objdump=${2:-objdump}

if [ "$(head -c 4 "$library" | od -An -c | tr -d ' ')" = '177ELF' ]; then
    static=$(readelf -dW "$library" | awk '$2 == "(FLAGS)" && / STATIC_TLS/ { print "yes" }')
    found=$( (readelf -lW "$library" | awk -v static="$static" '$1 == "TLS" && static != "yes" { print "a TLS segment of the dynamic model" }'
              # i386 calls ___tls_get_addr, the others __tls_get_addr.
              nm -D --undefined-only "$library" | awk '$2 ~ /^_+tls_get_addr/ { print "calls of __tls_get_addr" }'
              readelf -rW "$library" | awk '$3 ~ /TLS_?DESC/ { print "TLS descriptors" }') | sort -u)
else
    found=$("$objdump" -t "$library" | awk '/__emutls_(get_address$|v\.)/ { found = 1 }
                                             END { if (found) print "emulated thread-local storage" }')
fi
if [ -n "$found" ]; then
    echo "$library has thread-local storage allocated at a thread's first use:" $found >&2
    exit 1
fi
echo "$library has no thread-local storage allocated at a thread's first use"
