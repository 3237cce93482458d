"""Data Matrix (ECC 200) symbols, made by the Data Matrix barcode plug-in.

    >>> import datamatrix_pmp
    >>> symbol = datamatrix_pmp.encode("Hello, world", shape="rectangle")
    >>> symbol.rows, symbol.cols
    (12, 26)
    >>> symbol.save("hello.png")

encode() takes the plug-in's options by their Python names and returns a Symbol; a request the
plug-in refuses raises EncodeError with the plug-in's result code. Encoding releases the GIL, so
threads encode in parallel.
"""

from __future__ import annotations

import os
from typing import TYPE_CHECKING, Any, Callable, Dict, List, NamedTuple, Optional, Sequence, Tuple, Union

from . import _native

if TYPE_CHECKING:
    import numpy
    import numpy.typing
    import PIL.Image

__all__ = ["EncodeError", "Symbol", "SymbolSize", "encode", "sizes", "__version__"]

_native.load(os.path.join(os.path.dirname(os.path.abspath(__file__)), _native.PLUGIN_FILE_NAME))

#: The release of the package, which is the plug-in's.
__version__: str = _native.VERSION

Data = Union[str, bytes, bytearray, memoryview]
_INT32 = (-(2**31), 2**31 - 1)


class EncodeError(Exception):
    """The plug-in made no symbol: code is its result code, name the code's name."""

    def __init__(self, code: int) -> None:
        self.code: int = code
        self.name: str = _native.result_name(code)
        super().__init__(f"{_native.result_meaning(code)} [result {code}, {self.name}]")


class SymbolSize(NamedTuple):
    """One of the 48 Data Matrix sizes, rows first."""

    rows: int
    cols: int
    shape: str  # "square", "rectangle" (ISO/IEC 16022) or "dmre" (ISO/IEC 21471)
    data_codewords: int


def sizes() -> List[SymbolSize]:
    """The 48 sizes: 24 squares, 6 rectangles, 18 DMRE rectangles, each as size= takes it."""
    return [SymbolSize(*size) for size in _native.sizes()]


class Symbol:
    """A symbol in its image: rows x cols modules centred in width x height pixels, with at least
    one module of light quiet zone on every side."""

    def __init__(self, native: _native.NativeSymbol) -> None:
        self._native = native

    @property
    def rows(self) -> int:
        return int(self._native.rows)

    @property
    def cols(self) -> int:
        return int(self._native.cols)

    @property
    def width(self) -> int:
        """Image width in pixels."""
        return int(self._native.width)

    @property
    def height(self) -> int:
        """Image height in pixels."""
        return int(self._native.height)

    @property
    def module_px(self) -> int:
        """Pixels a module."""
        return int(self._native.module_px)

    def __repr__(self) -> str:
        return f"<Symbol {self.rows}x{self.cols}, {self.width}x{self.height} px>"

    def to_pil(self) -> "PIL.Image.Image":
        """The image as a Pillow image of mode "1" (needs Pillow)."""
        from PIL import Image

        return Image.frombytes("1", (self.width, self.height), self._native.pixels, "raw", "1",
                               self._native.bytes_per_row)

    def to_numpy(self) -> "numpy.typing.NDArray[numpy.bool_]":
        """The image as a height x width array of bool, True for light (as numpy.asarray(to_pil())),
        needs numpy."""
        import numpy

        packed = numpy.frombuffer(self._native.pixels, dtype=numpy.uint8)
        rows = packed.reshape(self.height, self._native.bytes_per_row)
        return numpy.unpackbits(rows, axis=1, count=self.width).astype(bool)

    def svg(self) -> str:
        """An SVG document of the symbol in its image, its physical size at the resolution."""
        return str(self._native.svg())

    def png(self) -> bytes:
        """A 1-bit PNG file of the image, with its resolution."""
        return bytes(self._native.png())

    def pbm(self) -> bytes:
        """A binary PBM file of the image."""
        return bytes(self._native.pbm())

    def pdf(self) -> bytes:
        """A one-page PDF of the symbol, the page the image's physical size, dated now or by the
        environment's SOURCE_DATE_EPOCH (as pmphost's, whose writer it is)."""
        return bytes(self._native.pdf())

    def _svg_bytes(self) -> bytes:
        return self.svg().encode("utf-8")

    def save(self, path: Union[str, "os.PathLike[str]"], format: Optional[str] = None) -> None:
        """Writes the image to path in the format of its extension (png, svg, pbm, pdf), or format."""
        kind = (format or os.path.splitext(os.fspath(path))[1].lstrip(".")).lower()
        writers: Dict[str, Callable[[], bytes]] = {"png": self.png, "pbm": self.pbm, "pdf": self.pdf,
                                                  "svg": self._svg_bytes}
        if kind not in writers:
            raise ValueError(f"cannot save {os.fspath(path)!r}: the format must be png, svg, pbm or pdf")
        with open(path, "wb") as file:
            file.write(writers[kind]())


def _message_bytes(data: Data) -> bytes:
    if isinstance(data, str):
        return data.encode("utf-8")
    if isinstance(data, (bytes, bytearray, memoryview)):
        return bytes(data)
    raise TypeError(f"data must be str or bytes-like, not {type(data).__name__}")


def _text(name: str, value: Any) -> Optional[str]:
    if value is None or isinstance(value, str):
        return value
    raise TypeError(f"{name} must be a str, not {type(value).__name__}")


def _numbers(name: str, value: Any, separator: str, count: int) -> Optional[str]:
    """A size or a Structured Append sequence, given as text or as a tuple of ints."""
    if isinstance(value, tuple):
        if len(value) != count or not all(isinstance(n, int) and not isinstance(n, bool) for n in value):
            raise TypeError(f"{name} must be a str or a tuple of {count} ints")
        return separator.join(str(n) for n in value)
    return _text(name, value)


def _names(name: str, value: Any) -> Optional[str]:
    """A list of names, given as comma-separated text or as a sequence of str."""
    if isinstance(value, (list, tuple)):
        if not all(isinstance(n, str) for n in value):
            raise TypeError(f"{name} must be a str or a sequence of str")
        return ",".join(value)
    return _text(name, value)


def _int32(name: str, value: Optional[int]) -> Optional[int]:
    if value is None:
        return None
    if isinstance(value, bool) or not isinstance(value, int):
        raise TypeError(f"{name} must be an int, not {type(value).__name__}")
    if not _INT32[0] <= value <= _INT32[1]:
        raise ValueError(f"{name} {value} does not fit the plug-in's 32-bit integer")
    return value


def encode(
    data: Data,
    *,
    gs1: bool = False,
    profile: Optional[str] = None,
    gs1_syntax: Optional[str] = None,
    shape: Optional[str] = None,
    size: Union[str, Tuple[int, int], None] = None,
    encodation: Optional[str] = None,
    eci: Optional[int] = None,
    structured_append: Union[str, Tuple[int, int, int], None] = None,
    reader_programming: bool = False,
    encodation_schemes: Union[str, Sequence[str], None] = None,
    symbol_size_min: Union[str, Tuple[int, int], None] = None,
    symbol_size_max: Union[str, Tuple[int, int], None] = None,
    interleave144: Optional[str] = None,
    module_px: Optional[int] = None,
    module_width: Optional[float] = None,
    resolution: Optional[float] = None,
    width: float = 0.0,
    height: float = 0.0,
) -> Symbol:
    """Encodes data (str as UTF-8, or bytes as they are) into a Data Matrix symbol.

    gs1: data is a GS1 element string, "(01)09501101530003(10)AB1".
    profile: the application the label is made for, whose rules it follows and whose module size
    it takes unless module_px or module_width gives one: "gs1-healthcare", "gs1-retail-pos",
    "gs1-dl-pos", "gs1-logistics", "eu-fmd", "udi-gs1", "udi-hibc", "ifa-ppn".
    gs1_syntax: how gs1 checks the string: "legacy" (the plug-in's built-in AI table, the default)
    or "dictionary" (the GS1 Barcode Syntax Dictionary: check digits, dates, associations, ...).
    shape: "square" (the default choice), "rectangle", "any" or "dmre".
    size: exactly this size, "16x48" or (16, 48), rows first; see sizes().
    encodation: "auto" (default), "minimal", "ascii", "c40", "text", "x12", "edifact", "base256".
    eci: an Extended Channel Interpretation, 26 for UTF-8 (not with gs1).
    structured_append: "P/T/ID" or (P, T, ID): symbol P of T carrying one message, file ID.
    reader_programming: a Reader Programming symbol.
    encodation_schemes: the schemes the minimal encodation may use, "c40,base256" or
    ("c40", "base256"); the automatic choice becomes the minimal one under the list.
    symbol_size_min, symbol_size_max: no size of the shape that holds fewer (more) data codewords
    than this one, as size takes it.
    interleave144: "iso" (default) or "compat": the error correction order of 144 x 144 that early
    encoders wrote.
    module_px: whole pixels a module; otherwise module_width in units (default 0.01333333 inch,
    4 pixels at 300 a unit).
    resolution: pixels per unit, 300 when None (the unit is the inch for the image files).
    width, height: the image size in units; 0 makes the symbol with a one-module quiet zone.

    Values are checked by the plug-in: one it refuses raises EncodeError (BAD_ARGUMENT for an
    option, MESSAGE_TOO_BIG, BAD_DATA for a GS1 string, ...). A value of the wrong Python type
    raises TypeError."""
    # Positional: pybind11 matches keywords by name on every call, which costs more than the encode.
    code, native = _native.encode(
        _message_bytes(data),
        bool(gs1),
        _text("profile", profile),
        _text("gs1_syntax", gs1_syntax),
        _text("shape", shape),
        _numbers("size", size, "x", 2),
        _text("encodation", encodation),
        _int32("eci", eci),
        _numbers("structured_append", structured_append, "/", 3),
        bool(reader_programming),
        _names("encodation_schemes", encodation_schemes),
        _numbers("symbol_size_min", symbol_size_min, "x", 2),
        _numbers("symbol_size_max", symbol_size_max, "x", 2),
        _text("interleave144", interleave144),
        _int32("module_px", module_px),
        None if module_width is None else float(module_width),
        300.0 if resolution is None else float(resolution),
        float(width),
        float(height),
    )
    if native is None:
        raise EncodeError(code)
    return Symbol(native)
