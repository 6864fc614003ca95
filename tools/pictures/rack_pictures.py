"""The pictures of the rack framework: BRABOUT, the about box's picture behind its green texts (a
stack of three rack units over the program's name), and RAK, the rack programs' icon."""

from picturelib import BLACK, DARK, GREY, WHITE, Canvas, Picture

GREEN = (0, 255, 0)
DARK_GREEN = (0, 96, 0)
RED = (255, 0, 0)
AMBER = (255, 176, 0)
CASE = (48, 48, 48)

# Only the letters the pictures spell, 5 by 7 dots.
GLYPHS = {
    "A": (" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"),
    "B": ("#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### "),
    "E": ("#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"),
    "I": (" ### ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "),
    "L": ("#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"),
    "M": ("#   #", "## ##", "# # #", "# # #", "#   #", "#   #", "#   #"),
    "N": ("#   #", "##  #", "# # #", "#  ##", "#   #", "#   #", "#   #"),
    "O": (" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "),
    "R": ("#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"),
    "S": (" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "),
    "T": ("#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "),
    "V": ("#   #", "#   #", "#   #", "#   #", "#   #", " # # ", "  #  "),
}


def vertical_blend(c, top_colour, bottom_colour):
    steps = max(c.height - 1, 1)
    for y in range(c.height):
        colour = tuple(t + (b - t) * y // steps for t, b in zip(top_colour, bottom_colour))
        c.fill(0, y, c.width, y + 1, colour)


def text(c, x, y, letters, scale, colour):
    for letter in letters:
        for row, dots in enumerate(GLYPHS.get(letter, ())):
            for column, dot in enumerate(dots):
                if dot == "#":
                    left, top = x + column * scale, y + row * scale
                    c.fill(left, top, left + scale, top + scale, colour)
        x += 6 * scale


def unit(c, left, top, right, bottom, level):
    """One rack unit: a grey face, a display with level bars, a lamp and two knobs."""
    c.fill(left, top, right, bottom, GREY)
    c.bevel(left, top, right - 1, bottom - 1, WHITE, DARK)
    display_right = left + (right - left) // 2
    c.fill(left + 8, top + 5, display_right, bottom - 5, BLACK)
    c.bevel(left + 7, top + 4, display_right, bottom - 5, DARK, WHITE)
    for bar in range(16):
        x = left + 11 + bar * ((display_right - left - 14) // 16)
        colour = (RED if bar > 12 else GREEN) if bar < level else DARK_GREEN
        c.fill(x, top + 8, x + 4, bottom - 8, colour)
    centre = (top + bottom) // 2
    c.disc(display_right + 16, centre, 3, RED if level > 8 else DARK_GREEN)
    for knob in range(2):
        cx = right - 20 - knob * 28
        c.disc(cx, centre, 9, DARK)
        c.disc(cx - 1, centre - 1, 8, GREY)
        c.fill(cx - 1, centre - 8, cx + 1, centre - 2, BLACK)


def about(title="BRISANTA"):
    """The about picture of the rack program named `title`."""
    c = Canvas(320, 200, BLACK)
    vertical_blend(c, (24, 24, 64), BLACK)
    c.fill(12, 12, 308, 100, CASE)
    c.bevel(12, 12, 307, 99, DARK, BLACK)
    for i, level in enumerate((11, 6, 14)):
        unit(c, 16, 16 + i * 28, 304, 42 + i * 28, level)
    text(c, 16, 108, title, 2, AMBER)
    c.fill(16, 126, 304, 127, DARK)
    return c


def icon():
    """Three stacked units on a transparent ground."""
    c = Canvas(32, 32, None)
    c.fill(2, 3, 30, 29, CASE)
    for i in range(3):
        top = 4 + i * 8
        c.fill(3, top, 29, top + 7, GREY)
        c.bevel(3, top, 28, top + 6, WHITE, DARK)
        c.fill(5, top + 2, 15, top + 5, BLACK)
        c.fill(6, top + 3, 6 + 3 * (i + 1), top + 4, GREEN)
        c.disc(24, top + 3, 2, DARK)
    return c


def pictures():
    return [Picture("BRABOUT.bmp", about(), "colour"), Picture("RAK.ico", icon(), "icon")]
