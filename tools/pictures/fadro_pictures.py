"""The pictures of the control library FADRO: grey 3-D faces, round lamps on C0C0C0, the spin
arrows, the knob and its dot, seven-segment digits and the patterns."""

from picturelib import BLACK, DARK, GREY, WHITE, Canvas, Picture

LAMP_COLOURS = {  # name: (lit, unlit)
    "GR": ((0, 255, 0), (0, 96, 0)),
    "RD": ((255, 0, 0), (96, 0, 0)),
    "BU": ((0, 0, 255), (0, 0, 128)),
}
SHADE = (64, 64, 64)


def lamp(colour, lit):
    # The background must stay exactly C0C0C0: grey-faced copies recolour it to 808080.
    c = Canvas(7, 7, GREY)
    c.disc(3, 3, 3.2, SHADE)
    c.disc(3, 3, 2.3, colour)
    if lit:
        c.put(2, 2, tuple(min(255, v + 160) for v in colour))
    return c


def mono_lamp(lit):
    c = Canvas(7, 7, 1)
    c.disc(3, 3, 3.2, 0)
    if not lit:
        c.disc(3, 3, 2.2, 1)
    return c


def stripes(rows):
    c = Canvas(200, 5, 1)
    for y in rows:
        c.fill(0, y, 200, y + 1, 0)
    return c


def spin_arrows():
    c = Canvas(8, 10, 1)
    for row in range(4):
        c.fill(3 - row, row, 5 + row, row + 1, 0)
        c.fill(3 - row, 9 - row, 5 + row, 10 - row, 0)
    return c


def knob():
    c = Canvas(27, 28, GREY)
    cx, cy = 12, 13
    for y in range(c.height):
        for x in range(c.width):
            d2 = (x - cx) ** 2 + (y - cy) ** 2
            if d2 <= 9.5 ** 2:
                c.put(x, y, (200, 200, 200))
            elif d2 <= 11.5 ** 2:
                c.put(x, y, (240, 240, 240) if (x - cx) + (y - cy) < 0 else (96, 96, 96))
            elif d2 <= 12.4 ** 2:
                c.put(x, y, (48, 48, 48))
    return c


def dot():
    c = Canvas(4, 4, (32, 32, 32))
    for x, y in ((0, 0), (3, 0), (0, 3), (3, 3)):
        c.put(x, y, (200, 200, 200))
    return c


SEGMENTS = {  # seven segments of a 13 by 22 digit: (left, top, right, bottom), exclusive
    "a": (3, 1, 10, 3),
    "b": (10, 3, 12, 10),
    "c": (10, 12, 12, 19),
    "d": (3, 19, 10, 21),
    "e": (1, 12, 3, 19),
    "f": (1, 3, 3, 10),
    "g": (3, 10, 10, 12),
}
DIGIT_SEGMENTS = ["abcdef", "bc", "abdeg", "abcdg", "bcfg", "acdfg", "acdefg", "abc", "abcdefg", "abcdfg"]


def digit(lit_segments, lit, unlit):
    c = Canvas(13, 22, BLACK)
    for name, (left, top, right, bottom) in SEGMENTS.items():
        c.fill(left, top, right, bottom, lit if name in lit_segments else unlit)
    return c


def fader_cap(width, height, body, light, dark, across):
    """A thumb's cap drawn from the top-left corner of a 32 by 32 icon, clear around it; the
    centre line runs across the slider (`across` is the line's direction: "h" or "v")."""
    c = Canvas(32, 32, None)
    c.fill(0, 0, width, height, body)
    c.bevel(0, 0, width - 1, height - 1, BLACK, BLACK)
    c.bevel(1, 1, width - 2, height - 2, light, dark)
    if across == "h":
        mid = height // 2
        c.fill(2, mid - 1, width - 2, mid, dark)
        c.fill(2, mid, width - 2, mid + 1, BLACK)
        c.fill(2, mid + 1, width - 2, mid + 2, light)
    else:
        mid = width // 2
        c.fill(mid - 1, 2, mid, height - 2, dark)
        c.fill(mid, 2, mid + 1, height - 2, BLACK)
        c.fill(mid + 1, 2, mid + 2, height - 2, light)
    return c


def pictures():
    out = []
    shade = Canvas(8, 8, 0)
    for y in range(0, 8, 2):
        for x in range(0, 8, 2):
            shade.put(x + (y // 2) % 2, y, 1)
    out.append(Picture("DK_SHAD.bmp", shade, "mono"))
    for name, (lit, unlit) in LAMP_COLOURS.items():
        out.append(Picture(f"BMP{name}ON.bmp", lamp(lit, True), "colour"))
        out.append(Picture(f"BMP{name}OFF.bmp", lamp(unlit, False), "colour"))
    out.append(Picture("BMPBKON.bmp", mono_lamp(True), "mono"))
    out.append(Picture("BMPBKOFF.bmp", mono_lamp(False), "mono"))
    out.append(Picture("PBNBORDER.bmp", stripes([1, 3]), "mono"))
    out.append(Picture("PBNBOTTOM.bmp", stripes([1, 3]), "mono"))
    out.append(Picture("NUMBMP.bmp", spin_arrows(), "mono"))
    out.append(Picture("KNBBMP.bmp", knob(), "colour"))
    out.append(Picture("KNBDOT.bmp", dot(), "colour"))
    for prefix, lit, unlit in (("G", (0, 255, 0), (0, 56, 0)), ("R", (255, 0, 0), (56, 0, 0))):
        for n, segments in enumerate(DIGIT_SEGMENTS):
            out.append(Picture(f"LED{prefix}{n}.bmp", digit(segments, lit, unlit), "colour"))
        out.append(Picture(f"LENOFF{prefix}.bmp", digit("", lit, unlit), "colour"))
        out.append(Picture(f"LENERR{prefix}.bmp", digit("adefg", lit, unlit), "colour"))
    mask = Canvas(32, 32, 0)
    for y in range(32):
        for x in range(32):
            mask.put(x, y, (x + y) % 2)
    out.append(Picture("LEBMASK.bmp", mask, "mono"))
    out.append(Picture("VMED.ico", fader_cap(23, 32, GREY, WHITE, DARK, "h"), "icon"))
    out.append(Picture("VSMALL.ico", fader_cap(19, 25, GREY, WHITE, DARK, "h"), "icon"))
    out.append(Picture("VDARK.ico", fader_cap(14, 19, DARK, GREY, SHADE, "h"), "icon"))
    out.append(Picture("HMED.ico", fader_cap(12, 17, GREY, WHITE, DARK, "v"), "icon"))
    return out
