"""The pictures of the sequencer KESMO: the LED segments of the mixer's channel meters, 24 by 8
pixels each, unlit and lit in the red, yellow and green zones, a grey one for a disabled meter and
a plain pair for monochrome displays; the transport buttons' glyphs (black on the light grey that
the buttons recolour to their face) with the lit record glyph; the About box's picture; and the program's
icon."""

from picturelib import BLACK, GREY, Canvas, Picture

WIDTH = 24
HEIGHT = 8
BEZEL = (32, 32, 32)

RED = ((96, 0, 0), (255, 40, 40))
YELLOW = ((96, 88, 0), (255, 232, 0))
GREEN = ((0, 80, 0), (40, 255, 40))
DISABLED = (112, 112, 112)


def segment(face, shine):
    """A bar lamp in a dark bezel, with a lighter line along its top when lit."""
    c = Canvas(WIDTH, HEIGHT, BLACK)
    c.fill(1, 1, WIDTH - 1, HEIGHT - 1, BEZEL)
    c.fill(3, 2, WIDTH - 3, HEIGHT - 2, face)
    if shine:
        c.fill(4, 2, WIDTH - 4, 3, tuple(min(255, v + 120) for v in face))
    return c


def mono(lit):
    c = Canvas(WIDTH, HEIGHT, 0)
    c.fill(3, 2, WIDTH - 3, HEIGHT - 2, 1)
    if not lit:
        c.fill(4, 3, WIDTH - 4, HEIGHT - 3, 0)
    return c


GLYPH_W = 20
GLYPH_H = 12
LIT_RED = (255, 48, 48)
DARK_RED = (96, 0, 0)


def glyph():
    return Canvas(GLYPH_W, GLYPH_H, GREY)


def triangle(c, left, width, pointing_right, colour):
    """A triangle GLYPH_H high whose point is at mid-height."""
    mid = (GLYPH_H - 1) / 2
    for y in range(GLYPH_H):
        reach = round(width * (1 - abs(y - mid) / (mid + 0.5)))
        if pointing_right:
            c.fill(left, y, left + reach, y + 1, colour)
        else:
            c.fill(left + width - reach, y, left + width, y + 1, colour)


def play():
    c = glyph()
    triangle(c, 6, 9, True, BLACK)
    return c


def stop():
    c = glyph()
    c.fill(5, 1, 15, 11, BLACK)
    return c


def pause():
    c = glyph()
    c.fill(5, 1, 9, 11, BLACK)
    c.fill(11, 1, 15, 11, BLACK)
    return c


def record(colour):
    c = glyph()
    c.disc(9.5, 5.5, 5.2, BLACK)
    c.disc(9.5, 5.5, 4.3, colour)
    return c


def wind(forward):
    c = glyph()
    triangle(c, 2, 8, forward, BLACK)
    triangle(c, 10, 8, forward, BLACK)
    return c


def about():
    """A black stage with a keyboard along the bottom and a staff of notes above it; the version
    texts stand at the left in green on the black the box answers for them, so they show on the
    picture rather than in boxes of their own."""
    w, h = 300, 160
    c = Canvas(w, h, BLACK)
    # Staff lines and a few notes.
    for i in range(5):
        c.fill(150, 24 + i * 8, 290, 25 + i * 8, (160, 160, 200))
    for i, (x, step) in enumerate([(165, 4), (190, 2), (215, 5), (240, 3), (265, 6)]):
        y = 24 + 32 - step * 4
        c.disc(x, y, 4.0, (240, 240, 240))
        c.fill(x + 3, y - 22, x + 5, y, (240, 240, 240))
        if i % 2 == 0:
            c.fill(x + 5, y - 22, x + 11, y - 19, (240, 240, 240))
    # The keyboard.
    top = 110
    c.fill(0, top - 2, w, top, BLACK)
    key_w = 15
    for k in range(w // key_w + 1):
        x = k * key_w
        c.fill(x, top, x + key_w - 1, h, (250, 250, 250))
        c.fill(x + key_w - 1, top, x + key_w, h, (90, 90, 90))
    for k in range(w // key_w + 1):
        if k % 7 in (2, 6):
            continue
        x = k * key_w + key_w - 5
        c.fill(x, top, x + 9, top + 30, BLACK)
    c.bevel(0, 0, w - 1, h - 1, (255, 255, 255), (64, 64, 64))
    return c


def icon():
    """A quaver over a keyboard on a transparent ground: what a minimised KESMO shows."""
    c = Canvas(32, 32, None)
    top = 19
    c.fill(1, top, 31, 31, BLACK)
    for k in range(7):
        x = 2 + k * 4
        c.fill(x, top + 1, x + 3, 30, (250, 250, 250))
    for k in (0, 1, 3, 4, 5):
        x = 5 + k * 4
        c.fill(x, top + 1, x + 2, top + 7, BLACK)
    c.disc(11, 13, 3.5, BLACK)
    c.fill(13, 1, 15, 13, BLACK)
    c.fill(15, 1, 21, 3, BLACK)
    c.fill(19, 3, 21, 7, BLACK)
    return c


def pictures():
    return [
        Picture("VURED0.bmp", segment(RED[0], False), "colour"),
        Picture("VUYEL0.bmp", segment(YELLOW[0], False), "colour"),
        Picture("VUGRN0.bmp", segment(GREEN[0], False), "colour"),
        Picture("VURED1.bmp", segment(RED[1], True), "colour"),
        Picture("VUYEL1.bmp", segment(YELLOW[1], True), "colour"),
        Picture("VUGRN1.bmp", segment(GREEN[1], True), "colour"),
        Picture("VUOFF.bmp", segment(DISABLED, False), "colour"),
        Picture("VUMONO0.bmp", mono(False), "mono"),
        Picture("VUMONO1.bmp", mono(True), "mono"),
        Picture("PLAY.bmp", play(), "colour"),
        Picture("STOP.bmp", stop(), "colour"),
        Picture("PAUSE.bmp", pause(), "colour"),
        Picture("RECORD.bmp", record(DARK_RED), "colour"),
        Picture("RECLIT.bmp", record(LIT_RED), "colour"),
        Picture("FORWARD.bmp", wind(True), "colour"),
        Picture("REWIND.bmp", wind(False), "colour"),
        Picture("KSABOUT.bmp", about(), "colour"),
        Picture("APPICON.ico", icon(), "icon"),
    ]
