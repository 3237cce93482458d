#!/usr/bin/env python3
"""Checks that a Windows DLL or EXE carries a version resource of the given version.

    check-version-resource.py FILE VERSION

The fixed part (VS_FIXEDFILEINFO, found by its signature) must give VERSION.0 as both the file and
the product version, and the strings "FileVersion" and "ProductVersion" must be VERSION. Exits 1
naming what is missing or different."""

import re
import struct
import sys

FIXED_INFO_SIGNATURE = struct.pack("<I", 0xFEEF04BD)


def utf16(text):
    return text.encode("utf-16-le")


def string_value(data, key):
    """The value of a version string: after the key and its NUL, padded to 4 bytes, up to a NUL."""
    match = re.search(re.escape(utf16(key) + b"\0\0") + b"(?:\0\0)?((?:[^\0].|\0[^\0])*?)\0\0", data, re.S)
    return match.group(1).decode("utf-16-le", "replace") if match else None


def main():
    path, version = sys.argv[1], sys.argv[2]
    with open(path, "rb") as binary:
        data = binary.read()
    faults = []
    start = data.find(FIXED_INFO_SIGNATURE)
    if start < 0:
        faults.append("no VS_FIXEDFILEINFO")
    else:
        file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<4I", data, start + 8)
        parts = [int(part) for part in version.split(".")] + [0]
        expected = ((parts[0] << 16) | parts[1], (parts[2] << 16) | parts[3])
        if (file_ms, file_ls) != expected or (product_ms, product_ls) != expected:
            faults.append(f"fixed version {file_ms >> 16}.{file_ms & 0xFFFF}.{file_ls >> 16}.{file_ls & 0xFFFF}")
    for key in ("FileVersion", "ProductVersion"):
        value = string_value(data, key)
        if value != version:
            faults.append(f"{key} {value!r}")
    if faults:
        print(f"{path}: not a version resource of {version}: {', '.join(faults)}")
        return 1
    print(f"{path}: version resource {version}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
