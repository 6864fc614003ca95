"""Pixel canvases and the uncompressed BMP and ICO writers of the picture generator.

Colours are (r, g, b) tuples; a monochrome canvas holds 0 and 1. None in an icon canvas is a
transparent pixel (its mask bit set).
"""

import struct

GREY = (0xC0, 0xC0, 0xC0)
DARK = (0x80, 0x80, 0x80)
WHITE = (0xFF, 0xFF, 0xFF)
BLACK = (0, 0, 0)


class Canvas:
    def __init__(self, width, height, fill):
        self.width = width
        self.height = height
        self.rows = [[fill] * width for _ in range(height)]

    def put(self, x, y, value):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.rows[y][x] = value

    def get(self, x, y):
        return self.rows[y][x]

    def fill(self, left, top, right, bottom, value):
        for y in range(top, bottom):
            for x in range(left, right):
                self.put(x, y, value)

    def disc(self, cx, cy, radius, value):
        """Pixels whose centres lie within `radius` of (cx, cy), both in pixel units."""
        for y in range(self.height):
            for x in range(self.width):
                if (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius:
                    self.rows[y][x] = value

    def bevel(self, left, top, right, bottom, light, dark):
        """A 1-pixel raised edge on the inclusive rectangle."""
        for x in range(left, right + 1):
            self.put(x, top, light)
            self.put(x, bottom, dark)
        for y in range(top, bottom + 1):
            self.put(left, y, light)
            self.put(right, y, dark)
        self.put(right, top, dark)


def _rows_bottom_up(canvas):
    return list(reversed(canvas.rows))


def _pad(row_bytes):
    return row_bytes + b"\0" * ((4 - len(row_bytes) % 4) % 4)


def _mono_row(row):
    out = bytearray((len(row) + 7) // 8)
    for x, bit in enumerate(row):
        if bit:
            out[x // 8] |= 0x80 >> (x % 8)
    return _pad(bytes(out))


def _colour_row(row):
    return _pad(b"".join(bytes((b, g, r)) for (r, g, b) in row))


def _info_header(width, height, bits, image_size, colours):
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, image_size, 0, 0, colours, 0)


def bmp_bytes(canvas, mono):
    if mono:
        pixels = b"".join(_mono_row(r) for r in _rows_bottom_up(canvas))
        palette = bytes((0, 0, 0, 0, 255, 255, 255, 0))
        header = _info_header(canvas.width, canvas.height, 1, len(pixels), 2)
    else:
        pixels = b"".join(_colour_row(r) for r in _rows_bottom_up(canvas))
        palette = b""
        header = _info_header(canvas.width, canvas.height, 24, len(pixels), 0)
    offset = 14 + len(header) + len(palette)
    return b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset) + header + palette + pixels


def ico_bytes(canvas):
    """One 24-bit image with its AND mask; None pixels are transparent."""
    rows = _rows_bottom_up(canvas)
    xor = b"".join(_colour_row([p if p is not None else BLACK for p in r]) for r in rows)
    mask = b"".join(_mono_row([1 if p is None else 0 for p in r]) for r in rows)
    header = _info_header(canvas.width, canvas.height * 2, 24, len(xor) + len(mask), 0)
    image = header + xor + mask
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", canvas.width % 256, canvas.height % 256, 0, 0, 1, 24, len(image), 6 + 16)
    return directory + entry + image


class Picture:
    """A named picture of a set: `kind` is "mono", "colour" or "icon"."""

    def __init__(self, file_name, canvas, kind):
        self.file_name = file_name
        self.canvas = canvas
        self.kind = kind

    def encode(self):
        if self.kind == "icon":
            return ico_bytes(self.canvas)
        return bmp_bytes(self.canvas, self.kind == "mono")
