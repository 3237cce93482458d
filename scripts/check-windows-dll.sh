#!/usr/bin/env bash
# Fails unless a Windows plug-in DLL exports exactly one name, GetCorvanePMPInterface (undecorated,
# no ordinal-only entries), imports nothing but Windows system DLLs (so the C and C++ runtimes were
# linked in statically), and imports DisableThreadLibraryCalls, which its DllMain calls on attach.
# usage: check-windows-dll.sh DLL [OBJDUMP]   (OBJDUMP: the MinGW toolchain's objdump)
set -euo pipefail
dll=${1:?usage: check-windows-dll.sh DLL [OBJDUMP]}
objdump=${2:-objdump}

# DLLs that every Windows installation provides; the plug-in may import from these only.
system_dlls='^(kernel32|msvcrt|ntdll|user32|advapi32|gdi32|shell32|ole32|oleaut32|ws2_32|bcrypt|ucrtbase|api-ms-win-[a-z0-9-]+)\.dll$'

dump=$("$objdump" -p "$dll")

# "[Ordinal/Name Pointer] Table" lists the exported names; the export address table every entry,
# named or not.
names=$(awk '/^\[Ordinal\/Name Pointer\] Table/ { on = 1; next } on && NF == 0 { on = 0 }
             on { print $NF }' <<<"$dump")
entries=$(awk '/^Export Address Table -- Ordinal Base/ { on = 1; next } on && NF == 0 { on = 0 }
               on { count++ } END { print count + 0 }' <<<"$dump")
imports=$(awk '/DLL Name:/ { print $3 }' <<<"$dump")

status=0
if [ "$names" != "GetCorvanePMPInterface" ] || [ "$entries" != 1 ]; then
    echo "unexpected exports of $dll ($entries entries):" $names >&2
    status=1
fi
foreign=$(grep -viE "$system_dlls" <<<"$imports" || true)
if [ -n "$foreign" ]; then
    echo "non-system imports of $dll:" $foreign >&2
    status=1
fi
if ! grep -qE '^\s+[0-9a-f]+\s+[0-9]+\s+DisableThreadLibraryCalls$' <<<"$dump"; then
    echo "$dll does not import DisableThreadLibraryCalls" >&2
    status=1
fi
if [ "$status" -eq 0 ]; then
    echo "$dll exports only GetCorvanePMPInterface, imports DisableThreadLibraryCalls and only system DLLs:" $imports
fi
exit "$status"
