"""Small generated pictures for the pages and the notice, and the game loader movie."""

import functools
import struct
import zlib


def png(width, height, pixel):
    """An 8-bit RGBA PNG; pixel(x, y) gives (r, g, b, a)."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)  # filter type none
        for x in range(width):
            rows.extend(pixel(x, y))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9))
            + chunk(b"IEND", b""))


def _shade(colour, factor):
    return tuple(min(255, int(c * factor)) for c in colour)


def button_strip(width, height, colour):
    """Three frames side by side, each width wide: normal, hover (lighter), pressed (darker)."""
    frames = (colour, _shade(colour, 1.25), _shade(colour, 0.75))

    def pixel(x, y):
        base = frames[min(x // width, 2)]
        edge = x % width in (0, width - 1) or y in (0, height - 1)
        r, g, b = _shade(base, 0.6) if edge else _shade(base, 1.0 - 0.25 * y / height)
        return r, g, b, 255

    return png(width * 3, height, pixel)


@functools.lru_cache(maxsize=None)
def page_image(name):
    """The page images by file name, or None."""
    strips = {
        "btn_login.png": (120, 36, (46, 120, 200)),
        "btn_min.png": (24, 24, (90, 110, 130)),
        "btn_close.png": (24, 24, (200, 70, 60)),
    }
    if name not in strips:
        return None
    return button_strip(*strips[name])


@functools.lru_cache(maxsize=None)
def notice_picture():
    """75 x 80, the size of the notice's picture box: a gradient with a frame."""

    def pixel(x, y):
        if x < 2 or y < 2 or x > 72 or y > 77:
            return 19, 43, 67, 255
        return 40 + x * 2, 90 + y, 200 - y, 255

    return png(75, 80, pixel)


def loader_movie():
    """An uncompressed SWF with one empty frame: header, stage rectangle, one ShowFrame, End."""
    stage = b"\x00"  # rectangle with 0-bit fields
    rate_and_count = struct.pack("<HH", 12 << 8, 1)
    tags = struct.pack("<H", 1 << 6) + struct.pack("<H", 0)
    body = stage + rate_and_count + tags
    return b"FWS" + bytes([10]) + struct.pack("<I", 8 + len(body)) + body
