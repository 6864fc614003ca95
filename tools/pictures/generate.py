#!/usr/bin/env python3
"""Draws the pictures the resource scripts name and writes them as uncompressed BMP and ICO files.

    generate.py OUTDIR SET...

Each set is a module NAME_pictures.py beside this script with a function pictures() that returns
its Picture list; a room adds its pictures by adding its module.
"""

import importlib
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))


def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    out_dir = argv[1]
    os.makedirs(out_dir, exist_ok=True)
    for set_name in argv[2:]:
        module = importlib.import_module(f"{set_name}_pictures")
        for picture in module.pictures():
            data = picture.encode()
            path = os.path.join(out_dir, picture.file_name)
            # Unchanged files keep their time stamps, so the resources are not compiled again.
            if os.path.exists(path) and open(path, "rb").read() == data:
                continue
            with open(path, "wb") as f:
                f.write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
