"""The icon of the audio screen saver DOZLA: a dark screen with a crescent moon and two notes."""

from picturelib import BLACK, Canvas, Picture

NIGHT = (0, 0, 96)
MOON = (255, 240, 120)
NOTE = (0, 220, 0)
FRAME = (160, 160, 160)


def screen():
    c = Canvas(32, 32, None)
    # The monitor: a grey frame around the night.
    c.fill(1, 3, 31, 25, BLACK)
    c.fill(2, 4, 30, 24, FRAME)
    c.fill(4, 6, 28, 22, NIGHT)
    c.fill(13, 25, 19, 28, FRAME)
    c.fill(8, 28, 24, 30, FRAME)
    # A crescent: a disc with a night-coloured disc over it.
    c.disc(10, 12, 4.0, MOON)
    c.disc(12, 11, 3.6, NIGHT)
    # Two joined notes.
    c.disc(17, 19, 1.8, NOTE)
    c.disc(24, 17, 1.8, NOTE)
    c.fill(18, 9, 19, 19, NOTE)
    c.fill(25, 7, 26, 17, NOTE)
    c.fill(18, 8, 26, 10, NOTE)
    return c


def pictures():
    return [Picture("DOZLA.ico", screen(), "icon")]
