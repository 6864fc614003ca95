"""The pictures of the sequencer KESMO: the LED segments of the mixer's channel meters, 24 by 8
pixels each, unlit and lit in the red, yellow and green zones, a grey one for a disabled meter and
a plain pair for monochrome displays."""

from picturelib import BLACK, Canvas, Picture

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
    ]
