"""The pictures of the front panel BRISANTA, in the look of a stereo rack: the rack's foot, the main
panel's logo and unit buttons, the transport and play-list buttons, the LED segments of the level
meter, and the doors of the CD, wave and MIDI units with their animation frames. The about box's
picture and the rack icon come from the rack framework's set."""

import math

import rack_pictures
from picturelib import BLACK, DARK, GREY, WHITE, Canvas, Picture

AMBER = (255, 176, 0)
CASE = (40, 40, 40)
SMOKE = (24, 24, 32)
GREEN = (0, 255, 0)
DIM_GREEN = (0, 80, 0)
YELLOW = (255, 255, 0)
DIM_YELLOW = (96, 96, 0)
RED = (255, 0, 0)
DIM_RED = (96, 0, 0)
STEEL = (150, 150, 160)

# 3 by 5 dots, only the letters the pictures spell.
SMALL = {
    "A": ("###", "# #", "###", "# #", "# #"),
    "C": ("###", "#  ", "#  ", "#  ", "###"),
    "D": ("## ", "# #", "# #", "# #", "## "),
    "E": ("###", "#  ", "## ", "#  ", "###"),
    "H": ("# #", "# #", "###", "# #", "# #"),
    "I": ("###", " # ", " # ", " # ", "###"),
    "K": ("# #", "## ", "#  ", "## ", "# #"),
    "L": ("#  ", "#  ", "#  ", "#  ", "###"),
    "M": ("# #", "###", "###", "# #", "# #"),
    "N": ("# #", "###", "###", "###", "# #"),
    "O": ("###", "# #", "# #", "# #", "###"),
    "P": ("###", "# #", "###", "#  ", "#  "),
    "R": ("## ", "# #", "## ", "# #", "# #"),
    "S": ("###", "#  ", "###", "  #", "###"),
    "T": ("###", " # ", " # ", " # ", " # "),
    "U": ("# #", "# #", "# #", "# #", "###"),
    "X": ("# #", "# #", " # ", "# #", "# #"),
    "Y": ("# #", "# #", " # ", " # ", " # "),
}


def small_text(c, x, y, letters, colour, scale=1):
    for letter in letters:
        for row, dots in enumerate(SMALL.get(letter, ())):
            for column, dot in enumerate(dots):
                if dot == "#":
                    c.fill(x + column * scale, y + row * scale, x + (column + 1) * scale, y + (row + 1) * scale, colour)
        x += 4 * scale


def small_width(letters, scale=1):
    return (4 * len(letters) - 1) * scale


def triangle(c, left, top, width, height, colour, pointing_right=True):
    for dx in range(width):
        reach = (dx if pointing_right else width - 1 - dx) * height // (2 * width)
        x = left + dx
        mid = top + height // 2
        c.fill(x, mid - (height // 2 - reach), x + 1, mid + (height // 2 - reach) + 1, colour)


def foot():
    c = Canvas(40, 6, CASE)
    c.fill(2, 0, 38, 4, (16, 16, 16))
    c.fill(4, 4, 36, 6, (8, 8, 8))
    return c


def logo():
    c = Canvas(128, 30, BLACK)
    c.bevel(0, 0, 127, 29, DARK, WHITE)
    rack_pictures.text(c, 10, 4, "BRISANTA", 2, AMBER)
    small_text(c, 34, 21, "RACK SYSTEM", DARK)
    return c


def unit_button(label):
    c = Canvas(40, 18, GREY)
    c.fill(4, 3, 36, 15, SMOKE)
    small_text(c, 20 - small_width(label) // 2, 7, label, GREEN)
    return c


def transport(symbol):
    c = Canvas(20, 12, GREY)
    ink = BLACK
    if symbol == "STOP":
        c.fill(6, 2, 14, 10, ink)
    elif symbol == "PLAY":
        triangle(c, 6, 1, 9, 10, ink)
    elif symbol == "PAUSE":
        c.fill(6, 2, 9, 10, ink)
        c.fill(11, 2, 14, 10, ink)
    elif symbol == "REW":
        triangle(c, 2, 2, 8, 8, ink, False)
        triangle(c, 10, 2, 8, 8, ink, False)
    elif symbol == "FFW":
        triangle(c, 2, 2, 8, 8, ink)
        triangle(c, 10, 2, 8, 8, ink)
    elif symbol in ("RECOFF", "RECON"):
        c.disc(9.5, 5.5, 4.2, RED if symbol == "RECON" else DIM_RED)
    elif symbol == "NEXT":
        triangle(c, 3, 2, 6, 8, ink)
        triangle(c, 9, 2, 6, 8, ink)
        c.fill(15, 2, 17, 10, ink)
    elif symbol == "PREV":
        c.fill(3, 2, 5, 10, ink)
        triangle(c, 5, 2, 6, 8, ink, False)
        triangle(c, 11, 2, 6, 8, ink, False)
    return c


def lamp_label(label):
    # Monochrome: the "LED BMP" lamp lights the ink.
    c = Canvas(24, 7, 1)
    small_text(c, 12 - small_width(label) // 2, 1, label, 0)
    return c


def led_segment(on, bright, dim):
    c = Canvas(8, 10, (32, 32, 32))
    c.fill(1, 1, 7, 9, bright if on else dim)
    if on:
        c.fill(2, 2, 4, 4, WHITE)
    return c


def paste(c, picture, left, top):
    for y in range(picture.height):
        for x in range(picture.width):
            c.put(left + x, top + y, picture.get(x, y))


def reel(c, cx, cy, angle):
    c.disc(cx, cy, 11, (200, 200, 200))
    c.disc(cx, cy, 9, (60, 40, 20))
    c.disc(cx, cy, 4, WHITE)
    for spoke in range(3):
        a = angle + spoke * 2 * math.pi / 3
        for r in range(2, 5):
            c.put(round(cx + r * math.cos(a)), round(cy + r * math.sin(a)), BLACK)


def dat_frame(index):
    c = Canvas(120, 30, SMOKE)
    c.fill(28, 4, 92, 26, (36, 36, 44))
    angle = index * math.pi / 12
    reel(c, 38, 15, angle)
    reel(c, 82, 15, angle)
    c.fill(50, 22, 70, 24, (100, 70, 40))
    return c


def dat_door():
    c = Canvas(152, 60, CASE)
    c.bevel(0, 0, 151, 59, STEEL, BLACK)
    c.fill(14, 22, 138, 56, SMOKE)
    c.fill(14, 10, 138, 22, BLACK)
    c.bevel(13, 9, 138, 56, BLACK, STEEL)
    paste(c, dat_frame(0), 16, 24)
    return c


def midi_frame(index):
    c = Canvas(100, 20, SMOKE)
    for i in range(8):
        lit = (i + index) % 2 == 0
        c.fill(4 + i * 12, 6, 12 + i * 12, 14, GREEN if lit else DIM_GREEN)
    return c


def midi_door():
    # Ends above the GM logo at y 61 of the panel (the door stands at y 7).
    c = Canvas(160, 52, CASE)
    c.bevel(0, 0, 159, 51, STEEL, BLACK)
    c.fill(26, 26, 134, 50, SMOKE)
    small_text(c, 56, 12, "MIDI", AMBER, 2)
    paste(c, midi_frame(1), 30, 30)
    return c


def cd_frame(index):
    # The tray slides out over eight frames.
    c = Canvas(320, 64, CASE)
    c.fill(0, 0, 320, 64, (80, 80, 80))
    depth = 8 + index * 7
    c.fill(30, 4, 290, 4 + depth, SMOKE)
    if depth > 24:
        c.disc(160, 4 + depth - 14, min(12, depth // 4), (200, 200, 220))
        c.disc(160, 4 + depth - 14, 3, SMOKE)
    c.fill(30, 4 + depth, 290, 6 + depth, STEEL)
    return c


def cd_door():
    c = Canvas(260, 52, CASE)
    c.bevel(0, 0, 259, 51, STEEL, BLACK)
    c.fill(10, 20, 250, 26, BLACK)
    small_text(c, 14, 8, "COMPACT DISC", AMBER)
    return c


# The LED labels and lamps of the player panels (wave, MIDI and CD) and the MIDI panel's GM logo.
# "LED BMP" controls take monochrome pictures and light their ink (0) green, dim or bright.
SMALL.update({
    "B": ("## ", "# #", "## ", "# #", "## "),
    "G": ("###", "#  ", "# #", "# #", "###"),
    "-": ("   ", "   ", "###", "   ", "   "),
    "+": ("   ", " # ", "###", " # ", "   "),
    "0": ("###", "# #", "# #", "# #", "###"),
    "1": (" # ", "## ", " # ", " # ", "###"),
    "2": ("###", "  #", "###", "#  ", "###"),
    "3": ("###", "  #", " ##", "  #", "###"),
    "4": ("# #", "# #", "###", "  #", "  #"),
    "5": ("###", "#  ", "###", "  #", "###"),
    "6": ("###", "#  ", "###", "# #", "###"),
    "7": ("###", "  #", "  #", "  #", "  #"),
    "8": ("###", "# #", "###", "# #", "###"),
    "9": ("###", "# #", "###", "  #", "###"),
})
INK = 0
PAPER = 1


def led_label(text):
    c = Canvas(24, 7, PAPER)
    small_text(c, 2, 1, text, INK)
    return c


def scale_label(text):
    c = Canvas(16, 7, PAPER)
    small_text(c, 8 - small_width(text) // 2, 1, text, INK)
    return c


def channel_labels():
    # One number under each of the sixteen bars of the MIDI meter, 10 pixels apart.
    c = Canvas(160, 7, PAPER)
    for channel in range(1, 17):
        text = str(channel)
        small_text(c, (channel - 1) * 10 + 5 - small_width(text) // 2, 1, text, INK)
    return c


def play_lamp():
    c = Canvas(16, 8, PAPER)
    triangle(c, 5, 0, 7, 8, INK)
    return c


def pause_lamp():
    c = Canvas(16, 8, PAPER)
    c.fill(4, 0, 7, 8, INK)
    c.fill(9, 0, 12, 8, INK)
    return c


def colon():
    c = Canvas(4, 14, PAPER)
    c.fill(1, 3, 3, 5, INK)
    c.fill(1, 9, 3, 11, INK)
    return c


def gm_logo():
    c = Canvas(40, 24, BLACK)
    c.bevel(0, 0, 39, 23, STEEL, DARK)
    small_text(c, 20 - small_width("GM", 2) // 2, 3, "GM", WHITE, 2)
    small_text(c, 20 - small_width("MIDI") // 2, 15, "MIDI", AMBER)
    return c


def player_pictures():
    pics = [Picture("GMLOGO.bmp", gm_logo(), "colour")]
    mono = [("TRACK", led_label("TRACK")), ("SONG", led_label("SONG")), ("MIN", led_label("MIN")),
            ("SEC", led_label("SEC")), ("LEDPLAY", play_lamp()), ("LEDPAUSE", pause_lamp()), ("COLON", colon()),
            ("CHAN", channel_labels()), ("LEFT", scale_label("L")), ("RIGHT", scale_label("R")),
            ("DB", scale_label("DB")), ("NEGTEN", scale_label("-10")), ("NEGFIVE", scale_label("-5")),
            ("ZERO", scale_label("0")), ("THREE", scale_label("+3")), ("TEN", scale_label("+10"))]
    for name, canvas in mono:
        pics.append(Picture(f"{name}.bmp", canvas, "mono"))
    return pics


def pictures():
    pics = rack_pictures.pictures() + player_pictures()
    pics += [
        Picture("FOOT.bmp", foot(), "colour"),
        Picture("LOGO.bmp", logo(), "colour"),
        Picture("BHELP.bmp", unit_button("HELP"), "colour"),
        Picture("BMIX.bmp", unit_button("MIX"), "colour"),
        Picture("BCD.bmp", unit_button("CD"), "colour"),
        Picture("BDAT.bmp", unit_button("DAT"), "colour"),
        Picture("BMIDI.bmp", unit_button("MIDI"), "colour"),
        Picture("DATDOOR.bmp", dat_door(), "colour"),
        Picture("MIDDOOR.bmp", midi_door(), "colour"),
        Picture("CDDOOR.bmp", cd_door(), "colour"),
    ]
    for symbol in ("STOP", "PLAY", "PAUSE", "REW", "FFW", "RECOFF", "RECON", "NEXT", "PREV"):
        pics.append(Picture(f"{symbol}.bmp", transport(symbol), "colour"))
    for name, label in (("LPLAYLST", "LIST"), ("LSHUFFLE", "SHUF"), ("LLOOP", "LOOP"), ("LSINGLE", "ONE")):
        pics.append(Picture(f"{name}.bmp", lamp_label(label), "mono"))
    for name, bright, dim in (("LEDG", GREEN, DIM_GREEN), ("LEDY", YELLOW, DIM_YELLOW), ("LEDR", RED, DIM_RED)):
        pics.append(Picture(f"{name}OF.bmp", led_segment(False, bright, dim), "colour"))
        pics.append(Picture(f"{name}ON.bmp", led_segment(True, bright, dim), "colour"))
    for i in range(8):
        pics.append(Picture(f"DATDOOR{i}.bmp", dat_frame(i), "colour"))
        pics.append(Picture(f"CDDOOR{i}.bmp", cd_frame(i), "colour"))
    for i in range(2):
        pics.append(Picture(f"MIDDOOR{i}.bmp", midi_frame(i), "colour"))
    return pics
