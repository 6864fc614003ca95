#!/usr/bin/env python3
"""Writes a screen saver's program file in the old executable layout: an "MZ" header whose new-header
offset points at an "NE" header for Windows 3.10, whose non-resident name table starts with the
module description, the text the saver lists are made from.

    make_scr.py OUTFILE DESCRIPTION
"""

import struct
import sys

MZ_SIZE = 64
NE_OFFSET = MZ_SIZE
NE_SIZE = 64
NAMES_OFFSET = NE_OFFSET + NE_SIZE
FILE_SIZE = 512  # room for the 128 bytes readers take at the name table
WINDOWS = 2
EXPECTED_VERSION = 0x030A


def build(description):
    text = description.encode("ascii")
    if len(text) > 255:
        raise ValueError("a description holds at most 255 characters")
    mz = bytearray(MZ_SIZE)
    mz[0:2] = b"MZ"
    struct.pack_into("<I", mz, 0x3C, NE_OFFSET)
    ne = bytearray(NE_SIZE)
    ne[0:2] = b"NE"
    names = bytes([len(text)]) + text + struct.pack("<H", 0) + b"\0"
    struct.pack_into("<I", ne, 0x2C, NAMES_OFFSET)
    struct.pack_into("<H", ne, 0x20, len(names))
    ne[0x36] = WINDOWS
    struct.pack_into("<H", ne, 0x3E, EXPECTED_VERSION)
    data = bytes(mz) + bytes(ne) + names
    return data + bytes(max(0, FILE_SIZE - len(data)))


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    data = build(argv[2])
    with open(argv[1], "wb") as f:
        f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
