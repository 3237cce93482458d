# Types of the module's native half (src/_native.cpp); the package's API is in __init__.py.
from typing import List, Optional, Tuple

VERSION: str
PLUGIN_FILE_NAME: str

class NativeSymbol:
    width: int
    height: int
    rows: int
    cols: int
    module_px: int
    left: int
    top: int
    bytes_per_row: int
    pixels: bytes
    def png(self) -> bytes: ...
    def pbm(self) -> bytes: ...
    def pdf(self) -> bytes: ...
    def svg(self) -> str: ...

def load(path: str) -> None: ...
def encode(
    data: bytes,
    gs1: bool,
    profile: Optional[str],
    gs1_syntax: Optional[str],
    shape: Optional[str],
    size: Optional[str],
    encodation: Optional[str],
    eci: Optional[int],
    structured_append: Optional[str],
    reader_programming: bool,
    encodation_schemes: Optional[str],
    symbol_size_min: Optional[str],
    symbol_size_max: Optional[str],
    interleave144: Optional[str],
    module_px: Optional[int],
    module_width: Optional[float],
    resolution: float,
    width: float,
    height: float,
) -> Tuple[int, Optional[NativeSymbol]]: ...
def result_name(code: int) -> str: ...
def result_meaning(code: int) -> str: ...
def sizes() -> List[Tuple[int, int, str, int]]: ...
