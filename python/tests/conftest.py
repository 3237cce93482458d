import shutil
import subprocess

import pytest


@pytest.fixture(scope="session")
def decode(tmp_path_factory):
    """Reads a symbol image file back with libdmtx's dmtxread, a decoder of its own: the bytes."""
    reader = shutil.which("dmtxread")
    if reader is None:
        pytest.skip("dmtxread (Debian's dmtx-utils) is not installed")
    folder = tmp_path_factory.mktemp("decoded")

    def read(symbol, suffix="png"):
        path = folder / f"symbol.{suffix}"
        symbol.save(path)
        return subprocess.run([reader, "--stop-after=1", str(path)], check=True, capture_output=True,
                              timeout=60).stdout

    return read
