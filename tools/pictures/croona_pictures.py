"""The icons of the karaoke switch CROONA: a microphone with a note, lit for karaoke on, grey with a
red bar for off."""

from picturelib import BLACK, Canvas, Picture

SILVER = (192, 192, 192)
DARK = (64, 64, 64)


def microphone(head, note, barred):
    c = Canvas(32, 32, None)
    # Head: a rounded grille.
    c.disc(12, 9, 7.2, BLACK)
    c.disc(12, 9, 6.2, head)
    for y in range(4, 15, 3):
        c.fill(7, y, 18, y + 1, DARK)
    # Handle, tapering down.
    for y in range(16, 29):
        half = 3 if y < 20 else 2
        c.fill(12 - half, y, 12 + half + 1, y + 1, BLACK)
        c.fill(12 - half + 1, y, 12 + half, y + 1, SILVER)
    # A note beside it.
    c.disc(23, 24, 3.0, note)
    c.fill(25, 8, 27, 24, note)
    c.fill(25, 8, 31, 11, note)
    if barred:
        for i in range(28):
            c.fill(2 + i, 29 - i, 4 + i, 31 - i, (220, 0, 0))
    return c


def pictures():
    return [
        Picture("ONICON.ico", microphone((0, 200, 0), (0, 0, 160), False), "icon"),
        Picture("OFFICON.ico", microphone((128, 128, 128), (96, 96, 96), True), "icon"),
    ]
