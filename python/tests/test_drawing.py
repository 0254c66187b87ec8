import os
import struct
import subprocess
import zlib

import pytest

from conftest import molecule


def decode_png(data):
    """Width, height and the unfiltered scanline bytes of a PNG, every chunk's CRC checked."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    pos, chunks = 8, {}
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        assert zlib.crc32(kind + body) == struct.unpack(">I", data[pos + 8 + length:pos + 12 + length])[0]
        chunks[kind] = chunks.get(kind, b"") + body
        pos += 12 + length
    width, height, depth, colour = struct.unpack(">IIBB", chunks[b"IHDR"][:10])
    assert b"IEND" in chunks
    return width, height, depth, colour, zlib.decompress(chunks[b"IDAT"])


@pytest.fixture
def chlorobenzene(data):
    return molecule(data / "query_chlorobenzene.mol")


def test_png_decodes_to_the_size_asked_for(chlorobenzene):
    width, height, depth, colour, pixels = decode_png(chlorobenzene.to_png(240, 160))
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour]
    assert (width, height) == (240, 160)
    assert len(pixels) == height * (1 + (width * channels * depth + 7) // 8)
    assert len(set(pixels)) > 2            # something besides the background was drawn


def test_svg_and_notebook_views(chlorobenzene):
    svg = chlorobenzene.to_svg(320, 200, mode="all")
    assert svg.lstrip().startswith("<?xml") and "<svg" in svg and 'width="320' in svg
    assert ">Cl<" in svg or "Cl" in svg
    assert chlorobenzene._repr_png_()[:4] == b"\x89PNG"
    assert "<svg" in chlorobenzene._repr_svg_()


@pytest.mark.parametrize("style", ["picture", "classic"])
def test_both_styles_draw(chlorobenzene, style):
    assert decode_png(chlorobenzene.to_png(200, 150, style=style))[:2] == (200, 150)
    assert "<svg" in chlorobenzene.to_svg(style=style, max_bond_length=0)


@pytest.mark.parametrize("kwargs", [dict(width=0), dict(height=40000), dict(mode="fancy"),
                                    dict(max_bond_length=-1), dict(style="fancy")])
def test_bad_drawing_options(chlorobenzene, kwargs):
    with pytest.raises(ValueError):
        chlorobenzene.to_png(**kwargs)


# The CLI's arguments and the module's keywords for the same drawing.
@pytest.mark.parametrize("suffix, args, kwargs", [
    ("svg", [], {}),
    ("png", [], {}),
    ("svg", ["--mono", "--max-bond-length", "0"], dict(color=False, max_bond_length=0)),
    ("png", ["--classic", "--mode", "all"], dict(style="classic", mode="all")),
    ("svg", ["--classic", "--mode", "all"], dict(style="classic", mode="all")),
])
def test_drawings_equal_the_cli(data, cli, tmp_path, suffix, args, kwargs):
    path = data / "query_chlorobenzene.mol"
    out = tmp_path / f"drawn.{suffix}"
    env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0")
    subprocess.run([str(cli), "draw", str(path), "-o", str(out), "--size", "320x200", *args],
                   check=True, env=env)
    m = molecule(path)
    drawn = m.to_svg(320, 200, **kwargs).encode() if suffix == "svg" else m.to_png(320, 200, **kwargs)
    assert drawn == out.read_bytes()
