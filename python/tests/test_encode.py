import importlib.metadata
import re
from pathlib import Path

import pytest

import datamatrix_pmp as dm

ROOT = Path(__file__).resolve().parents[2]

# (data, options, decoded bytes, (rows, cols) or None for the smallest square that holds it)
DECODE_CASES = [
    ("Hello, world", {}, b"Hello, world", (16, 16)),
    ("PART 4711-0815", {"shape": "rectangle"}, b"PART 4711-0815", (8, 32)),
    ("16x48", {"size": (16, 48)}, b"16x48", (16, 48)),
    ("ABCDEFGHIJKLMNOP", {"encodation": "c40", "size": "18x18"}, b"ABCDEFGHIJKLMNOP", (18, 18)),
    (bytes(range(256)), {"encodation": "base256"}, bytes(range(256)), None),
    ("(01)09501101530003(10)AB1", {"gs1": True}, b"010950110153000310AB1", None),
    ("scaled", {"module_px": 3}, b"scaled", None),
    ("wide", {"module_width": 0.02, "resolution": 150, "width": 1.0, "height": 0.5}, b"wide", None),
    ("Hello", {"symbol_size_min": (20, 20)}, b"Hello", (20, 20)),
    ("PART 4711", {"shape": "rectangle", "symbol_size_min": "12x26", "symbol_size_max": "12x26"}, b"PART 4711",
     (12, 26)),
    ("C40 AND TEXT 123", {"encodation_schemes": ("c40", "text")}, b"C40 AND TEXT 123", None),
    ("(01)09501101530003(10)AB1", {"gs1": True, "gs1_syntax": "dictionary"}, b"010950110153000310AB1", None),
]


@pytest.mark.parametrize("data,options,decoded,size", DECODE_CASES)
def test_symbols_decode_to_their_message(decode, data, options, decoded, size):
    symbol = dm.encode(data, **options)
    assert decode(symbol) == decoded
    if size is not None:
        assert (symbol.rows, symbol.cols) == size


def test_str_is_sent_as_utf8_and_eci_is_written(decode):
    plain = dm.encode("Grüße")
    marked = dm.encode("Grüße", eci=26)
    assert decode(plain) == "Grüße".encode()
    assert decode(marked).endswith("Grüße".encode()) and decode(marked) != decode(plain)


def test_geometry_of_the_default_and_of_sized_images():
    symbol = dm.encode("geometry", size="12x36", module_px=3)
    assert (symbol.rows, symbol.cols, symbol.module_px) == (12, 36, 3)
    # Without a width and height: the symbol with exactly one module of quiet zone.
    assert (symbol.width, symbol.height) == ((36 + 2) * 3, (12 + 2) * 3)
    # 1 x 0.5 units at 200 pixels a unit, the default module of 0.01333333 units: 3 pixels.
    framed = dm.encode("geometry", width=1, height=0.5, resolution=200)
    assert (framed.width, framed.height, framed.module_px) == (200, 100, 3)
    # A profile takes the whole number of pixels nearest its nominal module: 7 at 600 for healthcare.
    labelled = dm.encode("(01)09501101530003", gs1=True, profile="udi-gs1", resolution=600)
    assert labelled.module_px == 7


def test_pil_and_numpy_images_agree():
    symbol = dm.encode("pixels", shape="rectangle")
    image = symbol.to_pil()
    assert image.mode == "1" and image.size == (symbol.width, symbol.height)
    array = symbol.to_numpy()
    numpy = pytest.importorskip("numpy")
    assert array.shape == (symbol.height, symbol.width) and array.dtype == bool
    assert numpy.array_equal(numpy.asarray(image), array)
    # The quiet zone is light and the finder's left edge dark.
    m = symbol.module_px
    assert array[:m, :].all() and array[:, :m].all()
    top = (symbol.height - symbol.rows * m) // 2
    left = (symbol.width - symbol.cols * m) // 2
    assert not array[top:top + symbol.rows * m, left].any()


@pytest.mark.parametrize(
    "data,options,code,name",
    [
        ("x", {"shape": "hexagon"}, 7, "BAD_ARGUMENT"),
        ("x", {"size": "26x27"}, 7, "BAD_ARGUMENT"),
        ("x", {"gs1": True, "eci": 26}, 7, "BAD_ARGUMENT"),
        ("x", {"structured_append": (3, 2, 1)}, 7, "BAD_ARGUMENT"),
        ("x" * 40, {"size": (10, 10)}, 9, "MESSAGE_TOO_BIG"),
        ("\xff" * 3200, {}, 9, "MESSAGE_TOO_BIG"),
        ("(01)123", {"gs1": True}, 3, "BAD_DATA"),
        ("x", {"module_px": 0}, 19, "BAD_MODULE_WIDTH"),
        ("x", {"resolution": 0.5}, 15, "BAD_RESOLUTION"),
        ("x", {"width": 0.1}, 10, "IMAGE_TOO_SMALL"),
        ("x" * 40, {"symbol_size_max": (16, 16)}, 9, "MESSAGE_TOO_BIG"),
        ("x", {"symbol_size_min": "8x18"}, 7, "BAD_ARGUMENT"),
        ("x", {"encodation_schemes": "c40,morse"}, 7, "BAD_ARGUMENT"),
        ("x", {"encodation": "x12", "encodation_schemes": ["c40"]}, 7, "BAD_ARGUMENT"),
        ("x", {"interleave144": "zigzag"}, 7, "BAD_ARGUMENT"),
        ("x", {"gs1_syntax": "modern"}, 7, "BAD_ARGUMENT"),
        ("(01)09501101530004", {"gs1": True, "gs1_syntax": "dictionary"}, 3, "BAD_DATA"),
        ("(01)09501101530003", {"gs1": True, "profile": "eu-fmd"}, 3, "BAD_DATA"),
        ("x", {"profile": "gs1-healthcare"}, 7, "BAD_ARGUMENT"),
    ],
)
def test_refusals_raise_encode_error_with_the_plugin_code(data, options, code, name):
    with pytest.raises(dm.EncodeError) as raised:
        dm.encode(data, **options)
    assert (raised.value.code, raised.value.name) == (code, name)
    assert name in str(raised.value)


@pytest.mark.parametrize(
    "data,options",
    [(123, {}), ("x", {"shape": 1}), ("x", {"size": (10, 10, 10)}), ("x", {"eci": "26"}), ("x", {"eci": 2**31}),
     ("x", {"encodation_schemes": ["c40", 40]}), ("x", {"symbol_size_max": (16,)}), ("x", {"interleave144": True})],
)
def test_arguments_of_the_wrong_type_are_refused_before_the_plugin(data, options):
    with pytest.raises((TypeError, ValueError)):
        dm.encode(data, **options)


def test_interleave144_reorders_only_the_largest_square():
    for size, reordered in (((144, 144), True), ((26, 26), False)):
        iso = dm.encode("interleaved", size=size, module_px=1)
        compat = dm.encode("interleaved", size=size, module_px=1, interleave144="compat")
        assert (iso.to_numpy() != compat.to_numpy()).any() == reordered


def test_sizes_are_the_sizes_the_plugin_makes():
    all_sizes = dm.sizes()
    assert [sum(1 for s in all_sizes if s.shape == shape) for shape in ("square", "rectangle", "dmre")] == [24, 6, 18]
    for size in all_sizes:
        symbol = dm.encode("", size=(size.rows, size.cols), module_px=1)
        assert (symbol.rows, symbol.cols) == (size.rows, size.cols)
        # Digits pack two to a codeword: the capacity holds, one more pair does not.
        dm.encode("0" * (2 * size.data_codewords), size=(size.rows, size.cols), module_px=1)
        with pytest.raises(dm.EncodeError):
            dm.encode("0" * (2 * size.data_codewords + 2), size=(size.rows, size.cols), module_px=1)


def test_version_is_the_project_version():
    project = re.search(r"project\(\s*\w+\s+VERSION\s+([0-9.]+)", (ROOT / "CMakeLists.txt").read_text()).group(1)
    assert dm.__version__ == project == importlib.metadata.version("datamatrix-pmp")


def test_type_hints_are_shipped():
    assert (Path(dm.__file__).parent / "py.typed").is_file()
