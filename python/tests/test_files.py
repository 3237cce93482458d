import random
import re
import shutil
import struct
import subprocess
import zlib

import pytest

import datamatrix_pmp as dm

numpy = pytest.importorskip("numpy")


@pytest.fixture(scope="module")
def symbol():
    return dm.encode("files of every kind", shape="rectangle", resolution=600, module_px=5)


def png_chunks(data):
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    at, chunks = 8, {}
    while at < len(data):
        (length,) = struct.unpack(">I", data[at:at + 4])
        kind, body = data[at + 4:at + 8], data[at + 8:at + 8 + length]
        (crc,) = struct.unpack(">I", data[at + 8 + length:at + 12 + length])
        assert crc == zlib.crc32(kind + body)
        chunks.setdefault(kind, b"")
        chunks[kind] += body
        at += 12 + length
    return chunks


def png_rows(symbol):
    """The PNG's pixels as a bool array, True light, and whether every row has filter type 0."""
    chunks = png_chunks(symbol.png())
    raw = numpy.frombuffer(zlib.decompress(chunks[b"IDAT"]), dtype=numpy.uint8)
    raw = raw.reshape(symbol.height, (symbol.width + 7) // 8 + 1)
    return numpy.unpackbits(raw[:, 1:], axis=1, count=symbol.width).astype(bool), not raw[:, 0].any()


def test_png_holds_every_pixel_and_the_resolution(symbol):
    chunks = png_chunks(symbol.png())
    width, height, depth, colour = struct.unpack(">IIBB", chunks[b"IHDR"][:10])
    assert (width, height, depth, colour) == (symbol.width, symbol.height, 1, 0)
    assert struct.unpack(">IIB", chunks[b"pHYs"]) == (23622, 23622, 1)  # 600 per inch
    rows, unfiltered = png_rows(symbol)
    assert unfiltered and numpy.array_equal(rows, symbol.to_numpy())


# Row lengths around a byte, one past the longest match, the largest symbol at 1 and 8 pixels a
# module, and seeded messages of every kind of byte.
RANDOM = random.Random(22)
COMPRESSION_CASES = [("row", {"width": width / 300 + 0.5, "height": 0.5}) for width in (1, 7, 8, 9, 2065)] + [
    ("9" * 3000, {"module_px": 1}),
    ("9" * 3000, {"module_px": 8}),
] + [(bytes(RANDOM.randrange(256) for _ in range(RANDOM.randrange(1, 1500))), {"module_px": RANDOM.randrange(1, 9)})
     for _ in range(40)]


@pytest.mark.parametrize("data,options", COMPRESSION_CASES)
def test_png_compression_round_trips(data, options):
    symbol = dm.encode(data, **options)
    rows, unfiltered = png_rows(symbol)
    assert unfiltered and numpy.array_equal(rows, symbol.to_numpy())


def test_pbm_is_every_pixel_inverted(symbol):
    data = symbol.pbm()
    header = f"P4\n{symbol.width} {symbol.height}\n".encode()
    assert data.startswith(header)
    bits = numpy.frombuffer(data[len(header):], dtype=numpy.uint8).reshape(symbol.height, -1)
    assert numpy.array_equal(numpy.unpackbits(bits, axis=1, count=symbol.width).astype(bool), ~symbol.to_numpy())


def test_svg_path_covers_exactly_the_dark_pixels(symbol):
    svg = symbol.svg()
    assert f'viewBox="0 0 {symbol.width} {symbol.height}"' in svg
    physical = re.search(r'<svg [^>]*width="([0-9.]+)in" height="([0-9.]+)in"', svg).groups()
    assert [float(n) for n in physical] == pytest.approx([symbol.width / 600, symbol.height / 600], abs=1e-6)
    dark = numpy.zeros((symbol.height, symbol.width), dtype=bool)
    path = re.search(r'<path fill="#000" d="([^"]*)"', svg).group(1)
    for x, y, w, h in re.findall(r"M(\d+) (\d+)h(\d+)v(\d+)h-\d+z", path):
        x, y, w, h = int(x), int(y), int(w), int(h)
        assert not dark[y:y + h, x:x + w].any()  # no overlaps
        dark[y:y + h, x:x + w] = True
    assert numpy.array_equal(dark, ~symbol.to_numpy())


def test_pdf_page_has_the_physical_size_and_decodes(symbol, decode, tmp_path, monkeypatch):
    monkeypatch.setenv("SOURCE_DATE_EPOCH", "1700000000")
    pdf = symbol.pdf()
    assert pdf.startswith(b"%PDF-1.4") and pdf.rstrip().endswith(b"%%EOF")
    # Dated by SOURCE_DATE_EPOCH, and nothing else varies.
    assert b"/CreationDate (D:20231114221320Z)" in pdf and pdf == symbol.pdf()
    points = [float(n) for n in re.search(rb"/MediaBox \[0 0 ([\d.]+) ([\d.]+)\]", pdf).groups()]
    assert points == pytest.approx([symbol.width * 72 / 600, symbol.height * 72 / 600], abs=1e-4)
    offset = int(re.search(rb"startxref\n(\d+)", pdf).group(1))
    assert pdf[offset:offset + 4] == b"xref"
    ghostscript = shutil.which("gs")
    if ghostscript is None:
        pytest.skip("Ghostscript is not installed to render the PDF")
    (tmp_path / "symbol.pdf").write_bytes(pdf)
    subprocess.run([ghostscript, "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pnggray", "-r600",
                    f"-sOutputFile={tmp_path / 'page.png'}", str(tmp_path / "symbol.pdf")], check=True, timeout=60)
    rendered = subprocess.run(["dmtxread", str(tmp_path / "page.png")], capture_output=True, check=True, timeout=60)
    assert rendered.stdout == b"files of every kind"


@pytest.mark.parametrize("suffix", ["png", "svg", "pbm", "pdf", "PNG"])
def test_save_chooses_the_format_by_extension(symbol, tmp_path, suffix):
    path = tmp_path / f"symbol.{suffix}"
    symbol.save(path)
    expected = {"png": symbol.png(), "svg": symbol.svg().encode(), "pbm": symbol.pbm(), "pdf": symbol.pdf()}
    assert path.read_bytes() == expected[suffix.lower()]


def test_save_refuses_an_unknown_extension(symbol, tmp_path):
    with pytest.raises(ValueError):
        symbol.save(tmp_path / "symbol.jpg")
    assert not (tmp_path / "symbol.jpg").exists()
